// The console on a real terminal, through the console driver: what its scenarios leave on the
// screen, the closing keyboard line, every way a run ends, and the run without a terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <regex>
#include <string>

#include "testing/terminal_session.h"

namespace {

// The report of the driver's failure scenario: a missing file, stopped in the driver's own
// source (segment 0000) at the line of its failure test.
const std::string MissingFileReport = "Runtime error 002 at 0000:[0-9A-F]{4}\\.";

// The default size of 20 columns by 10 rows is what the wrapping and scrolling scenarios count on.
// A test that needs other edges passes its own size.
SessionOptions driver(std::string scenario, int columns = 20, int rows = 10) {
  SessionOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {std::move(scenario)};
  options.columns = columns;
  options.rows = rows;
  return options;
}

// The driver started by a shell that first runs `before`, for what a program finds on its
// terminal or how its standard output is set up.
SessionOptions driverAfter(const std::string& before, const std::string& scenario) {
  // Just the size of 40 by 10 is kept from this call; program and arguments are replaced below.
  SessionOptions options = driver("", 40, 10);
  options.program = "/bin/sh";
  // The exec puts the driver in the shell's place, so the exit code seen is the driver's own and a
  // redirection made in `before` stays in force for it. Both strings go into the command unquoted,
  // as shell text.
  options.arguments = {"-c", before + "; exec " CONSOLE_DRIVER " " + scenario};
  return options;
}

// Keeps reading the terminal until `holds` is true; false after `timeoutMs`.
bool eventually(TerminalSession& session, const std::function<bool()>& holds,
                int timeoutMs = 3000) {
  // A steady clock keeps the time limit right even if the system time is changed during the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!holds()) {
    // The condition is tried once more before giving up, because it may have come true between the
    // loop's test and the deadline or the program's end.
    if (std::chrono::steady_clock::now() >= deadline || session.exited()) return holds();
    session.settle(20);
  }
  return true;
}

// Waits for a position counted from 0, with row and column right at the same moment. Typed keys
// are echoed some time after type() returns, so tests use this to wait for the echo before they
// look at the screen or send the next key.
bool cursorAt(TerminalSession& session, int row, int column, int timeoutMs = 3000) {
  return eventually(
      session, [&] { return session.cursorRow() == row && session.cursorColumn() == column; },
      timeoutMs);
}

// The driver at its closing line, the screen as the scenario left it.
void startAtClosingLine(TerminalSession& session) {
  // Raw mode begins at the start of a run, before the closing line is reached, so the pause after
  // it lets the scenario's text arrive. A failed ASSERT leaves just this helper; the calling test
  // goes on.
  ASSERT_TRUE(session.waitForRawMode()) << session.screenText();
  session.settle(50);
}

// The ordinary end of a run: Enter arrives as a carriage return, and the driver must leave with 0,
// the terminal modes put back and nothing on standard output, since the screen text went to the
// terminal. The session's screen can still be read afterwards.
void endWithEnter(TerminalSession& session) {
  session.type("\r");
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_TRUE(session.modesRestored());
  EXPECT_EQ(session.standardOutput(), "");
}

// What a scenario leaves at the closing line. Rows and columns count from 0. The expected text has
// no trailing blanks and no empty rows at its end: the prompt "> " is written ">" with the cursor
// at column 2.
struct ScreenCase {
  const char* scenario;
  int columns;
  int rows;
  const char* screen;
  int cursorRow;
  int cursorColumn;
  int bells;

  // GoogleTest finds this by argument lookup and names the scenario in its messages instead of
  // dumping the struct's bytes.
  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.scenario; }
};

class ScreenRules : public testing::TestWithParam<ScreenCase> {};

