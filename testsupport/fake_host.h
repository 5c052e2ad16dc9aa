#pragma once

// The host that the tests link in place of the real one (host/host.h): file bytes are the
// system's own, every other part is a fake. The terminal is a TerminalScreen of a chosen size
// with keys typed in advance; without a terminal, standard input is a given string. Standard
// output is kept. The wait for a key never waits: with no key left, a wait with a timeout times
// out at once and one without sees the terminal hang up. The process end throws ProcessEnd, after
// everything the real end does before it, and releases the handles the run left open as the
// system does for a process.

#include <string>
#include <string_view>

#include "testsupport/terminal_screen.h"

namespace fake_host {

// Thrown where the real host would end the process.
struct ProcessEnd {
  int status;
};

struct Setup {
  bool terminal = true;  // false: no controlling terminal
  int columns = 80;
  int rows = 25;
  std::string standardInput;  // without a terminal
  // The locale's environment (empty: unset). The terminal shows UTF-8 unless a test says else,
  // whatever locale the tests run in.
  std::string lcAll = "C.UTF-8";
  std::string lcCtype;
  std::string lang;
};

// A fresh host for the next run: the terminal blank (or none), no keys typed, nothing on
// standard output, no break, the handles of the last run released.
void reset(const Setup& setup = {});

// Keys as the terminal sends them ("\r" for Enter).
void type(std::string_view keys);
// The interrupt key: the break flag is set, as the real host's SIGINT handler sets it.
void pressInterruptKey();

const TerminalScreen& screen();
const std::string& standardOutput();
// True while the terminal is in the run's modes.
bool inProgramModes();
// Keys typed and not read (nor discarded).
std::size_t keysLeft();

}  // namespace fake_host
