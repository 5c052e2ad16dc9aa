// The programs' settings in a checked build. The runtime handles the fault signals itself: it
// gives the terminal back and dies by the signal, and the tests send those signals on purpose.
// The address checker's own handlers would stand behind the runtime's and report each one as a
// finding, so a checked program leaves those signals to the runtime; the checks of memory
// accesses themselves are unchanged.

// The checker's runtime looks this hook up by its fixed name.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}
