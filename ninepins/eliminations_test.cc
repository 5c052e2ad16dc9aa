/*
 * Runs the elimination report on whole four-round games and compares the screen with the expected
 * rows. Each case travels as a test parameter: its results go into the shared score table, the
 * report reads them from there, and the heading is put before the case's own lines. The games are
 * chosen so that a wrong takeover of a 10, a wrong step between rounds or a wrong order changes
 * those lines.
 */
#include "ninepins/eliminations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/ninepins_game.h"

namespace {

using namespace ninepins_game;

constexpr const char* Heading = "Kiesett versenyz\x94k:";

struct EliminationCase {
  const char* description;
  Results results;
  std::vector<std::string> lines;  // after the heading
};

// GoogleTest finds this by argument-dependent lookup and shows the description instead of the raw
// bytes.
void PrintTo(const EliminationCase& c, std::ostream* out) {
  *out << c.description;
}

// In the game starting 4 4 4 3 10, the 10 counts as 3, so player 1's 5 in round 2 is no fault;
// measured against 10 it would be, and his 4 after 5 in round 3 would eliminate him.
const EliminationCase eliminationCases[] = {
    {"the sample game",
     sampleResults,
     {"Anna kiesett a 3. k\x94rben", "Cili kiesett a 4. k\x94rben"}},
    {"every result 4: nobody",
     {{{4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}}},
     {}},
    {"one fault point each at most: the heading alone",
     {{{5, 4, 4, 4, 4}, {4, 4, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}}},
     {}},
    {"9 8 7 6 5 in every round: printed once each, by player, in round 2",
     {{{9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}}},
     {"Bela kiesett a 2. k\x94rben", "Cili kiesett a 2. k\x94rben", "Dani kiesett a 2. k\x94rben",
      "Eva kiesett a 2. k\x94rben"}},
    {"lines by round first: Eva in round 2 before Bela in round 4",
     {{{5, 5, 5, 5, 4}, {4, 4, 4, 4, 3}, {3, 2, 2, 2, 2}, {2, 1, 1, 1, 1}}},
     {"Eva kiesett a 2. k\x94rben", "Bela kiesett a 4. k\x94rben"}},
    {"of two 10s in a row the second counts as 10, so the 7 after it is a fault",
     {{{5, 10, 10, 7, 7}, {7, 7, 7, 6, 6}, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}}},
     {"Dani kiesett a 2. k\x94rben"}},
    {"player 1's 10 in round 2 counts as player 5's stored 10 of round 1",
     {{{4, 4, 4, 4, 10}, {10, 9, 9, 9, 9}, {9, 8, 8, 8, 8}, {8, 8, 8, 8, 8}}},
     {"Bela kiesett a 3. k\x94rben"}},
    {"player 1 of round 2 is compared with player 5's chain value of round 1, not his 10",
     {{{4, 4, 4, 3, 10}, {5, 5, 5, 5, 5}, {4, 4, 4, 4, 4}, {4, 4, 4, 2, 2}}},
     {"Dani kiesett a 4. k\x94rben"}},
    {"unsigned comparison: 100 after 200 is lower",
     {{{200, 100, 100, 100, 100},
       {100, 50, 50, 50, 50},
       {50, 50, 50, 50, 50},
       {50, 50, 50, 50, 50}}},
     {"Bela kiesett a 2. k\x94rben"}},
};

class Eliminations : public testing::TestWithParam<EliminationCase> {};

TEST_P(Eliminations, HeadingThenOneLinePerSecondFaultPoint) {
  loadGame(sampleNames, GetParam().results);
  startScreen();

  reportEliminations();

  expectScreenLines(withHeading(Heading, GetParam().lines));
}

// Cases are named by index because test names may not hold the descriptions' blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Eliminations, testing::ValuesIn(eliminationCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
