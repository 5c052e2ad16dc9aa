#pragma once

// The one boundary between the runtime and the operating system: file bytes in and out, the
// standard handles, the locale's environment, the controlling terminal and its modes, the wait for keys with its clock, the
// signals of the run and the process end. Nothing else in the project calls the system.
//
// The programs link the real host (host.cc, terminal_modes.cc and input_wait.cc, over the system
// calls of system_io.h); the tests link a host of their own from testsupport/ in its place, so no
// program carries any of it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

inline constexpr int StandardInput = 0;
inline constexpr int StandardOutput = 1;
inline constexpr int StandardError = 2;

// File bytes (see system_io.h for the rules): handles, counts, and errors as errno values. An
// open, read or write that waits (a FIFO, a device) gives EINTR once the break is pending.
int openForReading(const char* name);                                     // a handle, or -errno
int openForWriting(const char* name, bool& isDevice);                     // a handle, or -errno
long readSome(int handle, unsigned char* bytes, std::size_t capacity);    // count, 0, or -errno
int writeAll(int handle, const unsigned char* bytes, std::size_t count);  // 0, or errno
int close(int handle);                                                    // 0, or errno

// Opens the null device onto any of the standard handles 0, 1 and 2 that is closed, so that no
// file opened later can take the place of standard output. Writes to a standard output closed
// at start still fail, with EBADF: nothing written there reaches anyone.
void openStandardDescriptors();

// The locale's environment: the value of LC_ALL, LC_CTYPE or LANG; nullptr when it is unset.
const char* localeVariable(const char* name);
// The codeset of the character-type locale that the environment names, as the C library tells
// it, NUL-terminated in `codeset` (cut to `capacity` - 1 bytes); false when the C library does
// not know that locale. The process's own locale stays the C locale.
bool environmentCodeset(char* codeset, std::size_t capacity);

// The controlling terminal, open for reading and writing; -1 when the process has none. That it
// is a terminal is first checked by `enterProgramModes`.
int openControllingTerminal();
// The terminal's size; 80 columns and 25 rows for what it does not report.
void readSize(int fd, int& columns, int& rows);
// Saves the terminal's modes and sets those of the run: no echo, keys one at a time, no flow
// control, no suspend key, all eight bits of a key, no output processing; the interrupt key
// still raises SIGINT. False when `fd` has no modes to save.
bool enterProgramModes(int fd);
// Gives the terminal back exactly the modes saved, for good. Idempotent; safe in a signal
// handler. False when the terminal refused them (other than for an interruption or for now).
bool restoreModes();
// Whether the terminal's cursor stands past the start of its line after what was written: a run
// that a signal ends then ends the line first, so the shell's prompt starts a fresh one.
void markLineOpen(bool open);
// Drops keys typed but not yet read.
void discardTypeAhead(int fd);
void closeTerminal(int fd);

// Handlers for the run: SIGINT only sets the break flag; SIGTERM, SIGHUP and SIGQUIT end the run
// with exit code 255, a stack overflow with `overflowReport` on standard output and the exit
// code `overflowStatus`, and other crashes and every other signal whose default ends the process
// die by their signal, each after a line end (see markLineOpen) and the modes restored;
// SIGPIPE and SIGXFSZ are ignored, so the write fails instead. SIGTSTP, SIGTTIN and SIGTTOU give
// the terminal its saved modes and stop the process; SIGCONT enters the run's modes again after
// any stop (SIGSTOP included), once the run has the terminal in the foreground. A signal ignored
// at start stays ignored, but for SIGCONT and the crashes a fault of the program raises. The
// handlers of the other deadly signals, of the suspend signals and of SIGCONT come with
// `enterProgramModes`: only the modes give them work. Called on the main stack, near its top;
// `overflowReport` must stay for the whole run.
void installSignalHandlers(std::string_view overflowReport, int overflowStatus);
// For the last steps of a process that is about to exit: the ending signals (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) are held off, so nothing cuts the end short; the dispositions go with the
// process.
void holdEndingSignals();

// The break flag: set by the interrupt key. While the break is held, a SIGINT that waits to be
// let in counts too: the terminal raises it before it queues the keys typed after the interrupt
// key, so a test after a read puts the break before those keys.
bool breakPending();
void clearBreak();
// While the break is held, SIGINT reaches the process only inside `waitForInput`, so a break is
// never lost between a test of the flag and the wait.
void holdBreak();
void releaseBreak();

enum class Wait : std::uint8_t {
  Ready,        // something can be read (or the end of the input has come)
  TimedOut,     // nothing came in time
  Interrupted,  // a signal came; look at the break flag
  Closed,       // the handle is not open
};
// Waits until `fd` can be read; a negative `timeoutMs` waits without end. The clock of the
// Esc key's wait. Only while the break is held (`holdBreak`): the wait lets SIGINT in.
Wait waitForInput(int fd, int timeoutMs);

// Ends the process with `status`; the handlers registered at exit still run.
[[noreturn]] void endProcess(int status);

}  // namespace host
