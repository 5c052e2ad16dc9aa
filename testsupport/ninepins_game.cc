/*
 * Builds the round files of a game, lets the program's own readers load them, and checks the
 * screen that the program's steps leave. The tables are the program's globals and the screen is
 * the fake host's, so startScreen comes before loadGame, and both before any check of the screen.
 */
#include "testsupport/ninepins_game.h"

#include "run/run.h"
#include "ninepins/round_files.h"
#include "testsupport/scratch_directory.h"

namespace ninepins_game {

std::string roundFile(const Names& names, const std::array<int, PlayerCount>& results) {
  std::string bytes;
  // Player Anna with result 7 gives "Anna", CR LF, "7", CR LF.
  for (int player = 0; player < PlayerCount; ++player)
    bytes += std::string(names[player]) + "\r\n" + std::to_string(results[player]) + "\r\n";
  return bytes;
}

void startScreen(int columns) {
  startRun(columns, 25);
}

void loadGame(const Names& names, const Results& results) {
  playerNames = {};
  roundResults = {};
  pinTotals = {};
  InScratchDirectory scratch;
  for (int round = 1; round <= RoundCount; ++round)
    scratch.directory().write("eredm" + std::to_string(round) + ".txt",
                              roundFile(names, results[round - 1]));
  const RunEnd end = endOf([] {
    readFirstRound();
    readLaterRounds();
  });
  // A failed assertion returns from loadGame only; the calling test goes on.
  ASSERT_FALSE(end.ended) << "the round files of the game stopped the run with " << end.status;
}

std::vector<std::string> screenRows(int count) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) rows.push_back(screenRow(row));
  return rows;
}

void expectScreenLines(std::vector<std::string> lines) {
  const int count = static_cast<int>(lines.size());
  // The added empty row proves that nothing follows: for two lines, rows 0 to 2 are compared and
  // the cursor must stand in row 2.
  lines.emplace_back();
  EXPECT_EQ(screenRows(count + 1), lines);
  EXPECT_EQ(fake_host::screen().cursorRow(), count);
  EXPECT_EQ(fake_host::screen().cursorColumn(), 0);
}

std::vector<std::string> withHeading(const char* heading, const std::vector<std::string>& lines) {
  std::vector<std::string> all = {heading};
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

std::string_view unitOf(const RunEnd& end) {
  if (!end.reported || end.segment >= sourceUnits.size()) return {};
  return sourceUnits[end.segment];
}

}  // namespace ninepins_game
