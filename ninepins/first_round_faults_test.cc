#include "ninepins/first_round_faults.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "testsupport/ninepins_game.h"

namespace {

using namespace ninepins_game;

constexpr const char* Heading = "Az els\x8b k\x94rben hibapontot kapott j\xa0t\x82kosok:";

struct FaultCase {
  const char* description;
  std::array<int, PlayerCount> firstRound;
  const char* listedLine;  // as the screen row reads, trailing blank removed
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.description;
}

const FaultCase faultCases[] = {
    {"the sample game: a 10 before a lower result lists the next player",
     {7, 5, 9, 10, 9},
     "Bela, Eva,"},
    {"all equal: nobody", {4, 4, 4, 4, 4}, ""},
    {"rising: nobody", {1, 2, 3, 4, 5}, ""},
    {"falling: everyone after player 1", {9, 8, 7, 6, 5}, "Bela, Cili, Dani, Eva,"},
    {"9 after 10 is lower, equal 9s are not", {3, 10, 9, 9, 9}, "Cili,"},
    {"player 1 with 0 is not lower than the 0 before him", {0, 1, 1, 1, 1}, ""},
    {"a 10 is listed only after a result above 10", {11, 10, 10, 12, 10}, "Bela, Eva,"},
    {"unsigned comparison: 0 after 255 is lower, 200 after 0 is not",
     {255, 0, 200, 100, 100},
     "Bela, Dani,"},
};

class FirstRoundFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(FirstRoundFaults, HeadingThenListedPlayers) {
  Results results{};
  results[0] = GetParam().firstRound;
  results[1] = {1, 1, 1, 1, 1};  // later rounds play no part
  loadGame(sampleNames, results);
  startScreen();

  reportFirstRoundFaults();

  expectScreenLines({Heading, GetParam().listedLine});
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRoundFaults, testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(FirstRoundFaultsLine, LastListedNameIsFollowedByCommaAndBlank) {
  // Four listed names of 18 bytes, each with ", ", fill an 80-column row to the last column:
  // the cursor wraps to the next row, and the line end moves it down once more.
  loadGame({"Player number one.", "Player number two.", "Player number 3...", "Player number 4...",
            "Player number 5..."},
           {{{9, 8, 7, 6, 5}}});
  startScreen(80);

  reportFirstRoundFaults();

  EXPECT_EQ(screenRow(1),
            "Player number two., Player number 3..., Player number 4..., Player number 5...,");
  EXPECT_EQ(screenRow(2), "");
  EXPECT_EQ(fake_host::screen().cursorRow(), 3);
  EXPECT_EQ(fake_host::screen().cursorColumn(), 0);
}

}  // namespace
