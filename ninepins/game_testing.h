#pragma once

// Test-only helpers for the in-process tests: a game put straight into the program's tables as
// the round readers leave them, the in-memory screen, and a stop caught in-process.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/console_testing.h"
#include "common/failure.h"
#include "common/failure_testing.h"
#include "ninepins/score_table.h"

namespace game_testing {

using Names = std::array<std::string_view, PlayerCount>;
// results[r - 1][k - 1]: player k's stored result in round r.
using Results = std::array<std::array<int, PlayerCount>, RoundCount>;

inline constexpr Names sampleNames = {"Anna", "Bela", "Cili", "Dani", "Eva"};
inline constexpr Results sampleResults = {{
    {7, 5, 9, 10, 9},
    {6, 8, 9, 4, 4},
    {3, 9, 1, 10, 5},
    {2, 5, 4, 5, 9},
}};

// Fills `playerNames` and `roundResults`, predecessor columns included, and clears `pinTotals`.
inline void loadGame(const Names& names, const Results& results) {
  playerNames = {};
  roundResults = {};
  pinTotals = {};
  for (int player = 1; player <= PlayerCount; ++player)
    playerNames[player] = Text(names[player - 1]);
  for (int round = 1; round <= RoundCount; ++round) {
    roundResults[round][0] = round == 1 ? 0 : roundResults[round - 1][PlayerCount];
    for (int player = 1; player <= PlayerCount; ++player)
      roundResults[round][player] = static_cast<std::uint8_t>(results[round - 1][player - 1]);
  }
}

// A fresh 80 by 25 memory screen, with no failure pending.
inline void startScreen(int columns = 80) {
  pendingFailure = 0;
  startMemoryConsoleForTesting(columns, 25);
}

// Rows 0 to count - 1 of the memory screen, trailing blanks removed.
inline std::vector<std::string> screenRows(int count) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) rows.push_back(memoryScreenRow(row));
  return rows;
}

// The screen holds `lines` from the top and nothing below them, and the cursor stands at the
// start of the row after the last: every line was ended.
inline void expectScreenLines(std::vector<std::string> lines) {
  const int count = static_cast<int>(lines.size());
  lines.emplace_back();
  EXPECT_EQ(screenRows(count + 1), lines);
  EXPECT_EQ(memoryCursorRow(), count);
  EXPECT_EQ(memoryCursorColumn(), 0);
}

// `heading` followed by `lines`.
inline std::vector<std::string> withHeading(const char* heading,
                                            const std::vector<std::string>& lines) {
  std::vector<std::string> all = {heading};
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// A stop of the run, thrown by the stop hook in place of the report and the process end.
struct Stop {
  std::uint16_t number;
  std::uint16_t segment;
  std::uint16_t offset;

  // The base name of the source file that stopped, empty when it is not a program unit.
  std::string_view unit() const {
    return segment < sourceUnits.size() ? sourceUnits[segment] : std::string_view{};
  }
};

inline std::ostream& operator<<(std::ostream& out, const Stop& stop) {
  return out << "stop with " << stop.number << " in " << stop.unit() << " line " << stop.offset;
}

inline void throwStop(std::uint16_t number, std::uint16_t segment, std::uint16_t offset) {
  throw Stop{number, segment, offset};
}

}  // namespace game_testing
