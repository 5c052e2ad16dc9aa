/*
 * Runs small programs with known effects, largely /bin/sh scripts, and checks what a terminal
 * session reports about them: screen, captured streams, terminal modes and the way they ended.
 * Helpers build the SessionOptions, and constructing the session starts the program. Tests of a
 * final result call waitForExit first, because only then is the output drained; tests of a running
 * program keep it alive with a long sleep. Checks that differ only in their data are tables fed to
 * parameterized suites. The scratch directory that one session test uses as working directory has
 * its own tests at the end.
 */
#include "testing/terminal_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>

namespace {

// The script travels as one argument after -c, so it needs no extra quoting. Standard output stays
// a pipe here: text reaches the screen only if the script writes to /dev/tty.
SessionOptions shell(std::string script) {
  SessionOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", std::move(script)};
  return options;
}

// A script whose standard output goes to the terminal, as a program that writes to its screen.
SessionOptions onScreen(const std::string& script, int columns = 80, int rows = 25) {
  // An exec with only a redirection changes the shell's own descriptor 1, so the commands after it
  // inherit the terminal. It needs a controlling terminal, hence withTerminal must stay true.
  SessionOptions options = shell("exec >/dev/tty; " + script);
  options.columns = columns;
  options.rows = rows;
  return options;
}

SessionOptions shell(std::string script, int columns, int rows) {
  SessionOptions options = shell(std::move(script));
  options.columns = columns;
  options.rows = rows;
  return options;
}

// Signal 0 delivers nothing and only tests for existence. EPERM would mean that the process
// exists, so only ESRCH counts. A child that has ended but was not waited for still exists, so
// true also means it was reaped.
bool processGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// What a program writes to its terminal, as the screen and the cursor show it. The terminal
// starts in line mode, so NL reaches the screen as CR NL.
struct ScreenCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* script;
  int columns;
  const char* screen;
  int cursorRow;
  int cursorColumn;

  // googletest finds this by argument-dependent lookup and prints the case by name; otherwise it
  // would dump the bytes of the struct.
  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
};

class ScreenTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, ShowsWhatTheProgramWroteToItsTerminal) {
  const ScreenCase& c = GetParam();
  // The height of 5 is part of the expectations: the scrolling cases list what is left on five
  // rows.
  TerminalSession session(onScreen(c.script, c.columns, 5));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.screenText(), c.screen);
  EXPECT_EQ(session.cursorRow(), c.cursorRow);
  EXPECT_EQ(session.cursorColumn(), c.cursorColumn);
  EXPECT_EQ(session.standardOutput(), "");
}

