// The Windows programs end to end: each runs under wine on a pseudo-terminal (wine's console on a
// terminal) beside the Linux program of the same sources, on the same inputs, and both must leave
// the same screen, result files, standard output, exit code and terminal modes.
//
// Where wine's console differs from a real Windows console: wine takes Ctrl-C from the terminal
// as the terminal's interrupt signal and hands it to the program as the console's Ctrl-C event,
// after dropping the keys typed before it; a real console with its input processing off gives
// Ctrl-C as a key in its place among the others (host/windows/console_keys.cc takes both). Wine
// also gives the Esc key no character. Neither the closing of a console window nor Ctrl-Break can
// be sent through a terminal, so they are not tested here.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/case_inputs.h"
#include "testing/program_runs.h"

namespace {

constexpr const char* WineRunner = WINDOWS_BUILD "/run_under_wine.sh";

std::string windowsProgram(const ProgramUnderTest& program) {
  return std::string(WINDOWS_BUILD) + "/" + program.name + "/" + program.name + ".exe";
}

// Wine gives a program the console on its terminal only when standard output is that terminal
// too (with standard output elsewhere, the console wine makes shows nowhere, where Windows would
// show its window). So on a terminal both programs run with standard output on the terminal,
// and a run-time report shows on the screen at the cursor, as it does on Windows and on DOS.
SessionOptions withOutputOnTheTerminal(SessionOptions options, const std::string& program,
                                       const std::vector<std::string>& arguments) {
  options.program = program;
  options.arguments = arguments;
  if (!options.withTerminal) return options;
  options.arguments = {"-c", "exec >/dev/tty && exec \"$0\" \"$@\"", program};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.program = "/bin/sh";
  return options;
}

SessionOptions onLinux(const ProgramUnderTest& program, const SessionOptions& options) {
  return withOutputOnTheTerminal(options, program.path, {});
}

// The same run of the Windows program: wine starts it, the program's .exe its argument.
SessionOptions underWine(const ProgramUnderTest& program, const SessionOptions& options) {
  return withOutputOnTheTerminal(options, WineRunner, {windowsProgram(program)});
}

// The first input a symbolic link to itself: a loop that no open can resolve.
void firstInputALinkLoop(const ProgramUnderTest& program, const ScratchDirectory& directory) {
  copySampleInputs(program, directory);
  const std::string path = directory.file(program.inputs.front());
  ::unlink(path.c_str());
  ASSERT_EQ(::symlink(program.inputs.front().c_str(), path.c_str()), 0);
}

struct RunCase {
  const char* name;
  Inputs inputs;
  int columns;
  int rows;
  bool withTerminal;
  int exitCode;  // of both programs
  OutputTarget output = OutputTarget::Pipe;
};

const RunCase runCases[] = {
    {"Samples80x25", sampleData, 80, 25, true, 0},
    {"Samples40x10", sampleData, 40, 10, true, 0},
    {"MissingInput", firstInputMissing, 80, 25, true, 2},
    {"FolderAsInput", firstInputAFolder, 80, 25, true, 5},
    {"ReadOnlyResults", resultsReadOnly, 80, 25, true, -1},  // 5 where there are results
    {"Utf8WithByteOrderMark", utf8WithByteOrderMark, 80, 25, true, 0},
    {"CodePage852Names", codePage852Names, 80, 25, true, 0},
    {"NoConsole", sampleData, 80, 25, false, 0},
    {"NoConsoleMissingInput", firstInputMissing, 80, 25, false, 2},
    {"LinkLoopAsInput", firstInputALinkLoop, 80, 25, true, 3},
    // The reader of standard output has gone: the broken pipe, 32, on both.
    {"NoConsoleOutputReaderGone", sampleData, 80, 25, false, 32, OutputTarget::ReaderGone},
};

// A run on the terminal that comes to its closing line (or, when `closingLine` is false, ends by
// itself): the cursor is read once the screen has settled there, then Enter ends the run. Wine
// starts slowly and its console may move the cursor a moment after the text, so the run is not
// taken for one waiting at its closing line before the sample's last text shows.
// Wine's console on a terminal is a console window of the program's own, as the one Explorer
// opens for a double click: a run that ends without its closing line shows this line below its
// report there, and waits for a key.
const std::string KeepOpenLine =
    "A bez\xC3\xA1r\xC3\xA1shoz nyomjon le egy billenty\xC5\xB1t (press a key to close).";

// A window kept open: its line is shown, and a key typed then ends the run. What the screen and
// the cursor are without the line is left for the comparison with Linux: the line takes the row
// where the cursor stood after the report, and the key's line end moves the cursor one row on.
bool closeTheKeptWindow(TerminalSession& session) {
  if (!session.waitForText(KeepOpenLine)) return false;
  session.settle(150);
  if (!session.exited()) session.type("x");
  return true;
}

void withoutTheKeptLine(std::string& screen, int& cursorRow) {
  const std::size_t at = screen.rfind("\n" + KeepOpenLine);
  if (at == std::string::npos) return;
  screen.erase(at, KeepOpenLine.size() + 1);
  screen.erase(screen.find_last_not_of('\n') + 1);
  --cursorRow;
}

RunOutcome runOnTerminal(const ProgramUnderTest& program, const ScratchDirectory& directory,
                         SessionOptions options, bool closingLine, bool keptOpen) {
  options.workingDirectory = directory.path();
  RunOutcome outcome;
  {
    TerminalSession session(options);
    if (closingLine) {
      outcome.waitedForEnter = session.waitForText(program.lastText) && session.waitForRawMode();
      session.settle(150);
      outcome.cursorRow = session.cursorRow();
      outcome.cursorColumn = session.cursorColumn();
      session.type("\r");
    }
    const bool closed = !keptOpen || closeTheKeptWindow(session);
    outcome.ended = session.waitForExit() && closed;
    recordEnd(session, outcome);
  }
  if (keptOpen) withoutTheKeptLine(outcome.screen, outcome.cursorRow);
  outcome.files = fileStates(program, directory);
  return outcome;
}

RunOutcome runAlike(const ProgramUnderTest& program, const ScratchDirectory& directory,
                    const SessionOptions& options, bool closingLine, bool keptOpen = false) {
  if (!options.withTerminal) return runToEnd(program, directory, options);
  return runOnTerminal(program, directory, options, closingLine, keptOpen);
}

class SameAsOnLinux : public testing::TestWithParam<AtProgram<RunCase>> {};

TEST_P(SameAsOnLinux, ScreenFilesOutputAndExitCode) {
  const ProgramUnderTest& program = GetParam().program();
  const RunCase& c = GetParam().c;
  SessionOptions options;
  options.columns = c.columns;
  options.rows = c.rows;
  options.withTerminal = c.withTerminal;
  options.output = c.output;
  options.standardInput = "\n";
  ScratchDirectory linuxFolder;
  ScratchDirectory windowsFolder;
  c.inputs(program, linuxFolder);
  c.inputs(program, windowsFolder);

  const int exitCode = c.exitCode >= 0 ? c.exitCode : program.results.empty() ? 0 : 5;
  const bool closingLine = exitCode == 0;
  const RunOutcome linux = runAlike(program, linuxFolder, onLinux(program, options), closingLine);
  const RunOutcome windows =
      runAlike(program, windowsFolder, underWine(program, options), closingLine, !closingLine);

  EXPECT_EQ(linux.exitCode, exitCode) << linux.screen;
  EXPECT_TRUE(windows.ended) << windows.screen;
  EXPECT_EQ(windows.exitCode, linux.exitCode) << windows.screen << "\n" << windows.standardOutput;
  EXPECT_EQ(windows.screen, linux.screen);
  EXPECT_EQ(windows.waitedForEnter, linux.waitedForEnter);
  EXPECT_EQ(windows.cursorRow, linux.cursorRow);
  EXPECT_EQ(windows.cursorColumn, linux.cursorColumn);
  EXPECT_EQ(windows.standardOutput, linux.standardOutput);
  EXPECT_EQ(windows.files, linux.files);
  EXPECT_TRUE(windows.modesRestored) << "the terminal's modes as before the run";
}

INSTANTIATE_TEST_SUITE_P(Windows, SameAsOnLinux, testing::ValuesIn(forBothPrograms(runCases)),
                         ProgramAndCaseName());

// The program at its closing line, given keys in groups (each group one write to the terminal,
// the program given time to take it): the screen as the keys leave it, then how the run ends.
struct KeyedRun {
  std::string screen;
  int cursorRow = -1;
  int cursorColumn = -1;
  bool ended = false;
  int exitCode = -1;
  std::string screenAtEnd;
  bool modesRestored = false;
  std::string typeAheadLeft;
};

KeyedRun runWithKeys(const ProgramUnderTest& program, SessionOptions options,
                     const std::vector<std::string>& keyGroups, const std::string& ending,
                     bool keptOpen = false) {
  ScratchDirectory directory;
  copySampleInputs(program, directory);
  options.workingDirectory = directory.path();
  KeyedRun run;
  TerminalSession session(options);
  if (!session.waitForText(program.lastText) || !session.waitForRawMode()) return run;
  session.settle(100);
  for (const std::string& keys : keyGroups) {
    session.type(keys);
    session.settle(400);
  }
  run.screen = session.screenText();
  run.cursorRow = session.cursorRow();
  run.cursorColumn = session.cursorColumn();
  session.type(ending);
  const bool closed = !keptOpen || closeTheKeptWindow(session);
  run.ended = session.waitForExit() && closed;
  run.exitCode = session.exitCode();
  run.screenAtEnd = session.screenText();
  int cursorRowAtEnd = session.cursorRow();
  if (keptOpen) withoutTheKeptLine(run.screenAtEnd, cursorRowAtEnd);
  run.modesRestored = session.modesRestored();
  run.typeAheadLeft = session.typeAheadLeft();
  return run;
}

struct KeysCase {
  const char* name;
  std::vector<std::string> keyGroups;
  std::string ending;  // the keys that end the run
  int exitCode;
};

const KeysCase keysCases[] = {
    {"EnterAlone", {}, "\r", 0},
    {"Letters", {"abc"}, "\r", 0},
    {"HungarianLetters", {"\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91"}, "\r", 0},
    {"Backspace", {"abcd", "\x7f", "\x7f"}, "\r", 0},
    {"EscClearsTheLine", {"abcd", "\x1b", "xy"}, "\r", 0},
    {"ArrowsAndFunctionKeysAreIgnored", {"a", "\x1b[A", "\x1bOP", "\x1b[15~", "b"}, "\r", 0},
    {"CtrlAAndCtrlF", {"abc", "\x01", "\x06"}, "\r", 0},
    {"AFullLine", {std::string(130, 'x')}, "\r", 0},
    // The interrupt key and keys after it in one write: the break comes first, nothing after
    // it is taken, and nothing is left for the shell.
    {"InterruptThenEnter", {"ab"}, "\x03\r", 255},
    {"InterruptThenTextAndEnter", {}, "\x03typed\r", 255},
    {"InterruptThenALongLine", {}, "\x03" + std::string(200, 'x') + "\r", 255},
};

class ClosingLineAsOnLinux : public testing::TestWithParam<AtProgram<KeysCase>> {};

TEST_P(ClosingLineAsOnLinux, KeysShowAndEndTheRunAlike) {
  const ProgramUnderTest& program = GetParam().program();
  const KeysCase& c = GetParam().c;
  const SessionOptions options;
  const KeyedRun linux = runWithKeys(program, onLinux(program, options), c.keyGroups, c.ending);
  // The break ends the run without its closing line: the window is kept open for a key.
  const KeyedRun windows =
      runWithKeys(program, underWine(program, options), c.keyGroups, c.ending, c.exitCode != 0);

  ASSERT_TRUE(linux.ended);
  EXPECT_EQ(linux.exitCode, c.exitCode);
  ASSERT_TRUE(windows.ended) << windows.screen;
  EXPECT_EQ(windows.screen, linux.screen);
  EXPECT_EQ(windows.cursorRow, linux.cursorRow);
  EXPECT_EQ(windows.cursorColumn, linux.cursorColumn);
  EXPECT_EQ(windows.exitCode, linux.exitCode);
  EXPECT_EQ(windows.screenAtEnd, linux.screenAtEnd);
  EXPECT_TRUE(windows.modesRestored);
  EXPECT_EQ(windows.typeAheadLeft, "") << "type-ahead left for the shell";
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosingLineAsOnLinux,
                         testing::ValuesIn(forBothPrograms(keysCases)), ProgramAndCaseName());

// The command line of a Windows user: --help names the HTML pages beside the program where the
// Linux program names man, and "/?" gives the same text; everything else answers as on Linux.
struct CommandLineRun {
  int exitCode = -1;
  std::string standardOutput;
};

CommandLineRun runWithArguments(const SessionOptions& options) {
  ScratchDirectory directory;
  SessionOptions withoutTerminal = options;
  withoutTerminal.withTerminal = false;
  withoutTerminal.workingDirectory = directory.path();
  TerminalSession session(withoutTerminal);
  CommandLineRun run;
  if (!session.waitForExit()) return run;
  run.exitCode = session.exitCode();
  run.standardOutput = session.standardOutput();
  return run;
}

struct HelpCase {
  const char* name;
};

class CommandLineOfWindows : public testing::TestWithParam<AtProgram<HelpCase>> {};

TEST_P(CommandLineOfWindows, HelpNamesThePagesBesideTheProgramAndSlashQuestionAsksForIt) {
  const ProgramUnderTest& program = GetParam().program();
  const std::string name = program.name;
  SessionOptions options;
  options.withTerminal = false;
  SessionOptions linuxHelp = onLinux(program, options);
  linuxHelp.arguments = {"--help"};
  const auto windowsWith = [&](const std::string& argument) {
    return runWithArguments(
        withOutputOnTheTerminal(options, WineRunner, {windowsProgram(program), argument}));
  };
  const CommandLineRun linux = runWithArguments(linuxHelp);
  const CommandLineRun windows = windowsWith("--help");
  const CommandLineRun slashQuestion = windowsWith("/?");

  ASSERT_EQ(linux.exitCode, 0);
  EXPECT_EQ(windows.exitCode, 0);
  const std::string linuxPages = "The manual page: man " + name + " (in Hungarian: man -L hu " +
                                 name + ");\nin the source folder, before installing: man -l man/" +
                                 name + ".1\n";
  const std::string windowsPages = "The manual pages are beside " + name + ".exe: " + name +
                                   ".html, and in Hungarian\n" + name + ".hu.html.\n";
  ASSERT_TRUE(linux.standardOutput.ends_with(linuxPages)) << linux.standardOutput;
  EXPECT_EQ(windows.standardOutput,
            linux.standardOutput.substr(0, linux.standardOutput.size() - linuxPages.size()) +
                windowsPages);
  EXPECT_EQ(slashQuestion.exitCode, 0);
  EXPECT_EQ(slashQuestion.standardOutput, windows.standardOutput);

  SessionOptions linuxSlash = linuxHelp;
  linuxSlash.arguments = {"/?"};
  EXPECT_EQ(runWithArguments(linuxSlash).exitCode, 64) << "a Linux program takes no /?";
  EXPECT_EQ(windowsWith("/x").exitCode, 64) << "only /? of the slash options";
}

// A run that ends with a failure in a console of its own (wine's start opens one, as Explorer does
// for a double click) keeps its window open for a key where the console can show the line that
// asks for it. Wine's console of its own has no window here: it shows nothing and gives no key, so
// the run must end at once with its status rather than wait for a key that cannot come.
TEST_P(CommandLineOfWindows, AFailureInAConsoleOfItsOwnThatShowsNothingEndsAtOnce) {
  const ProgramUnderTest& program = GetParam().program();
  ScratchDirectory directory;
  firstInputMissing(program, directory);
  SessionOptions options;
  options.withTerminal = false;
  options.workingDirectory = directory.path();
  options.program = WineRunner;
  options.arguments = {"start", "/wait", "/unix", windowsProgram(program)};
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit(20000)) << "the run waits for a key that cannot come";
  EXPECT_EQ(session.exitCode(), 2);
}

// The same failure in a console shared with cmd, as in a cmd, PowerShell or Windows Terminal
// window: the report and the prompt, no line asking for a key, no wait.
TEST_P(CommandLineOfWindows, AFailureInAConsoleSharedWithCmdEndsAtOnce) {
  const ProgramUnderTest& program = GetParam().program();
  ScratchDirectory directory;
  firstInputMissing(program, directory);
  std::string path = "Z:" + windowsProgram(program);
  for (char& c : path)
    if (c == '/') c = '\\';
  SessionOptions options = withOutputOnTheTerminal({}, WineRunner, {"cmd", "/c", path});
  options.workingDirectory = directory.path();
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit(20000)) << session.screenText();
  EXPECT_EQ(session.exitCode(), 2);
  EXPECT_NE(session.screenText().find("Runtime error 002 at"), std::string::npos)
      << session.screenText();
  EXPECT_EQ(session.screenText().find(KeepOpenLine), std::string::npos) << session.screenText();
}

const HelpCase helpCases[] = {{"Help"}};
INSTANTIATE_TEST_SUITE_P(Windows, CommandLineOfWindows,
                         testing::ValuesIn(forBothPrograms(helpCases)), ProgramAndCaseName());

}  // namespace