// Compares text, cursor and bell count while the driver waits, then ends the run with Enter, so a
// scenario that leaves the right screen but ends badly fails too.
TEST_P(ScreenRules, ScenarioLeavesItsTextAndCursor) {
  const ScreenCase& c = GetParam();
  TerminalSession session(driver(c.scenario, c.columns, c.rows));
  startAtClosingLine(session);
  EXPECT_EQ(session.screenText(), c.screen);
  EXPECT_EQ(session.cursorRow(), c.cursorRow);
  EXPECT_EQ(session.cursorColumn(), c.cursorColumn);
  EXPECT_EQ(session.bellCount(), c.bells);
  endWithEnter(session);
  // With the cursor on the bottom row, Enter scrolls the top row away and the text does change.
  // The scroll scenario, at row 9 of 10, is therefore left out here.
  if (c.cursorRow < c.rows - 1) {
    EXPECT_EQ(session.screenText(), c.screen);  // Enter adds only a line end
  }
}

INSTANTIATE_TEST_SUITE_P(
    Console, ScreenRules,
    testing::Values(
        ScreenCase{"wrap", 20, 10, "ABCDEFGHIJKLMNOPQRST\nUVWXYZ0123\nnext", 3, 0, 0},
        ScreenCase{"exact", 20, 10, "12345678901234567890\n\nafter", 3, 0, 0},
        ScreenCase{"linefeed", 20, 10, "ab\n  cd", 2, 0, 0},
        ScreenCase{"backspace", 20, 10, "abX\nZ", 2, 0, 0},
        ScreenCase{"bell", 20, 10, "ab", 1, 0, 1},
        ScreenCase{"scroll", 20, 10,
                   "line 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\nline 11\nline 12", 9,
                   0, 0},
        ScreenCase{"codepage", 20, 10,
                   "\xC5\x91\xC3\xA9\xC3\xA1|\xE2\x98\xBA\xE2\x97\x8B\xE2\x8C\x82|", 1, 0, 0},
        ScreenCase{
            "long", 80, 25,
            "0123456789abcdefghijklmnopqrst0123456789abcdefghijklmnopqrst0123456789abcdefghij"
            "\n"
            "klmnopqrst0123456789abcdefghijklmnopqrst0123456789abcdefghijklmnopqrst0123456789"
            "\n"
            "abcdefghijklmnopqrst0123456789abcdefghijklmnopqrst0123456789abcdefghijklmnopqrst"
            "\n"
            "0123456789abcdefghijklmnopqrst0123456789abcdefghijklmnopqrst",
            4, 0, 0},
        ScreenCase{"prompt", 20, 10, ">", 0, 2, 0}, ScreenCase{"close", 20, 10, "", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.scenario); });

// The number of cells a row's text takes: its characters, a wide one counted once.
int cellsOf(const std::string& utf8) {
  int cells = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped. The face E2 98 BA
  // counts once: E2 starts it, 98 and BA continue it.
  for (unsigned char byte : utf8)
    if ((byte & 0xC0) != 0x80) ++cells;
  return cells;
}

// The 256 bytes at 32 to a line give 8 rows of at most 34 cells, so on 40 by 10 nothing wraps or
// scrolls and the cursor ends on row 8.
TEST(Console, EveryOtherByteIsAGlyphOfOneCell) {
  TerminalSession session(driver("bytes", 40, 10));
  startAtClosingLine(session);
  EXPECT_EQ(session.cursorRow(), 8);
  EXPECT_EQ(session.cursorColumn(), 0);
  for (int r = 0; r < 8; ++r) {
    std::string row = session.row(r);
    // Row 0 lacks the four skipped bytes, all below 32: 28 glyphs and two brackets make 30, the
    // other rows 32 and two. The ASSERT also keeps front() and back() below from being called on
    // an empty row.
    ASSERT_EQ(cellsOf(row), r == 0 ? 30 : 34) << "row " << r << ": " << row;
    EXPECT_EQ(row.front(), '[') << row;
    EXPECT_EQ(row.back(), ']') << row;
  }
  // The length counts bytes, not cells: the bracket, the blank and the three bytes of the face
  // make 5.
  EXPECT_EQ(session.row(0).substr(0, 5), "[ \xE2\x98\xBA");           // 0 blank, 1 the face
  EXPECT_NE(session.row(0).find("\xE2\x86\x90"), std::string::npos);  // 27 an arrow, no escape
  EXPECT_EQ(session.bellCount(), 0);
  endWithEnter(session);
}

