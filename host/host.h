#pragma once

// The one boundary between the runtime and the system it runs on: file bytes in and out, the
// standard handles, the locale's environment, the controlling terminal and its modes, the wait
// for keys with its clock, the events of the run and the process end. Nothing else in the project
// calls the system.
//
// Each host implements all of it in its own folder (host/posix/, host/windows/); the tests link a
// host of their own from testsupport/ in its place, so no program carries any of it. The contract
// is written in the runtime's terms; how a host meets it with its system's own means is the
// host's business.
//
// The events of the run, which a host turns its system's notices into:
// - the break: the interrupt key (or the system's request to interrupt). It only sets the break
//   flag; the runtime acts on it at its check points and in every wait, and ends the run with 255;
// - the end of the run: the system asks the run to end (the terminal or console hung up or
//   closed, a request to terminate or to quit). The run ends at once with 255, the terminal given
//   back first;
// - while a result file is written, from just before it is created or emptied to its close, the
//   end of the run and every other event that would end the process but a crash wait, and act
//   once the file is closed (or at once when the run writes anywhere else, as only a stop does),
//   so each result file is left whole or as it was;
// - suspend and resume: the user stops the run for a while (job control). The terminal gets its
//   saved modes while the run is stopped, and the run's modes again when it resumes;
// - a crash: a stack overflow ends with the report given to `installSignalHandlers`; any other
//   fault ends the run as the system ends a faulting process, the terminal given back first.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

inline constexpr int StandardInput = 0;
inline constexpr int StandardOutput = 1;
inline constexpr int StandardError = 2;

// What an open, read or write gives (negated where the call gives -errno) when the break ended
// its wait; a value apart from every errno value.
inline constexpr int BreakEnded = 0x10000;

// File bytes: handles, counts, and errors as errno values (host_error.h turns them into failure
// numbers). Names are plain names in the current folder, UTF-8 or code page 852 bytes as read. An
// open for reading takes only an existing file and refuses a folder (EISDIR); an open for writing
// creates or empties the file, refuses a folder (EISDIR), an existing file the run may not write
// and a file the run has opened for reading, by whatever name or link (EACCES, the file
// untouched), and says whether the handle is a device rather than a file.
// A read gives what there is, up to `capacity` bytes (0 at the end); a write stores all of its
// bytes or fails. An open, read or write that waits (a FIFO, a device, a pipe) gives BreakEnded
// once the break is pending; any other interruption of the system is taken up again.
int openForReading(const char* name);                                     // a handle, or -errno
int openForWriting(const char* name, bool& isDevice);                     // a handle, or -errno
long readSome(int handle, unsigned char* bytes, std::size_t capacity);    // count, 0, or -errno
int writeAll(int handle, const unsigned char* bytes, std::size_t count);  // 0, or errno
int close(int handle);                                                    // 0, or errno

// Opens the null device onto any of the standard handles 0, 1 and 2 that is closed, so that no
// file opened later can take the place of standard output. Writes to a standard output closed
// at start still fail, with EBADF: nothing written there reaches anyone.
void openStandardDescriptors();

// The locale's environment: the value of LC_ALL, LC_CTYPE, LC_MESSAGES or LANG; nullptr when it
// is unset.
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
// still gives the break. False when `fd` has no modes to save.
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

// Takes the events of the run (see the top of this file) for the rest of the process: the break
// sets the break flag; the end of the run ends it with exit code 255; a stack overflow writes
// `overflowReport` on standard output and ends with `overflowStatus`; every other event of the
// system that would end the process ends it as it would have. Each ending comes after a line end
// (see markLineOpen) and the modes restored. A write to a reader that has gone, or past the
// size the system allows a file, fails instead of ending the process. Suspend and resume come
// with `enterProgramModes`: only the modes give them work. An event the run's starter told the
// system to ignore stays ignored where the system allows it. Called on the main stack, near its
// top; `overflowReport` must stay for the whole run.
void installSignalHandlers(std::string_view overflowReport, int overflowStatus);
// For the last steps of a process that is about to exit: the break and the end of the run are
// held off, so nothing cuts the end short.
void holdEndingSignals();
// For the last text of a run that the break ends (the "^C", the fresh line, the rest of a frame):
// from now on a write gives out only what it can without waiting and drops the rest, which
// counts as written, so that a full pipe or a suspended terminal cannot hold the end.
void stopWaitingForWrites();

// The break flag: set by the interrupt key. While the break is held, a break that waits to be let
// in counts too: the interrupt key comes before the keys typed after it, so a test after a read
// puts the break before those keys.
bool breakPending();
void clearBreak();
// While the break is held, the break reaches the run only inside `waitForInput`, so a break is
// never lost between a test of the flag and the wait.
void holdBreak();
void releaseBreak();

enum class Wait : std::uint8_t {
  Ready,     // something can be read (or the end of the input has come)
  TimedOut,  // nothing came in time
  Break,     // the break ended the wait
  Closed,    // the handle is not open
};
// Waits until `fd` can be read; a negative `timeoutMs` waits without end. The clock of the
// Esc key's wait. Only while the break is held (`holdBreak`): the wait lets the break in. Other
// events of the run (a resume) do not end the wait.
Wait waitForInput(int fd, int timeoutMs);

// What the users of the system expect of a command line: whether "/?" asks for the usage text,
// and whether the manual pages come as HTML files beside the program instead of for `man`.
struct CommandLineHabits {
  bool slashQuestionAsksForHelp = false;
  bool manualPagesAsHtml = false;
};
CommandLineHabits commandLineHabits();

// Ends the process with `status`; the handlers registered at exit still run.
[[noreturn]] void endProcess(int status);

}  // namespace host
