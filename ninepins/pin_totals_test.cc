/*
 * Checks both total reports on one screen, in the order the program runs them. Each case loads a
 * result table, lets the first report fill `pinTotals`, and passes that array on to the second.
 * The stored totals are compared as well as the printed lines. A separate test hands totals
 * straight to the best-result report, to reach values that four rounds cannot add up to.
 */
#include "ninepins/pin_totals.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "testsupport/ninepins_game.h"

namespace {

using namespace ninepins_game;

constexpr const char* TotalsHeading =
    "Led\x94nt\x94tt b\xa0"
    "buk sz\xa0ma a 4 k\x94r ut\xa0n:";
constexpr const char* BestHeading = "Legjobb eredm\x82ny:";

// `totals` counts players from 0, unlike `pinTotals`, whose index 0 is unused; the test shifts by
// one when it compares them.
struct TotalsCase {
  const char* description;
  Results results;
  std::array<int, PlayerCount> totals;
  const char* bestLine;
};

void PrintTo(const TotalsCase& c, std::ostream* out) {
  *out << c.description;
}

const TotalsCase totalsCases[] = {
    {"the sample game: 10s add nothing, the tie at 27 goes to Bela",
     sampleResults,
     {18, 27, 23, 9, 27},
     "Bela  27"},
    {"all 10 and all 0 both total 0; everyone at 0 names player 1",
     {{{10, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 0, 0, 0, 0}}},
     {0, 0, 0, 0, 0},
     "Anna  0"},
    {"results from 10 to 255 add nothing, 9s everywhere make 36",
     {{{11, 9, 255, 1, 8}, {100, 9, 10, 1, 8}, {200, 9, 12, 1, 8}, {254, 9, 99, 1, 9}}},
     {0, 36, 0, 4, 33},
     "Bela  36"},
    {"players 2 and 5 share the highest: player 2",
     {{{1, 5, 2, 3, 5}, {1, 5, 2, 3, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
     {2, 10, 4, 6, 10},
     "Bela  10"},
    {"the highest last: player 5",
     {{{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
     {1, 2, 3, 4, 5},
     "Eva  5"},
};

// Inside this namespace the class hides the global array type `PinTotals`, so the plain name means
// the fixture here.
class PinTotals : public testing::TestWithParam<TotalsCase> {};

TEST_P(PinTotals, TotalsThenBestResult) {
  const TotalsCase& c = GetParam();
  loadGame(sampleNames, c.results);
  startScreen();

  reportPinTotals(pinTotals);
  reportBestResult(pinTotals);

  std::vector<std::string> expected = {TotalsHeading};
  for (int player = 1; player <= PlayerCount; ++player) {
    EXPECT_EQ(pinTotals[player], c.totals[player - 1]) << "player " << player;
    expected.emplace_back(std::string(sampleNames[player - 1]) + "  " +
                          std::to_string(c.totals[player - 1]));
  }
  expected.emplace_back(BestHeading);
  expected.emplace_back(c.bestLine);
  expectScreenLines(expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PinTotals, testing::ValuesIn(totalsCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(BestResult, ComparesTotalsUnsigned) {
  // A total above 127 must win over a lower one, as an unsigned 8-bit value.
  loadGame(sampleNames, {});
  startScreen();

  // Read as signed bytes, 200 and 150 would be -56 and -106, and Anna's 100 would win. The leading
  // 0 fills the unused index, which makes 200 Bela's total.
  reportBestResult({0, 100, 200, 150, 0, 0});

  expectScreenLines({BestHeading, "Bela  200"});
}

}  // namespace