TEST(Console, InterruptDuringOutputEndsAfterTheShownText) {
  TerminalSession session(driver("many", 40, 10));
  // Waits for the first output rather than the closing line, so that the signal arrives while the
  // 3000 lines are still being written.
  ASSERT_TRUE(session.waitForText("line"));
  session.sendSignal(SIGINT);
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 255);
  // How many lines were shown differs from run to run, so rows are found from the cursor: "^C"
  // ends with a line end, which puts it one row above the cursor and the last numbered line two
  // above.
  EXPECT_EQ(session.row(session.cursorRow() - 1), "^C") << session.screenText();
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_TRUE(std::regex_match(session.row(session.cursorRow() - 2), std::regex("line [0-9]+")))
      << session.screenText();
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_TRUE(session.modesRestored());
}

TEST(Console, StartClearsWhatWasOnTheScreen) {
  // The shell leaves text on rows 0 and 3 and the cursor behind "more". The prompt on row 0 with
  // nothing else on the screen shows that the start both clears and moves the cursor home.
  TerminalSession session(driverAfter("printf 'old text\\n\\n\\nmore' >/dev/tty", "prompt"));
  startAtClosingLine(session);
  EXPECT_EQ(session.screenText(), ">");
  EXPECT_EQ(session.cursorRow(), 0);
  EXPECT_EQ(session.cursorColumn(), 2);
  endWithEnter(session);
}

TEST(Console, TakesTheTerminalOutOfLineModeForTheRun) {
  TerminalSession session(driver("close"));
  startAtClosingLine(session);
  // The modes must be read while the driver waits, because its end puts the old ones back.
  termios modes = session.modesNow();
  // Without ICANON keys arrive before Enter is pressed, without ECHO the program alone decides
  // what a key shows, and without IEXTEN keys such as Ctrl-V reach it as plain bytes.
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  // With IXON on, the terminal would take Ctrl-S as a request to stop output, and the CtrlS case
  // of the closing line could not work.
  EXPECT_EQ(modes.c_iflag & IXON, 0u);
  // Output processing could add a carriage return to each line feed; the "linefeed" scenario needs
  // the column kept.
  EXPECT_EQ(modes.c_oflag & OPOST, 0u);
  EXPECT_NE(modes.c_lflag & ISIG, 0u);  // the interrupt key still interrupts
  endWithEnter(session);
}

