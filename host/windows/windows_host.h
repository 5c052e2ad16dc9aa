#pragma once

// What the files of the Windows host share among themselves (host.cc,
// console.cc, signals.cc). Internal to the Windows host: nothing above host.h
// sees it.

#include <windows.h>

#include <cstddef>

namespace windows_host {

// The console as one handle of the host: its input and output together.
inline constexpr int ConsoleHandle = 1 << 20;

// The system handle behind a host handle: the standard ones and those the host opened;
// nullptr for any other.
HANDLE systemHandleOf(int handle);
// The errno value that stands for a system error code, so that the failure numbers come out as
// on every host (host_error.h).
int errnoOf(DWORD error);

// The console, once opened (console.cc).
long readConsoleKeys(unsigned char* bytes, std::size_t capacity);
// UTF-8 text shown as its characters on a console output (nullptr: the console opened); 0 or an
// errno value.
int writeConsoleText(HANDLE output, const unsigned char* bytes, std::size_t count);
// A line end on the console when its cursor stands past the start of a line (markLineOpen).
void endOpenLine();
// True when a key waiting in the console's input is the interrupt key.
bool consoleHoldsBreakKey();
// For a run that ends with `status` without its closing line: in a console window of its own
// (a double click in Explorer), which would close with the report, one line asks for a key and
// the window stays until a key or the break comes. Nothing happens in a console that other
// programs share (cmd, PowerShell, Windows Terminal), without one, or where the line cannot be
// shown.
void keepOwnWindowOpen(int status);
// The status of the run while its window is kept open for a key; -1 at any other time.
int statusKeptOpen();

// The break (signals.cc): set by the interrupt keys, and the event a wait watches for it.
void noteBreak();
HANDLE breakEvent();
// The handler of the console's events, which the system calls on a thread of its own: Ctrl-C
// and Ctrl-Break set the break (TRUE: handled); the window's closing, a logoff and a shutdown
// end the line, give the console its modes back and end the process with 255 (the run's own
// status while its window is kept open after the run); FALSE for any other event.
BOOL WINAPI onConsoleEvent(DWORD event);

}  // namespace windows_host
