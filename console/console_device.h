#pragma once

// The console as a device: what the text file `screen` and the run need of it (its start and
// end, the screen bytes of a statement, the break). Internal to the runtime.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// How the run ends the process when the console must stop it (a break, a hung-up terminal): the
// terminal given back, then the exit status. It must not return.
using EndOfRun = void (*)(std::uint8_t exitCode);

// Where the screen goes: to the controlling terminal when the process has one, or as plain lines
// to standard output, the closing line read from standard input, whether it has one or not.
enum class ScreenTarget : std::uint8_t { TerminalIfAny, PlainLines };

// Start-up of the run: standard handles made safe, the display's character set taken from the
// locale, the signal handlers installed (see host::installSignalHandlers for the two overflow
// arguments), then the controlling terminal put in the run's modes, or lines on standard output
// without one or for `PlainLines`, where the terminal is not opened at all. Nothing is shown.
void start(std::string_view overflowReport, int overflowStatus, EndOfRun endRun,
           ScreenTarget target);

// One text written to `screen`, whole; shown by the screen rules, as UTF-8 when it is UTF-8 text.
void showBytes(const unsigned char* bytes, std::size_t count);
// End of a statement: everything shown so far reaches the terminal in one write; then a pending
// break (the interrupt key) stops the run without a report.
void finishStatement();
// Shows what is held and gives the terminal back exactly as it was at start; then holds off the
// ending signals, since the process ends right after. Idempotent. (The ending signals' handlers
// restore the terminal by themselves.) False when the terminal refused its modes back.
[[nodiscard]] bool shutDown();
// Stops without a report: "^C" and a line end on the screen, type-ahead discarded; the run ends
// with 255.
[[noreturn]] void stopOnBreak();

}  // namespace console