// Escape sequences count from 1, the harness from 0: ESC[3;4H goes to row 2, column 3, and the y
// written there moves the cursor to column 4. The three glyphs take 8 bytes but 3 cells. After
// seq's last newline the cursor stands on the empty row 4, so only four numbers remain visible.
INSTANTIATE_TEST_SUITE_P(
    Harness, ScreenTest,
    testing::Values(
        ScreenCase{"Plain", "printf hello", 20, "hello", 0, 5},
        ScreenCase{"NewLineBecomesLineEnd", "printf 'ab\\ncd\\n'", 20, "ab\ncd", 2, 0},
        ScreenCase{"WrapsAtTheWidth", "printf 0123456789AB", 10, "0123456789\nAB", 1, 2},
        ScreenCase{"Utf8Glyphs", "printf '\\305\\221\\342\\230\\272\\342\\214\\202'", 20,
                   "\xC5\x91\xE2\x98\xBA\xE2\x8C\x82", 0, 3},
        ScreenCase{"CursorAddressing", "printf 'x\\033[3;4Hy'", 20, "x\n\n   y", 2, 4},
        ScreenCase{"ClearLeavesCursorAtHome", "printf 'old\\033[H\\033[2J'", 20, "", 0, 0},
        ScreenCase{"AllOfALargeOutputBeforeTheEnd", "seq 1 20000", 20, "19997\n19998\n19999\n20000",
                   4, 0},
        ScreenCase{"ScrollsAtTheBottom", "printf '1\\n2\\n3\\n4\\n5\\n6'", 20, "2\n3\n4\n5\n6", 4,
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Harness, RowsKeepInnerBlanksAndDropTrailingOnes) {
  TerminalSession session(onScreen("printf ' a  b   \\n\\n  c'"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.row(0), " a  b");
  EXPECT_EQ(session.row(1), "");
  EXPECT_EQ(session.row(2), "  c");
  // Rows outside the screen read as empty; 25 is the first one past the default height.
  EXPECT_EQ(session.row(-1), "");
  EXPECT_EQ(session.row(25), "");
}

TEST(Harness, CapturesStandardOutputAndErrorApartFromTheScreen) {
  TerminalSession session(shell("printf screen >/dev/tty; printf out; printf err >&2"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.screenText(), "screen");
  EXPECT_EQ(session.standardOutput(), "out");
  EXPECT_EQ(session.standardError(), "err");
}

TEST(Harness, StandardInputIsTheTerminal) {
  TerminalSession session(shell("test -t 0 && printf tty; test -t 1 || printf ' pipe'"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), "tty pipe");
}

TEST(Harness, TakesAllOfALargeOutputWithoutBlocking) {
  // Both amounts exceed the 65536 bytes a Linux pipe holds by default, so the program would block
  // in a write and never end unless the session drained both pipes while waiting.
  TerminalSession session(shell("head -c 300000 /dev/zero; head -c 100000 /dev/zero >&2"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput().size(), 300000u);
  EXPECT_EQ(session.standardError().size(), 100000u);
}

struct EndCase {
  const char* name;
  const char* script;
  // -1 when a signal ended the program, which keeps it apart from 255, the highest status an exit
  // can give.
  int exitCode;
  int signal;

  friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class EndTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndTest, ReportsHowTheProgramEnded) {
  const EndCase& c = GetParam();
  TerminalSession session(shell(c.script));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_TRUE(session.exited());
  EXPECT_EQ(session.exitCode(), c.exitCode);
  EXPECT_EQ(session.termSignal(), c.signal);
}

// In the scripts $$ is the shell's own process id, so the shell kills itself. SIGQUIT may also
// dump core, and the signal number must still come out alone.
INSTANTIATE_TEST_SUITE_P(Harness, EndTest,
                         testing::Values(EndCase{"Success", "exit 0", 0, 0},
                                         EndCase{"ExitCode", "exit 7", 7, 0},
                                         EndCase{"ExitCode255", "exit 255", 255, 0},
                                         EndCase{"KilledBySignal", "kill -TERM $$", -1, SIGTERM},
                                         EndCase{"KilledByQuit", "kill -QUIT $$", -1, SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Harness, AProgramThatCannotStartEndsWith127) {
  SessionOptions options;
  // The failed start does not surface in the constructor; it looks like a program that ended with
  // 127 and left a message on standard error.
  options.program = "/nonexistent/program";
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 127);
  EXPECT_NE(session.standardError(), "");
}

TEST(Harness, SendSignalEndsTheProgram) {
  // The exec makes sleep take over the shell's process, so the signal, sent to that one process,
  // hits the program itself and not a parent waiting for it.
  TerminalSession session(shell("exec sleep 30"));
  session.sendSignal(SIGTERM);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.termSignal(), SIGTERM);
  EXPECT_EQ(session.exitCode(), -1);
}

TEST(Harness, ClosingTheTerminalHangsTheProgramUp) {
  TerminalSession session(shell("exec sleep 30"));
  // The hang-up sends SIGHUP to the process controlling the terminal, and sleep leaves that signal
  // at its default action, which ends it.
  session.closeTerminal();
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.termSignal(), SIGHUP);
}

TEST(Harness, InterruptKeyReachesTheProgramAsSigint) {
  TerminalSession session(shell("exec sleep 30"));
  // Gives the program time to start before the key arrives. The terminal's line discipline, not
  // the harness, turns byte 3 into SIGINT for the foreground group.
  session.settle(50);
  session.type("\x03");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.termSignal(), SIGINT);
}

TEST(Harness, WaitsAreBoundedAndTheDestructorKillsTheProgram) {
  pid_t pid;
  auto start = std::chrono::steady_clock::now();
  {
    // The background sleep inherits the program's descriptors and can hold them open after the
    // program is killed, so the destructor must not wait for their end.
    TerminalSession session(shell("sleep 30 & exec sleep 30"));
    pid = session.pid();
    EXPECT_FALSE(session.waitForText("never", 200));
    EXPECT_FALSE(session.waitForExit(200));
    EXPECT_FALSE(session.exited());
    EXPECT_EQ(session.exitCode(), -1);
  }
  // The clock started before the block, so this covers the two 200 ms waits and the destructor;
  // waiting for either sleep would take 30 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(processGone(pid));
}

TEST(Harness, WaitForTextGivesUpOnceTheProgramHasEnded) {
  auto start = std::chrono::steady_clock::now();
  TerminalSession session(onScreen("printf something"));
  EXPECT_FALSE(session.waitForText("other", 4000));
  // Two seconds lie well below the 4000 ms timeout, so passing shows that the program's end, not
  // the timeout, finished the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(session.exited());
}

TEST(Harness, WaitForTextSeesTextOfALaterWrite) {
  // The last sleep keeps the program alive, so the wait must succeed by noticing the later write,
  // not by a final look after exit.
  TerminalSession session(onScreen("printf first; sleep 0.2; printf ' second'; sleep 30"));
  EXPECT_TRUE(session.waitForText("second"));
  EXPECT_EQ(session.row(0), "first second");
}

TEST(Harness, SettleWaitsForTheProgramToFallQuiet) {
  // Each pause of 100 ms is shorter than the 400 ms of quiet asked for, so every letter restarts
  // the count and settle returns only after the c.
  TerminalSession session(onScreen("printf a; sleep 0.1; printf b; sleep 0.1; printf c; sleep 30"));
  session.settle(400);
  EXPECT_EQ(session.row(0), "abc");
}

TEST(Harness, TypedKeysReachTheProgramThroughTheLineDiscipline) {
  TerminalSession session(shell("read line; printf 'got:%s' \"$line\""));
  session.settle(50);
  // The literal is split because \x7fc would be read as one hex escape, c being a hex digit. The
  // terminal's line editing lets 0x7F erase the x and turns "\r" into the newline that completes
  // the line for read.
  session.type(
      "abx\x7f"
      "c\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), "got:abc");
  EXPECT_EQ(session.row(0), "abc");  // echoed, the erased x rubbed out
  EXPECT_EQ(session.cursorRow(), 1);
}

TEST(Harness, AnswersTheProgramsCursorPositionQuery) {
  // Raw mode comes before the query so that the reply arrives without a line end and is not
  // echoed. After abc the cursor is at row 0, column 3, reported from 1 as ESC[1;4R: exactly the 6
  // bytes dd reads. tr squeezes od's padding.
  TerminalSession session(
      shell("stty raw -echo; printf 'abc\\033[6n' >/dev/tty; "
            "dd bs=1 count=6 2>/dev/null | od -An -c | tr -s ' '"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), " 033 [ 1 ; 4 R\n");
}

TEST(Harness, CountsBells) {
  TerminalSession session(onScreen("printf 'a\\ab\\a\\a'"));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.bellCount(), 3);
  EXPECT_EQ(session.row(0), "ab");
}

// The look of the cells and the cursor, as a program's control sequences leave them.
struct LookCase {
  const char* name;
  const char* script;
  int styledCells;
  bool cursorVisible;

  friend void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }
};

class LookTest : public testing::TestWithParam<LookCase> {};

TEST_P(LookTest, SeesTheLookOfCellsAndTheCursor) {
  const LookCase& c = GetParam();
  TerminalSession session(onScreen(c.script, 20, 5));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.styledCells(), c.styledCells);
  EXPECT_EQ(session.cursorVisible(), c.cursorVisible);
}

// Nine attributes, each on one x and then reset, give 9 cells. Erasing fills cells with the
// current background, so the blue clear styles all 20 x 5 = 100, though they hold no text.
INSTANTIATE_TEST_SUITE_P(
    Harness, LookTest,
    testing::Values(
        LookCase{"Plain", "printf plain", 0, true},
        LookCase{"EachAttribute",
                 "for a in 1 3 4 5 7 9 11 31 42; do printf \"\\033[${a}mx\\033[m\"; done", 9, true},
        LookCase{"ResetEndsTheStyle", "printf '\\033[1;7mab\\033[0mcd'", 2, true},
        LookCase{"ErasedInAColour", "printf '\\033[44m\\033[2J'", 100, true},
        LookCase{"CursorHidden", "printf '\\033[?25l'", 0, false},
        LookCase{"CursorShownAgain", "printf '\\033[?25l\\033[?25h'", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits until the terminal has a foreground group other than `other`; gives it, 0 if none came.
pid_t foregroundOtherThan(TerminalSession& session, pid_t other) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // A group of 0 or less counts as none yet. settle both paces the polling and lets the session go
  // on taking output.
  while ((session.foregroundGroup() <= 0 || session.foregroundGroup() == other) &&
         std::chrono::steady_clock::now() < deadline)
    session.settle(10);
  return session.foregroundGroup() == other ? 0 : std::max(session.foregroundGroup(), 0);
}

TEST(Harness, TellsTheForegroundJobOfAShell) {
  TerminalSession program(shell("exec sleep 30"));
  EXPECT_EQ(foregroundOtherThan(program, 0), program.pid());
  // set -m turns on job control: the shell puts sleep into a process group of its own and makes
  // that the foreground one, so the group differs from the shell's pid.
  TerminalSession withJobs(shell("set -m; sleep 30"));
  const pid_t job = foregroundOtherThan(withJobs, withJobs.pid());
  EXPECT_GT(job, 0);
  EXPECT_NE(job, withJobs.pid());
}

struct SizeCase {
  int columns;
  int rows;
  // What stty size prints: rows first, then columns, the reverse of the fields above.
  const char* size;

  friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.columns << "x" << c.rows; }
};

class SizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeTest, TheTerminalHasTheRequestedSize) {
  const SizeCase& c = GetParam();
  // A position beyond the edge is clamped to the last cell. At 80 x 25 the X lands in row 24,
  // column 79, and the cursor stays there, since a wrap happens only when another character
  // follows.
  TerminalSession session(
      shell("stty size; printf '\\033[999;999HX' >/dev/tty", c.columns, c.rows));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), c.size);
  EXPECT_EQ(session.cursorRow(), c.rows - 1);
  EXPECT_EQ(session.cursorColumn(), c.columns - 1);
  EXPECT_EQ(session.row(c.rows - 1),
            std::string(static_cast<std::size_t>(c.columns - 1), ' ') + "X");
}

