#pragma once

// The operating system's side of the console: the controlling terminal and its modes, the
// signals of the run, and reads and writes that a signal does not break.

#include <cstddef>
#include <cstdint>

namespace terminal {

// Opens /dev/null onto any of the standard descriptors 0, 1 and 2 that is closed, so that no
// file opened later can take the place of standard output.
void openStandardDescriptors();

// The controlling terminal, open for reading and writing; -1 when the process has none.
int openControllingTerminal();

// The terminal's size; 80 columns and 25 rows for what it does not report.
void readSize(int fd, int& columns, int& rows);

// Saves the terminal's modes and sets those of the run: no echo, keys one at a time, no flow
// control, no suspend key, no output processing; the interrupt key still raises SIGINT.
// False when `fd` has no modes to save.
bool enterProgramModes(int fd);

// Gives the terminal back exactly the modes saved. Idempotent; safe in a signal handler.
void restoreModes();

// Handlers for the run: SIGINT only sets the break flag; SIGTERM, SIGHUP and SIGQUIT end the run
// with exit code 255, a stack overflow with the report of 202, and other crashes die by their
// signal, each after the modes are restored; SIGPIPE is ignored. A stop signal ignored at start
// stays ignored. Called on the main stack, near its top.
void installSignalHandlers();
// Puts back the dispositions found at start.
void removeSignalHandlers();
// For the last steps of a process that is about to exit: the interrupt and stop signals are held
// off, so nothing cuts the end short; the dispositions go with the process.
void holdStopSignals();

// The break flag: set by the interrupt key.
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
  Closed,       // the descriptor is not open
};
// Waits until `fd` can be read; a negative `timeoutMs` waits without end.
Wait waitForInput(int fd, int timeoutMs);

// Reads what `fd` has, up to `capacity` bytes, retrying an interrupted read. Gives the count,
// 0 at the end of the input, -1 on an error.
long readSome(int fd, unsigned char* bytes, std::size_t capacity);

// Writes all of the bytes, retrying interrupted and partial writes; false on an error.
bool writeAll(int fd, const unsigned char* bytes, std::size_t count);

// Drops keys typed but not yet read.
void discardTypeAhead(int fd);

void closeTerminal(int fd);

}  // namespace terminal
