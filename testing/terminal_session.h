#pragma once

// End-to-end test harness: runs a built program with a pseudo-terminal as its controlling
// terminal, feeds everything it writes there into a terminal emulator, and lets a test read the
// screen as a user sees it, type keys, and read the exit status and standard output apart from
// the screen. Without a terminal it runs the program in a session of its own with standard
// input from a string.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/scratch_directory.h"

// One resource limit of the program, e.g. {RLIMIT_NOFILE, 4}: its soft limit (the hard one is
// raised to it when lower).
struct ResourceLimit {
  decltype(RLIMIT_NOFILE) resource;
  rlim_t value;
};

// Where the program's standard output goes.
enum class OutputTarget : std::uint8_t {
  Pipe,        // a pipe the session reads (standardOutput())
  FullDevice,  // /dev/full: every write fails with ENOSPC
  Closed,      // no descriptor 1 at all
  ReaderGone,  // a pipe whose reading end is closed: every write fails with EPIPE
  FullPipe,    // a pipe full from the start that nobody reads: every write waits
};

struct SessionOptions {
  std::string program;                 // path of the executable
  std::vector<std::string> arguments;  // after argv[0]
  std::string workingDirectory;        // empty: the test's own
  int columns = 80;
  int rows = 25;
  // Environment of the program: exactly LANG=C.UTF-8, PATH=/usr/bin:/bin and
  // TERM=xterm-256color, plus these "NAME=value" entries (an entry for a name already set
  // replaces it).
  std::vector<std::string> environment;
  bool withTerminal = true;   // false: no controlling terminal at all
  std::string standardInput;  // without a terminal: the bytes on standard input, then its end
  bool standardInputStaysOpen = false;  // no end after those bytes while the program runs
  tcflag_t extraInputModes = 0;         // input modes set on the terminal besides a shell's
  bool outputSuspended = false;         // the terminal's output suspended (XOFF) from the start
  std::vector<ResourceLimit> limits;    // set in the program before it starts
  // Runs the program as user and group 65534 (nobody), without supplementary groups, when the
  // tests run as root; a test run by any other user is unprivileged already.
  bool unprivileged = false;
  OutputTarget output = OutputTarget::Pipe;
};

class TerminalSession {
 public:
  explicit TerminalSession(const SessionOptions& options);
  ~TerminalSession();  // a program still running is killed
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Keys as the terminal sends them ("\r" for Enter, "\x1b[A" for an arrow key).
  void type(std::string_view bytes);
  // Waits until the screen holds `text` somewhere (UTF-8); false on timeout.
  bool waitForText(std::string_view text, int timeoutMs = 5000);
  // Waits until the program has ended and its output is drained; false on timeout.
  bool waitForExit(int timeoutMs = 5000);
  // Waits until the program has produced no terminal output for `quietMs`.
  void settle(int quietMs = 100);
  // Waits until the program has taken the keyboard: line editing and echo are off on its
  // terminal, so keys typed from now on reach it one by one. False on timeout or without a
  // terminal.
  bool waitForRawMode(int timeoutMs = 5000);

  bool exited() const;
  int exitCode() const;    // -1 unless it ended by exit; 127 when it could not be started
  int termSignal() const;  // 0 unless it was killed by a signal

  // One screen row as UTF-8, trailing blanks removed; rows count from 0.
  std::string row(int r) const;
  // All rows, trailing blanks of each and trailing empty rows removed, joined with "\n".
  std::string screenText() const;
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const;
  int bellCount() const;
  // The cells that do not show the terminal's default look: a colour of their own, or bold,
  // underlined, italic, blinking, reverse, struck-out or in another font.
  int styledCells() const;

  const std::string& standardOutput() const;  // without a terminal: the screen text too
  // Every byte the program wrote to its terminal, as the terminal got it.
  const std::string& terminalOutput() const;
  const std::string& standardError() const;

  // Terminal modes as the harness set them before the program started, and as they are now
  // (after `closeTerminal`: as they were when it closed; without a terminal: all zero).
  const termios& modesAtStart() const;
  termios modesNow() const;
  // True when input, output, control and local flags and the control characters are as at start.
  bool modesRestored() const;
  // Keys typed on the terminal that nobody has read: what a shell would read after the program.
  std::string typeAheadLeft();

  // The terminal's foreground process group: the program's own, or a job of a shell it runs.
  pid_t foregroundGroup() const;

  void sendSignal(int signal);  // to the program's process only
  // Closes the terminal's master side: the program's terminal hangs up.
  void closeTerminal();
  // Suspends the terminal's output, as XOFF does: a write to the terminal waits until it is
  // resumed.
  void suspendOutput();
  void resumeOutput();
  pid_t pid() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