INSTANTIATE_TEST_SUITE_P(Harness, SizeTest,
                         testing::Values(SizeCase{80, 25, "25 80\n"}, SizeCase{40, 10, "10 40\n"},
                                         SizeCase{132, 50, "50 132\n"}));

TEST(Harness, TheTerminalStartsInLineMode) {
  TerminalSession session(shell("exit 0"));
  // Readable without waiting, because the modes are recorded before the program starts.
  const termios& modes = session.modesAtStart();
  for (tcflag_t flag : {ICANON, ECHO, ISIG, IEXTEN}) EXPECT_NE(modes.c_lflag & flag, 0u) << flag;
  for (tcflag_t flag : {IXON, ICRNL}) EXPECT_NE(modes.c_iflag & flag, 0u) << flag;
  for (tcflag_t flag : {OPOST, ONLCR}) EXPECT_NE(modes.c_oflag & flag, 0u) << flag;
  // The interrupt and erase characters that the tests typing \x03 and \x7f rely on.
  EXPECT_EQ(modes.c_cc[VINTR], 3);
  EXPECT_EQ(modes.c_cc[VERASE], 0x7F);
  ASSERT_TRUE(session.waitForExit());
}

struct ModesCase {
  const char* name;
  const char* script;
  bool restored;

  friend void PrintTo(const ModesCase& c, std::ostream* out) { *out << c.name; }
};