// Keys typed at the closing line after the prompt "> " (at column 2) and what the line shows.
struct KeyCase {
  const char* name;
  const char* keys;
  // The whole row with the prompt, trailing blanks left off, so an emptied line reads ">" while
  // the cursor stands at 2.
  const char* row;
  // Counts cells, not bytes, and includes the prompt's two: "abc" gives 5, two accented letters of
  // two bytes each give 4.
  int cursorColumn;

  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class ClosingLine : public testing::TestWithParam<KeyCase> {};

TEST_P(ClosingLine, EditsAndEchoesTheTypedLine) {
  const KeyCase& c = GetParam();
  TerminalSession session(driver("prompt", 40, 5));
  startAtClosingLine(session);
  session.type(c.keys);
  // This wait can succeed too early: for "abc" and a backspace the cursor passes column 4 after
  // "ab" already, and for a backspace on the empty line it stands at 2 from the start. The pause
  // and the second check of the column below settle the final state.
  EXPECT_TRUE(cursorAt(session, 0, c.cursorColumn))
      << "cursor at " << session.cursorRow() << "," << session.cursorColumn();
  session.settle(100);  // a lone Esc is told from a sequence by a pause
  EXPECT_EQ(session.row(0), c.row);
  EXPECT_EQ(session.cursorColumn(), c.cursorColumn);
  EXPECT_FALSE(session.exited());
  endWithEnter(session);
  EXPECT_EQ(session.row(0), c.row);
  EXPECT_EQ(session.cursorRow(), 1);
  EXPECT_EQ(session.cursorColumn(), 0);
}

// Deleted characters can be brought back: "abc" with two backspaces leaves "a", and Ctrl-D returns
// the "b". An escape sequence must be swallowed whole; taken as a lone Esc it would clear the line
// and leave its remaining bytes as text. The literal before the last "b" of the control keys is
// split because a hex escape would otherwise take that "b" as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Console, ClosingLine,
    testing::Values(KeyCase{"Letters", "abc", "> abc", 5},
                    KeyCase{"BackspaceKey", "abc\x7f", "> ab", 4},
                    KeyCase{"CtrlH", "abc\x08", "> ab", 4}, KeyCase{"CtrlS", "abc\x13", "> ab", 4},
                    KeyCase{"BackspaceOnEmptyLine", "\x7f\x7f", ">", 2},
                    KeyCase{"BackspaceThenType", "abc\x7f\x7fxy", "> axy", 5},
                    KeyCase{"Esc", "abc\x1b", ">", 2}, KeyCase{"CtrlA", "abc\x01", ">", 2},
                    KeyCase{"CtrlDBringsBackOne", "abc\x7f\x7f\x04", "> ab", 4},
                    KeyCase{"CtrlFBringsBackAll", "abc\x01\x06", "> abc", 5},
                    KeyCase{"ArrowIgnoredWhole", "ab\x1b[Dc", "> abc", 5},
                    KeyCase{"ApplicationArrowIgnoredWhole", "ab\x1bOAc", "> abc", 5},
                    KeyCase{"FunctionKeyIgnoredWhole", "a\x1b[15~b", "> ab", 4},
                    KeyCase{"TypedLetterOfTheCodePage", "\xC5\x91\xC3\xA9", "> \xC5\x91\xC3\xA9",
                            4},
                    KeyCase{"CtrlZIgnored", "a\x1a", "> a", 3},
                    KeyCase{"OtherControlKeysIgnored",
                            "a\x02\x05\x0b\x0c\x0f\x10\x15\x16\x17"
                            "b",
                            "> ab", 4},
                    KeyCase{"TabIgnored", "a\tb", "> ab", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal that strips the eighth bit of every key (ISTRIP, as some serial lines are set up):
// the run takes all eight bits all the same, and gives the setting back at the end.
TEST(Console, KeysKeepTheirEighthBitOnATerminalThatStripsIt) {
  SessionOptions options = driver("prompt", 40, 5);
  // Set on the terminal itself, so the driver finds it there and has to put it back.
  options.extraInputModes = ISTRIP;
  TerminalSession session(options);
  startAtClosingLine(session);
  EXPECT_EQ(session.modesNow().c_iflag & ISTRIP, 0u);
  // Both bytes, C5 and 91, have the eighth bit set. Stripped, they would arrive as 45 and 11, the
  // letter E and a control key.
  session.type("\xC5\x91");  // o with double acute
  EXPECT_TRUE(cursorAt(session, 0, 3));
  EXPECT_EQ(session.row(0), "> \xC5\x91");
  endWithEnter(session);
  // Makes sure the setting was there at the start; without that, the restored modes would prove
  // nothing about it.
  EXPECT_NE(session.modesAtStart().c_iflag & ISTRIP, 0u);
  EXPECT_TRUE(session.modesRestored());
}

TEST(Console, ClosingLineKeepsAtMost126Characters) {
  // At 132 columns the 126 characters fit on one row, so the cursor column is also the length of
  // the line.
  TerminalSession session(driver("close", 132, 5));
  startAtClosingLine(session);
  session.type(std::string(130, 'x'));
  EXPECT_TRUE(cursorAt(session, 0, 126));
  // Gives the four surplus keys time to show up, should any of them be taken.
  session.settle(100);
  EXPECT_EQ(session.row(0), std::string(126, 'x'));
  session.type("\x7fy");
  // Waits for the text, not the cursor: after the backspace and the "y" the line is 126 long again
  // and the cursor is back where it was.
  EXPECT_TRUE(eventually(session, [&] { return session.row(0) == std::string(125, 'x') + "y"; }));
  endWithEnter(session);
}

TEST(Console, ClosingLineWrapsAtTheLastColumn) {
  TerminalSession session(driver("close", 20, 5));
  startAtClosingLine(session);
  // These are 21 letters for 20 columns: "t" takes the last cell of row 0, "u" goes to row 1, and
  // Enter then moves the cursor to row 2.
  session.type("abcdefghijklmnopqrstu");
  EXPECT_TRUE(cursorAt(session, 1, 1));
  EXPECT_EQ(session.row(0), "abcdefghijklmnopqrst");
  EXPECT_EQ(session.row(1), "u");
  endWithEnter(session);
  EXPECT_EQ(session.cursorRow(), 2);
}

TEST(Console, EnterOnTheBottomRowScrolls) {
  TerminalSession session(driver("scroll", 20, 10));
  startAtClosingLine(session);
  session.type("ok");
  EXPECT_TRUE(cursorAt(session, 9, 2));
  endWithEnter(session);
  EXPECT_EQ(session.row(0), "line 5");
  EXPECT_EQ(session.row(8), "ok");
  EXPECT_EQ(session.cursorRow(), 9);
}

TEST(Console, InterruptKeyAtTheClosingLineEndsWithoutAReport) {
  TerminalSession session(driver("prompt", 20, 5));
  startAtClosingLine(session);
  session.type("ab");
  // The letters must be echoed before the interrupt key is sent, because a terminal normally drops
  // unread input when that key arrives.
  ASSERT_TRUE(cursorAt(session, 0, 4));
  // ISIG is left on, so the terminal turns this byte into SIGINT. As ECHO is off, the "^C" after
  // the typed text is written by the program.
  session.type("\x03");
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.row(0), "> ab^C");
  EXPECT_EQ(session.cursorRow(), 1);
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_TRUE(session.modesRestored());
}

TEST(Console, FailureReportGoesToStandardOutputNotTheScreen) {
  TerminalSession session(driver("failure", 40, 5));
  // There is no closing line to wait for: the scenario stops at its failure test, and the exit
  // code is the number of the error, 2.
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 2);
  EXPECT_EQ(session.screenText(), "before");
  EXPECT_TRUE(std::regex_match(session.standardOutput(), std::regex(MissingFileReport + "\r\n")))
      << session.standardOutput();
  EXPECT_EQ(session.standardError(), "");
  EXPECT_TRUE(session.modesRestored());
}

TEST(Console, FailureReportOnTheScreenStartsAtTheCursor) {
  // The redirection makes the terminal the driver's standard output, so the report lands among the
  // screen text. It has to begin on row 1, under "before", and its own line end takes the cursor
  // to row 2.
  TerminalSession session(driverAfter("exec >/dev/tty", "failure"));
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 2);
  EXPECT_EQ(session.row(0), "before");
  EXPECT_TRUE(std::regex_match(session.row(1), std::regex(MissingFileReport)))
      << session.screenText();
  EXPECT_EQ(session.cursorRow(), 2);
  EXPECT_EQ(session.cursorColumn(), 0);
  EXPECT_TRUE(session.modesRestored());
}

