// The break and the terminal under conditions a user meets, for both programs end to end: the
// interrupt key in one burst with the keys after it, a run suspended and continued from outside,
// and a terminal that an earlier program left in a state of its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "testing/program_runs.h"

namespace {

// The program's path quoted for a shell script.
std::string quoted(const ProgramUnderTest& program) {
  return "'" + std::string(program.path) + "'";
}

// The program in the directory, started by a shell that runs `script`.
SessionOptions byShell(const ScratchDirectory& directory, const std::string& script) {
  SessionOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", script};
  options.workingDirectory = directory.path();
  return options;
}

// The program at its closing line: its last text shown and the keyboard taken.
void startAtClosingLine(TerminalSession& session, const ProgramUnderTest& program) {
  ASSERT_TRUE(session.waitForText(program.lastText)) << session.screenText();
  ASSERT_TRUE(session.waitForRawMode());
  session.settle(50);
}

// The interrupt key and the keys after it in one write to the terminal, as fast typing, a paste,
// a slow link or a script sends them. The terminal raises the break before it queues those keys,
// so the break comes first: none of them is taken as the closing line, the rest is dropped.
struct BurstCase {
  const char* name;
  std::string keys;
};

const BurstCase burstCases[] = {
    {"InterruptThenEnter", "\x03\r"},
    {"InterruptThenTextAndEnter", "\x03typed\r"},
    // More keys than one read takes: the rest is type-ahead that must not reach the shell.
    {"InterruptThenALongLine", "\x03" + std::string(200, 'x') + "\r"},
};

class BreakInABurst : public testing::TestWithParam<AtProgram<BurstCase>> {};

TEST_P(BreakInABurst, TheBreakComesBeforeTheKeysAfterIt) {
  const ProgramUnderTest& program = GetParam().program();
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  SessionOptions options;
  options.program = program.path;
  options.workingDirectory = directory.path();
  TerminalSession session(options);
  startAtClosingLine(session, program);
  const std::string screen = session.screenText();
  const int row = session.cursorRow();

  session.type(GetParam().c.keys);
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.screenText(), screen + "\n^C");
  EXPECT_EQ(session.cursorRow(), row + 1);
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_EQ(session.typeAheadLeft(), "") << "type-ahead left for the shell";
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(TerminalConditions, BreakInABurst,
                         testing::ValuesIn(forBothPrograms(burstCases)), ProgramAndCaseName());

// Without a terminal: the interrupt comes while the program waits for its closing line on
// standard input, and the input that follows it is not taken.
struct LineCase {
  const char* name;
  const char* line;  // written after the interrupt, then the end of the input
};

const LineCase lineCases[] = {
    {"TextAndLineEnd", "typed\n"},
    {"LineEnd", "\n"},
    {"EndOfInput", ""},
};

class BreakWithoutATerminal : public testing::TestWithParam<AtProgram<LineCase>> {};

TEST_P(BreakWithoutATerminal, TheBreakComesBeforeTheInputAfterIt) {
  const ProgramUnderTest& program = GetParam().program();
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  makeFifo(directory, "keys");
  SessionOptions options = byShell(directory, "exec " + quoted(program) + " <keys");
  options.withTerminal = false;
  TerminalSession session(options);
  const int keys = openFifoForWriting(directory.file("keys"));
  ASSERT_GE(keys, 0) << "the program never opened its standard input";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (session.standardOutput().find(program.lastText) == std::string::npos &&
         !session.exited() && std::chrono::steady_clock::now() < deadline)
    session.settle(10);
  ASSERT_TRUE(waitUntilBlocked(session.pid())) << session.standardOutput();

  session.sendSignal(SIGINT);
  session.settle(50);
  writeToFifo(keys, GetParam().c.line);
  ::close(keys);
  ASSERT_TRUE(session.waitForExit()) << session.standardOutput();
  EXPECT_EQ(session.exitCode(), 255);
  const std::string ending = std::string(program.lastText) + "\n^C\n";
  const std::string& output = session.standardOutput();
  EXPECT_TRUE(output.size() >= ending.size() &&
              output.compare(output.size() - ending.size(), ending.size(), ending) == 0)
      << output;
}

INSTANTIATE_TEST_SUITE_P(TerminalConditions, BreakWithoutATerminal,
                         testing::ValuesIn(forBothPrograms(lineCases)), ProgramAndCaseName());

// Suspended or stopped from outside at the closing line, as `kill -TSTP` or `kill -STOP` does,
// under a shell with job control, which takes the terminal while the program is stopped and
// gives it back with `fg`.
struct SuspendCase {
  const char* name;
  int signal;
  // The shell gives itself its own modes when the job stops, as interactive shells do: the only
  // way back for a program that SIGSTOP stopped without a word.
  bool shellTakesItsModes;
  // Continued in the background first (`bg`), where it must leave the terminal alone.
  bool backgroundFirst;
};

const SuspendCase suspendCases[] = {
    {"Suspended", SIGTSTP, false, false},
    {"StoppedWhileTheShellChangesTheModes", SIGSTOP, true, false},
    {"SuspendedThenContinuedInTheBackground", SIGTSTP, false, true},
};

class SuspendedAndContinued : public testing::TestWithParam<AtProgram<SuspendCase>> {};

TEST_P(SuspendedAndContinued, GivesTheTerminalBackAndTakesItAgain) {
  const ProgramUnderTest& program = GetParam().program();
  const SuspendCase& c = GetParam().c;
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  // The shell stops itself once the job has stopped, so the test sees both at rest; a SIGCONT to
  // the shell goes on with the script.
  std::string script = "set -m; modes=$(stty -g); " + quoted(program) + "; ";
  if (c.shellTakesItsModes) script += "stty \"$modes\"; ";
  script += "kill -STOP $$; ";
  if (c.backgroundFirst) script += "bg >/dev/null; kill -STOP $$; ";
  script += "fg >/dev/null";
  TerminalSession session(byShell(directory, script));
  startAtClosingLine(session, program);
  const pid_t job = session.foregroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_NE(job, session.pid()) << "the program runs as a job of the shell";
  const std::string screen = session.screenText();
  const int row = session.cursorRow();

  ASSERT_EQ(::kill(job, c.signal), 0);
  ASSERT_TRUE(waitUntilStopped(job));
  ASSERT_TRUE(waitUntilStopped(session.pid()));
  EXPECT_TRUE(session.modesRestored()) << "the shell's modes while the program is stopped";
  if (c.backgroundFirst) {
    session.sendSignal(SIGCONT);
    ASSERT_TRUE(waitUntilStopped(session.pid()));
    ASSERT_TRUE(waitUntilBlocked(job)) << "continued in the background, it waits for its line";
    EXPECT_TRUE(session.modesRestored()) << "the program took the terminal from the background";
  }
  session.sendSignal(SIGCONT);
  ASSERT_TRUE(session.waitForRawMode()) << "the program's modes again after fg";
  EXPECT_EQ(session.screenText(), screen);

  // Ctrl-A clears the line, an arrow is ignored whole, Backspace erases: the line editor has the
  // keys, and the terminal echoes none of them itself.
  session.type(
      "ab\x01"
      "cd\x1b[D\x7f"
      "e");
  session.settle(100);
  EXPECT_EQ(session.row(row), "ce");
  EXPECT_EQ(session.cursorColumn(), 2);
  session.type("\r");
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_EQ(session.termSignal(), 0);
  EXPECT_EQ(session.cursorRow(), row + 1);
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(TerminalConditions, SuspendedAndContinued,
                         testing::ValuesIn(forBothPrograms(suspendCases)), ProgramAndCaseName());

// Suspended, then ended from outside while the shell holds the terminal with modes of its own,
// as `kill %1` does to a stopped job (the signal, then SIGCONT): the run ends in the background
// and leaves those modes alone.
struct EndingCase {
  const char* name;
  int signal;
  bool breakEcho;  // "^C" under the last text
};

const EndingCase endingCases[] = {
    {"Terminate", SIGTERM, false},
    {"HangUp", SIGHUP, false},
    {"Interrupt", SIGINT, true},
};

class EndedWhileSuspended : public testing::TestWithParam<AtProgram<EndingCase>> {};

TEST_P(EndedWhileSuspended, EndsWith255AndLeavesTheModesOfTheForeground) {
  const ProgramUnderTest& program = GetParam().program();
  const EndingCase& c = GetParam().c;
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  TerminalSession session(
      byShell(directory, "set -m; " + quoted(program) + "; stty -echo; kill -STOP $$; wait %1"));
  startAtClosingLine(session, program);
  const pid_t job = session.foregroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_NE(job, session.pid());
  const std::string screen = session.screenText();
  ASSERT_EQ(::kill(job, SIGTSTP), 0);
  ASSERT_TRUE(waitUntilStopped(session.pid()));
  ASSERT_NE(session.modesNow().c_lflag & ICANON, 0u) << "the shell has the terminal";

  ASSERT_EQ(::kill(job, c.signal), 0);
  ASSERT_EQ(::kill(job, SIGCONT), 0);
  ASSERT_TRUE(waitUntilEnded(job)) << "the run must end, not stop again";
  const termios modes = session.modesNow();
  EXPECT_EQ(modes.c_lflag & ECHO, 0u) << "the shell's own modes were overwritten";
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  session.sendSignal(SIGCONT);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 255) << "the shell's wait gives the run's exit code";
  EXPECT_EQ(session.screenText(), c.breakEcho ? screen + "\n^C" : screen);
}

INSTANTIATE_TEST_SUITE_P(TerminalConditions, EndedWhileSuspended,
                         testing::ValuesIn(forBothPrograms(endingCases)), ProgramAndCaseName());

// A state that an earlier program left on the terminal, written to it before the program starts.
// The report must look as on a fresh terminal, and the closing line must edit as it does there.
struct LeftStateCase {
  const char* name;
  const char* sequence;  // for printf
};

const LeftStateCase leftStateCases[] = {
    {"FreshTerminal", ""},
    {"ScrollRegion", "\\033[3;6r"},
    {"OriginModeInAScrollRegion", "\\033[3;6r\\033[?6h"},
    {"InsertMode", "\\033[4h"},
    {"Attributes", "\\033[1;3;4;5;7;9;31;42m"},
    {"HiddenCursor", "\\033[?25l"},
    {"AllOfThem", "\\033[2;5r\\033[?6h\\033[4h\\033[7;44m\\033[?25l"},
};

// The screen and cursor of the program at its closing line.
struct ClosingLine {
  std::string screen;
  int row = -1;
  int column = -1;
};

ClosingLine closingLineOf(const TerminalSession& session) {
  return {session.screenText(), session.cursorRow(), session.cursorColumn()};
}

class LeftByAnEarlierProgram : public testing::TestWithParam<AtProgram<LeftStateCase>> {};

TEST_P(LeftByAnEarlierProgram, TheReportAndTheClosingLineAreAsOnAFreshTerminal) {
  const ProgramUnderTest& program = GetParam().program();
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  ClosingLine fresh;
  {
    TerminalSession session(byShell(directory, "exec " + quoted(program)));
    startAtClosingLine(session, program);
    fresh = closingLineOf(session);
  }

  TerminalSession session(byShell(directory, "printf 'earlier output\\n" +
                                                 std::string(GetParam().c.sequence) +
                                                 "' >/dev/tty; exec " + quoted(program)));
  startAtClosingLine(session, program);
  const ClosingLine shown = closingLineOf(session);
  EXPECT_EQ(shown.screen, fresh.screen);
  EXPECT_EQ(shown.row, fresh.row);
  EXPECT_EQ(shown.column, fresh.column);
  EXPECT_EQ(session.styledCells(), 0);
  EXPECT_TRUE(session.cursorVisible());

  // Backspace overwrites what it erases.
  session.type("abc\x7f\x7fx");
  session.settle(100);
  EXPECT_EQ(session.row(fresh.row), "ax");
  EXPECT_EQ(session.cursorColumn(), 2);
  EXPECT_EQ(session.styledCells(), 0);
  session.type("\r");
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(TerminalConditions, LeftByAnEarlierProgram,
                         testing::ValuesIn(forBothPrograms(leftStateCases)), ProgramAndCaseName());

}  // namespace