class ModesTest : public testing::TestWithParam<ModesCase> {};

TEST_P(ModesTest, TellsWhetherTheProgramLeftTheModesAsTheyWere) {
  const ModesCase& c = GetParam();
  TerminalSession session(shell(c.script));
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.modesRestored(), c.restored);
}

// The false cases each change one setting, and together they touch the local, input, output and
// control flags and the control characters, so a comparison skipping one of these groups fails
// here.
INSTANTIATE_TEST_SUITE_P(
    Harness, ModesTest,
    testing::Values(
        ModesCase{"Untouched", "true", true},
        ModesCase{"ChangedAndPutBack", "stty -echo -icanon; stty echo icanon", true},
        ModesCase{"SavedAndRestored", "s=$(stty -g); stty raw -echo; stty \"$s\"", true},
        ModesCase{"LocalFlag", "stty -echo", false}, ModesCase{"Canonical", "stty -icanon", false},
        ModesCase{"InputFlag", "stty -ixon", false}, ModesCase{"OutputFlag", "stty -opost", false},
        ModesCase{"ControlFlag", "stty clocal", false},
        ModesCase{"ControlCharacter", "stty intr ^A", false},
        ModesCase{"MinimumRead", "stty min 0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Harness, ModesAfterTheTerminalClosedAreThoseAtTheClose) {
  // The x is printed after stty has run, so seeing it on the screen proves that echo is already
  // off when the terminal is closed.
  TerminalSession session(shell("stty -echo; printf x >/dev/tty; exec sleep 30"));
  ASSERT_TRUE(session.waitForText("x"));
  session.closeTerminal();
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.modesNow().c_lflag & ECHO, 0u);
  EXPECT_FALSE(session.modesRestored());
}

TEST(Harness, WaitForRawModeSeesLineEditingAndEchoTurnedOff) {
  // Echo off alone, as at a password prompt, is not raw mode: line editing would still hold keys
  // back until Enter.
  TerminalSession echoOnly(shell("stty -echo; exec sleep 30"));
  EXPECT_FALSE(echoOnly.waitForRawMode(300));
  TerminalSession raw(shell("stty -echo -icanon; exec sleep 30"));
  EXPECT_TRUE(raw.waitForRawMode());
}

TEST(Harness, EnvironmentIsExactlyTheFixedEntriesAndTheCallers) {
  SessionOptions options;
  // Run directly because a shell may add variables of its own, such as PWD. The expected order
  // shows that a replaced LANG keeps its place while a new name goes to the end.
  options.program = "/usr/bin/env";
  options.environment = {"LANG=hu_HU.UTF-8", "EXTRA=1"};
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(),
            "LANG=hu_HU.UTF-8\nPATH=/usr/bin:/bin\nTERM=xterm-256color\nEXTRA=1\n");
}

