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

// The break (signals.cc): set by the interrupt keys, and the event a wait watches for it.
void noteBreak();
HANDLE breakEvent();

}  // namespace windows_host