// A fault in the program's own code: the terminal is given back and the run is no success.
struct FaultCase {
  const char* name;
  const char* scenario;
  const char* shown;
  friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class FaultInTheProgram : public testing::TestWithParam<FaultCase> {};

// The text shown before the fault must be on the screen with nothing after it.
TEST_P(FaultInTheProgram, GivesTheTerminalBackAndIsNoSuccess) {
  const FaultCase& c = GetParam();
  TerminalSession session(driver(c.scenario, 40, 5));
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.screenText(), c.shown);
  // A run killed by a signal has the exit code -1 here, so this holds for an exit with an error
  // code as well as for a death by signal.
  EXPECT_NE(session.exitCode(), 0);
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(Console, FaultInTheProgram,
                         testing::Values(FaultCase{"Crash", "crash", "crash"},
                                         FaultCase{"StackOverflow", "overflow", "deep"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stack overflow is reported as 202 at FFFF:FFFF, the place of no statement, under the usual
// stack limit and under a small one; any other fault dies by its signal, without a report.
struct OverflowCase {
  const char* name;
  const char* scenario;
  rlim_t stackLimit;  // 0: as the tests run
  int exitCode;       // -1: killed by `signal`
  int signal;
  const char* report;
  friend void PrintTo(const OverflowCase& c, std::ostream* out) { *out << c.name; }
};

class FaultEnding : public testing::TestWithParam<OverflowCase> {};

TEST_P(FaultEnding, OverflowReports202OtherFaultsDieByTheirSignal) {
  const OverflowCase& c = GetParam();
  SessionOptions options = driver(c.scenario, 40, 5);
  // Keeps the runs that die by a signal from leaving core files behind.
  options.limits = {{RLIMIT_CORE, 0}};
  // A limit of 0 in the table leaves the inherited one alone. Under 256 KiB, with at least 1 KiB
  // to a level, the recursion gets fewer than 256 levels deep.
  if (c.stackLimit != 0) options.limits.push_back({RLIMIT_STACK, c.stackLimit});
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), c.exitCode);
  // Separates the two endings: an overflow must leave by a regular exit, signal 0 and code 202,
  // while another fault must show its signal and the code -1.
  EXPECT_EQ(session.termSignal(), c.signal);
  EXPECT_EQ(session.standardOutput(), c.report);
  EXPECT_TRUE(session.modesRestored());
}

// The raised signal and the null write end in SIGSEGV, the signal a stack overflow commonly causes
// too, so these rows together show that the report depends on more than the signal's number.
INSTANTIATE_TEST_SUITE_P(Console, FaultEnding,
                         testing::Values(OverflowCase{"StackOverflow", "overflow", 0, 202, 0,
                                                      "Runtime error 202 at FFFF:FFFF.\r\n"},
                                         OverflowCase{"StackOverflowOnASmallStack", "overflow",
                                                      256 * 1024, 202, 0,
                                                      "Runtime error 202 at FFFF:FFFF.\r\n"},
                                         OverflowCase{"RaisedFault", "crash", 0, -1, SIGSEGV, ""},
                                         OverflowCase{"NullPointer", "null", 0, -1, SIGSEGV, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Signals that reach the program at the closing line end it with 255, the terminal as it was.
struct SignalCase {
  const char* name;
  int signal;

  friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
};

class SignalAtClosingLine : public testing::TestWithParam<SignalCase> {};

// The signal is sent straight to the program, not typed as a key. A termination signal of 0 means
// that the program caught it and left by a regular exit.
TEST_P(SignalAtClosingLine, EndsWith255AndRestoresTheTerminal) {
  TerminalSession session(driver("prompt", 20, 5));
  startAtClosingLine(session);
  session.sendSignal(GetParam().signal);
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.termSignal(), 0);
  EXPECT_EQ(session.standardOutput(), "");
  EXPECT_TRUE(session.modesRestored());
}

INSTANTIATE_TEST_SUITE_P(Console, SignalAtClosingLine,
                         testing::Values(SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}, SignalCase{"Quit", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Console, QuitKeyAtTheClosingLineEndsWith255) {
  TerminalSession session(driver("prompt", 20, 5));
  startAtClosingLine(session);
  // The quit key, Ctrl-\, which the terminal turns into SIGQUIT because ISIG stays on. This covers
  // the way through the keyboard, where the table above sends the signal directly.
  session.type("\x1c");
  ASSERT_TRUE(session.waitForExit()) << session.screenText();
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_TRUE(session.modesRestored());
}

TEST(Console, TerminalHangingUpEndsTheRun) {
  TerminalSession session(driver("prompt", 20, 5));
  startAtClosingLine(session);
  // With the terminal gone there are no modes or screen left to compare, so just the way the run
  // ended is checked.
  session.closeTerminal();
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.termSignal(), 0);
}

// Without a terminal the screen goes to standard output as UTF-8 lines and the closing line is
// read from standard input, not echoed.
struct NoTerminalCase {
  const char* name;
  const char* scenario;
  const char* input;
  const char* output;
  // Rows that leave this out get an input that ends after its text, so the end of input can finish
  // the wait as well as a line feed can.
  bool inputStaysOpen = false;  // the input has no end while the program runs

  friend void PrintTo(const NoTerminalCase& c, std::ostream* out) { *out << c.name; }
};

class WithoutTerminal : public testing::TestWithParam<NoTerminalCase> {};

// No terminal is attached, so the emulated screen must stay empty and the whole text must come
// through standard output, with nothing on standard error.
TEST_P(WithoutTerminal, ScreenGoesToStandardOutput) {
  const NoTerminalCase& c = GetParam();
  SessionOptions options = driver(c.scenario);
  options.withTerminal = false;
  options.standardInput = c.input;
  options.standardInputStaysOpen = c.inputStaysOpen;
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit()) << session.standardOutput();
  EXPECT_EQ(session.exitCode(), 0);
  EXPECT_EQ(session.standardOutput(), c.output);
  EXPECT_EQ(session.standardError(), "");
  EXPECT_EQ(session.screenText(), "");
}

// The 30 characters of "wrap" stay on one line, since no width applies here. Where the input stays
// open, its line feed alone can end the wait, which shows that the run does not depend on the end
// of input. An input that ends inside a line ends the run too. Tab and the bytes 1 and 127 become
// glyphs, while a backspace goes out as it is.
INSTANTIATE_TEST_SUITE_P(
    Console, WithoutTerminal,
    testing::Values(
        NoTerminalCase{"EnterEndsTheRun", "wrap", "\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\nnext\n"},
        NoTerminalCase{"EnterEndsTheRunWhileTheInputStaysOpen", "wrap", "\n",
                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\nnext\n", true},
        NoTerminalCase{"ACarriageReturnDoesNotEndTheWait", "wrap", "typed\rmore\n",
                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\nnext\n", true},
        NoTerminalCase{"EndOfInputEndsTheRun", "wrap", "",
                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\nnext\n"},
        NoTerminalCase{"EndOfInputInsideTheLine", "close", "abc", ""},
        NoTerminalCase{"TextIsUtf8", "codepage", "\n",
                       "\xC5\x91\xC3\xA9\xC3\xA1|\xE2\x98\xBA\xE2\x97\x8B\xE2\x8C\x82|\n"},
        NoTerminalCase{"ControlBytesPassThrough", "backspace", "\n", "abc\bX\n\bZ\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the carriage return case above: with the input open and no line feed in it,
// nothing may end the wait, so the run must still be alive after the pause.
TEST(Console, WithoutTerminalACarriageReturnKeepsTheRunWaiting) {
  SessionOptions options = driver("wrap");
  options.withTerminal = false;
  options.standardInput = "typed\r";
  options.standardInputStaysOpen = true;
  TerminalSession session(options);
  session.settle(300);
  EXPECT_FALSE(session.exited()) << session.standardOutput();
}

// The line is there when the wait begins, and the break came before it: the break wins.
TEST(Console, WithoutTerminalABreakBeforeTheLineComesFirst) {
  // The scenario blocks SIGINT and raises it, so when the wait begins the signal is pending and
  // the typed line is ready. Code 255 and the "^C" show that the break was taken; the line would
  // have given 0.
  SessionOptions options = driver("held");
  options.withTerminal = false;
  options.standardInput = "typed\n";
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 255);
  EXPECT_EQ(session.standardOutput(), "held\n^C\n");
}

// Screen text and report share one stream here, so the text has to be written out before the
// report. They keep their own line ends: a line feed after "before", a carriage return and line
// feed after the report.
TEST(Console, WithoutTerminalTheReportFollowsTheScreenText) {
  SessionOptions options = driver("failure");
  options.withTerminal = false;
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.exitCode(), 2);
  EXPECT_TRUE(std::regex_match(session.standardOutput(),
                               std::regex("before\n" + MissingFileReport + "\r\n")))
      << session.standardOutput();
}

}  // namespace
