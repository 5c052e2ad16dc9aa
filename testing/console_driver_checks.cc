// The console driver's settings in a checked build. Its fault scenarios exercise the runtime's
// own crash handling; the address checker's signal handlers would stand behind it and report the
// deliberate fault as a finding, so the driver leaves those signals to the runtime alone.

// The checker's runtime looks this hook up by its fixed name.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}
