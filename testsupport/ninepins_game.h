#pragma once

// Test support for the nine-pin program's steps: a game put into the program's tables by the
// round readers themselves, the screen's rows, and the source file a stop names.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ninepins/score_table.h"
#include "testsupport/program_run.h"

namespace ninepins_game {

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

// The ten lines of a round file, CR LF after each.
std::string roundFile(const Names& names, const std::array<int, PlayerCount>& results);

// A fresh run on a blank screen `columns` wide and 25 rows high.
void startScreen(int columns = 80);

// Empties the program's tables, then has the round readers read the game from its four files
// (results 0 to 255) into `playerNames` and `roundResults`; `pinTotals` stays clear. The run must
// have started.
void loadGame(const Names& names, const Results& results);

// Rows 0 to count - 1 of the screen, trailing blanks removed.
std::vector<std::string> screenRows(int count);

// The screen holds `lines` from the top and nothing below them, and the cursor stands at the
// start of the row after the last: every line was ended.
void expectScreenLines(std::vector<std::string> lines);

// `heading` followed by `lines`.
std::vector<std::string> withHeading(const char* heading, const std::vector<std::string>& lines);

// The base name of the source file whose statement the stop's report names; empty when it is
// not a program unit.
std::string_view unitOf(const RunEnd& end);

}  // namespace ninepins_game
