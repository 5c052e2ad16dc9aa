/*
 * Runs the console in-process on the memory screen and reads rows, cursor and bell count back.
 * Each test starts a new memory console, which blanks the model, clears a pending break and
 * reopens `screen`, so output left by an earlier test does not show. Tests send bytes through
 * `statement`, whose finishing step is also where a break takes effect. The break case ends the
 * process, so it runs as a death test in a child.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "common/console_link.h"
#include "common/console_testing.h"
#include "common/failure.h"
#include "common/terminal.h"
#include "common/textio.h"

namespace {

void show(const std::string& bytes) {
  console::showBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void statement(const std::string& bytes) {
  show(bytes);
  console::finishStatement();
}

TEST(MemoryConsole, ShowsScreenOutputByTheScreenRules) {
  startMemoryConsoleForTesting(5, 3);
  EXPECT_EQ(screen.state, FileState::Writing);
  EXPECT_TRUE(screen.isScreen);
  statement("12345\r\n");
  // The bell moves nothing and the backspace steps back onto the b, which c overwrites: row 2
  // holds "ac" with the cursor at column 2.
  statement("a\ab\bc");
  EXPECT_EQ(memoryScreenRow(0), "12345");
  EXPECT_EQ(memoryScreenRow(1), "") << "a full line and its line end leave an empty row";
  EXPECT_EQ(memoryScreenRow(2), "ac");
  EXPECT_EQ(memoryCursorColumn(), 2);
  EXPECT_EQ(memoryCursorRow(), 2);
  EXPECT_EQ(memoryBellCount(), 1);
  statement("\n");
  EXPECT_EQ(memoryScreenRow(0), "") << "a line feed on the bottom row scrolls";
  EXPECT_EQ(memoryScreenRow(1), "ac");
  EXPECT_EQ(memoryScreenRow(2), "");
  EXPECT_EQ(memoryCursorColumn(), 2);
  EXPECT_EQ(memoryCursorRow(), 2);
}

TEST(MemoryConsole, ClearScreenBlanksAndHomes) {
  startMemoryConsoleForTesting(80, 25);
  statement("text\r\nmore");
  clearScreen();
  EXPECT_EQ(memoryScreenRow(0), "");
  EXPECT_EQ(memoryScreenRow(1), "");
  EXPECT_EQ(memoryCursorColumn(), 0);
  EXPECT_EQ(memoryCursorRow(), 0);
}

TEST(MemoryConsole, ClosingLineTakesEnterAndEchoesTheLineEnd) {
  startMemoryConsoleForTesting(80, 25);
  statement("> ");
  waitForEnter();
  EXPECT_EQ(memoryScreenRow(0), ">");
  EXPECT_EQ(memoryCursorColumn(), 0);
  EXPECT_EQ(memoryCursorRow(), 1);
}

TEST(MemoryConsole, ClosingLineDoesNothingWhileAFailureIsPending) {
  startMemoryConsoleForTesting(80, 25);
  statement("> ");
  pendingFailure = failure::FileNotFound;
  waitForEnter();
  // The failure number is global, so it must be zero again before another test calls
  // `waitForEnter`.
  pendingFailure = 0;
  EXPECT_EQ(memoryCursorColumn(), 2);
  EXPECT_EQ(memoryCursorRow(), 0);
}

TEST(MemoryConsole, NothingIsShownAfterTheEnd) {
  startMemoryConsoleForTesting(80, 25);
  statement("kept");
  console::shutDown();
  // The first call turned the mode Off, so this one returns at once.
  console::shutDown();
  statement("lost");
  EXPECT_EQ(memoryScreenRow(0), "kept");
}

// The interrupt key sets the flag only; the run stops at the end of the next statement that
// shows something, after showing it.
void breakThenStatements(bool withScreenOutput) {
  startMemoryConsoleForTesting(80, 25);
  std::signal(SIGINT, SIG_DFL);  // a runner started in the background may ignore it
  terminal::installSignalHandlers();
  // Raised after the console start, because that start clears the break flag.
  std::raise(SIGINT);
  console::finishStatement();  // a statement without screen output passes
  if (withScreenOutput) statement("shown");
  std::exit(0);
}

TEST(MemoryConsoleDeathTest, BreakStopsAfterTheNextScreenOutput) {
  EXPECT_EXIT(breakThenStatements(true), testing::ExitedWithCode(255), "");
  EXPECT_EXIT(breakThenStatements(false), testing::ExitedWithCode(0), "");
}

}  // namespace
