/*
 * Runs the console on a fake host and checks what its terminal or standard output ends up showing.
 * Text enters through showBytes; finishStatement flushes it and only then looks for a pending
 * break, so the tests end a statement before they compare rows. The console keeps its state in
 * file-level variables shared by the tests, so each test begins with startRun.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "console/console_device.h"
#include "testsupport/program_run.h"
#include "text/textfile.h"

namespace {

void show(const std::string& bytes) {
  console::showBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// An empty text marks nothing as shown, so finishStatement then returns before its flush and its
// break check.
void statement(const std::string& bytes) {
  show(bytes);
  console::finishStatement();
}

const TerminalScreen& terminal() {
  return fake_host::screen();
}

TEST(Console, ShowsScreenOutputByTheScreenRules) {
  startRun(5, 3);
  EXPECT_EQ(screen.state, FileState::Writing);
  EXPECT_EQ(screen.destination, Destination::Console);
  EXPECT_TRUE(fake_host::inProgramModes());
  // The fifth character fills the row of five and the cursor is already on row 1, so this line end
  // moves on to row 2.
  statement("12345\r\n");
  // The backspace steps back over the b and c replaces it: two cells, cursor at column 2, one
  // bell.
  statement("a\ab\bc");
  EXPECT_EQ(terminal().row(0), "12345");
  EXPECT_EQ(terminal().row(1), "") << "a full line and its line end leave an empty row";
  EXPECT_EQ(terminal().row(2), "ac");
  EXPECT_EQ(terminal().cursorColumn(), 2);
  EXPECT_EQ(terminal().cursorRow(), 2);
  EXPECT_EQ(terminal().bellCount(), 1);
  // A line feed alone keeps the column: "ac" moves up from row 2 to row 1 and the cursor stays at
  // column 2.
  statement("\n");
  EXPECT_EQ(terminal().row(0), "") << "a line feed on the bottom row scrolls";
  EXPECT_EQ(terminal().row(1), "ac");
  EXPECT_EQ(terminal().row(2), "");
  EXPECT_EQ(terminal().cursorColumn(), 2);
  EXPECT_EQ(terminal().cursorRow(), 2);
  EXPECT_EQ(terminal().unknown(), "");
}

TEST(Console, ClearScreenBlanksAndHomes) {
  startRun();
  statement("text\r\nmore");
  // Ends its own statement, so the blanked screen is flushed without a call to finishStatement.
  clearScreen();
  EXPECT_EQ(terminal().row(0), "");
  EXPECT_EQ(terminal().row(1), "");
  EXPECT_EQ(terminal().cursorColumn(), 0);
  EXPECT_EQ(terminal().cursorRow(), 0);
}

TEST(Console, ClosingLineTakesEnterAndEchoesTheLineEnd) {
  startRun();
  statement("> ");
  // Queued before the call, since waitForEnter returns only once it has read an Enter.
  fake_host::type("ok\r");
  waitForEnter();
  EXPECT_EQ(terminal().row(0), "> ok");
  EXPECT_EQ(terminal().cursorColumn(), 0);
  EXPECT_EQ(terminal().cursorRow(), 1);
  EXPECT_EQ(fake_host::keysLeft(), 0u);
}

TEST(Console, ALoneEscIsTheEscKeyOnceItsWaitIsOver) {
  // Esc takes back the whole line; the wait for the rest of a sequence times out first.
  startRun();
  fake_host::type("abc\x1b");
  // Esc empties the line but does not end it, so the loop waits for another key and finds the
  // input at its end.
  const RunEnd end = endOf(waitForEnter);
  EXPECT_EQ(end.status, 255) << "no Enter came: the terminal hung up";
  EXPECT_EQ(terminal().row(0), "");
}

TEST(Console, ClosingLineDoesNothingWhileAFailureIsPending) {
  startRun();
  statement("> ");
  pendingFailure = failure::FileNotFound;
  fake_host::type("\r");
  waitForEnter();
  // The variable outlives the test, and waitForEnter returns at once for as long as it is set.
  pendingFailure = 0;
  EXPECT_EQ(terminal().cursorColumn(), 2);
  EXPECT_EQ(terminal().cursorRow(), 0);
  EXPECT_EQ(fake_host::keysLeft(), 1u);
}

TEST(Console, NothingIsShownAfterTheEnd) {
  startRun();
  statement("kept");
  EXPECT_TRUE(console::shutDown());
  // The second call finds the mode already off and returns true without touching the terminal.
  EXPECT_TRUE(console::shutDown());
  statement("lost");
  EXPECT_EQ(terminal().row(0), "kept");
  EXPECT_FALSE(fake_host::inProgramModes());
}

// The interrupt key sets the flag only; the run stops at the end of the next statement that
// shows something, after showing it, with "^C", the type-ahead dropped and exit code 255.
TEST(Console, BreakStopsAfterTheNextScreenOutput) {
  for (const bool withScreenOutput : {true, false}) {
    SCOPED_TRACE(withScreenOutput ? "with screen output" : "without screen output");
    startRun();
    fake_host::type("typed ahead");
    fake_host::pressInterruptKey();
    const RunEnd end = endOf([&] {
      // Nothing has been shown since the start, so this returns before it looks at the break,
      // which stays pending.
      console::finishStatement();  // a statement without screen output passes
      if (withScreenOutput) statement("shown");
    });
    EXPECT_EQ(end.ended, withScreenOutput);
    if (!withScreenOutput) continue;
    EXPECT_EQ(end.status, 255);
    // The statement is flushed before the break is looked at, so the echo follows its text on row
    // 0; the echo's line end then moves the cursor to row 1.
    EXPECT_EQ(terminal().row(0), "shown^C");
    EXPECT_EQ(terminal().cursorRow(), 1);
    EXPECT_EQ(fake_host::keysLeft(), 0u);
    EXPECT_EQ(fake_host::standardOutput(), "") << "no report";
    EXPECT_FALSE(fake_host::inProgramModes());
  }
}

TEST(Console, WithoutTerminalTheScreenIsLinesOnStandardOutput) {
  fake_host::Setup setup;
  setup.terminal = false;
  setup.standardInput = "typed\n";
  startRun(setup);
  statement("one\r\ntwo\r\n");
  waitForEnter();
  // The typed line is read up to its line feed but not echoed, and each CR LF goes out as a single
  // line feed.
  EXPECT_EQ(fake_host::standardOutput(), "one\ntwo\n");
  EXPECT_FALSE(fake_host::inProgramModes());
}

}  // namespace
