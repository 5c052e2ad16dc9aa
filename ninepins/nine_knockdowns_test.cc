/*
 * Checks the nine-knockdowns report against the whole expected screen. Each case loads a result
 * table under the sample names, starts a fresh screen, runs the report and compares the heading
 * and five player lines. Only the results vary, so a case needs no files and no round reader.
 */
#include "ninepins/nine_knockdowns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/ninepins_game.h"

namespace {

using namespace ninepins_game;

constexpr const char* Heading =
    "Kilenc b\xa0"
    "bus d\x94nt\x82sek:";

struct NinesCase {
  const char* description;
  Results results;
  std::vector<std::string> playerLines;  // one per player
};

// GoogleTest finds this overload by its name and signature and uses it to show a failing parameter
// as its description.
void PrintTo(const NinesCase& c, std::ostream* out) {
  *out << c.description;
}

const NinesCase ninesCases[] = {
    {"the sample game",
     sampleResults,
     {"", "Bela  3. k\x94r", "Cili  1. k\x94r,  2. k\x94r", "", "Eva  1. k\x94r,  4. k\x94r"}},
    {"no 9 anywhere: five empty lines", {}, {"", "", "", "", ""}},
    {"9 in all four rounds",
     {{{9, 0, 0, 0, 0}, {9, 0, 0, 0, 0}, {9, 0, 0, 0, 0}, {9, 0, 0, 0, 0}}},
     {"Anna  1. k\x94r,  2. k\x94r,  3. k\x94r,  4. k\x94r", "", "", "", ""}},
    {"9 only in round 4: no separator",
     {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 9}}},
     {"", "", "", "", "Eva  4. k\x94r"}},
    {"only 9 counts: not 10, 19 or 8",
     {{{10, 19, 8, 9, 0}, {10, 19, 8, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
     {"", "", "", "Dani  1. k\x94r", ""}},
};

class NineKnockdowns : public testing::TestWithParam<NinesCase> {};

TEST_P(NineKnockdowns, HeadingThenOneLinePerPlayer) {
  loadGame(sampleNames, GetParam().results);
  startScreen();

  reportNineKnockdowns();

  expectScreenLines(withHeading(Heading, GetParam().playerLines));
}

// Test names take only letters, digits and underscores, so the index names a case; the
// descriptions hold blanks and colons.
INSTANTIATE_TEST_SUITE_P(Cases, NineKnockdowns, testing::ValuesIn(ninesCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