TEST(Harness, RunsInTheWorkingDirectoryWithTheArguments) {
  ScratchDirectory directory;
  directory.write("input.txt", "content");
  SessionOptions options;
  options.program = "/bin/cat";
  // The relative name resolves only in the working directory, and "-" makes cat go on with
  // standard input, so the output joins both in order.
  options.arguments = {"input.txt", "-"};
  options.workingDirectory = directory.path();
  options.withTerminal = false;
  options.standardInput = "+stdin";
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), "content+stdin");
  EXPECT_EQ(session.exitCode(), 0);
}

TEST(Harness, WithoutATerminalThereIsNoControllingTerminal) {
  // Opening /dev/tty fails without a controlling terminal. The attempt runs in a subshell because
  // a failed redirection on exec would end the whole script.
  SessionOptions options = shell(
      "if (exec 3</dev/tty) 2>/dev/null; then printf tty; else printf none; fi; "
      "test -t 0 || printf ' pipe:'; cat");
  options.withTerminal = false;
  // With no line discipline in between, the "\r" must arrive unchanged instead of becoming a
  // newline.
  options.standardInput = "typed\r";
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), "none pipe:typed\r");
  EXPECT_EQ(session.screenText(), "");
  EXPECT_FALSE(session.waitForRawMode(100));
  EXPECT_TRUE(session.modesRestored());
}

TEST(Harness, WithoutATerminalStandardInputEndsAfterTheGivenBytes) {
  // wc prints its count only at end of input, so a missing end would show as a timeout.
  SessionOptions options = shell("wc -c");
  options.withTerminal = false;
  options.standardInput = std::string(200000, 'x');  // more than a pipe holds at once
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.standardOutput(), "200000\n");
}

TEST(Harness, WithoutATerminalAProgramThatIgnoresItsInputDoesNotHurtTheTest) {
  SessionOptions options = shell("exit 3");
  options.withTerminal = false;
  // More than the pipe holds, so bytes remain unsent when the program exits. Writing to a pipe
  // without a reader raises SIGPIPE, which by default would kill the test process itself.
  options.standardInput = std::string(200000, 'x');
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 3);
}

TEST(ScratchDirectory, WritesReadsAndRemovesEverything) {
  std::string path;
  {
    ScratchDirectory directory;
    path = directory.path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(directory.file("a.txt"), path + "/a.txt");
    EXPECT_FALSE(directory.exists("a.txt"));
    EXPECT_EQ(directory.read("a.txt"), "");
    // The explicit length of 6 is needed because the bytes include a NUL, where a plain C string
    // would stop.
    std::string bytes("x\r\n\x1a\0y", 6);
    directory.write("a.txt", bytes);
    EXPECT_TRUE(directory.exists("a.txt"));
    EXPECT_EQ(directory.read("a.txt"), bytes);
    // Shorter than the previous content, so leftover bytes would show if the write did not replace
    // the whole file.
    directory.write("a.txt", "short");
    EXPECT_EQ(directory.read("a.txt"), "short");

    // An ordinary user can neither list nor empty a directory with mode 0, so removal must first
    // give the permissions back. Run as root, this part proves less, since root is not bound by
    // them.
    ASSERT_EQ(::mkdir(directory.file("locked").c_str(), 0700), 0);
    directory.write("locked/inner", "x");
    ASSERT_EQ(::chmod(directory.file("locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod(directory.file("a.txt").c_str(), 0444), 0);
  }
  struct stat info {};
  EXPECT_NE(::stat(path.c_str(), &info), 0);
}

TEST(ScratchDirectory, EachIsFresh) {
  ScratchDirectory a, b;
  EXPECT_NE(a.path(), b.path());
}

}  // namespace
