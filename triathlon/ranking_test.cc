/*
 * Checks the two ranking steps separately: the totals by their sums, and the sort by the order of
 * names it leaves. The sort tests set totals directly, so they do not depend on `computeTotals`.
 * Ties are pinned to the exact exchange order, so replacing the sort by a stable one would fail
 * here.
 */
#include "triathlon/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"

namespace {

// The larger sums would not fit 16 bits: 30000 + 30000 + 10000 = 70000 would wrap to 4464. Three
// times 65535 gives 196605, the largest total possible.
TEST(ComputeTotals, AddsTheThreeTimesWithoutWrapping) {
  struct Case {
    std::uint16_t swim, bike, run;
    std::int32_t total;
  };
  const Case cases[] = {
      {1500, 3900, 2700, 8100},      {0, 0, 0, 0},
      {20000, 10000, 5000, 35000},   {30000, 30000, 10000, 70000},
      {65535, 65535, 65535, 196605},
  };
  for (const Case& each : cases) {
    CompetitorTable table = tableOf({competitor("A", each.swim, each.bike, each.run)});
    computeTotals(1, table);
    EXPECT_EQ(table[1].totalSeconds, each.total)
        << each.swim << '/' << each.bike << '/' << each.run;
  }
}

TEST(ComputeTotals, TouchesOnlyTheCountedPositions) {
  // The total of -1 cannot come from a sum of unsigned times, so it shows that position 2 was left
  // alone.
  CompetitorTable table = tableOf({competitor("A", 1, 2, 3), competitor("B", 4, 5, 6, -1)});
  computeTotals(1, table);
  EXPECT_EQ(table[1].totalSeconds, 6);
  EXPECT_EQ(table[2].totalSeconds, -1);
}

struct Entry {
  const char* name;
  std::int32_t total;
};

// Sorts the first `count` entries but returns the names of all of them, so a case also sees that
// positions above the count stay put.
std::vector<std::string> rankedNames(std::initializer_list<Entry> entries, std::uint8_t count) {
  CompetitorTable table;
  std::uint8_t position = 1;
  for (const Entry& each : entries) table[position++] = competitor(each.name, 0, 0, 0, each.total);
  sortByTotal(count, table);
  std::vector<std::string> names;
  for (std::size_t ranked = 1; ranked <= entries.size(); ++ranked)
    names.emplace_back(table[ranked].name.view());
  return names;
}

TEST(SortByTotal, RanksBySmallestTotalWithTheExchangeOrderForTies) {
  struct Case {
    const char* title;
    std::initializer_list<Entry> entries;
    std::uint8_t count;
    std::vector<std::string> ranked;
  };
  // In the carried tie, A 8100 and B 8100 are not exchanged, then C 7980 changes places with A,
  // giving C, B, A. With C in second place the exchange happens at once and A lands ahead of B,
  // giving C, A, B.
  const Case cases[] = {
      {"the example", {{"A", 8100}, {"B", 7980}, {"C", 8320}}, 3, {"B", "A", "C"}},
      {"a tie carried behind its equal",
       {{"A", 8100}, {"B", 8100}, {"C", 7980}},
       3,
       {"C", "B", "A"}},
      {"a tie kept in order", {{"A", 8100}, {"C", 7980}, {"B", 8100}}, 3, {"C", "A", "B"}},
      {"three equal totals", {{"A", 500}, {"B", 500}, {"C", 500}}, 3, {"A", "B", "C"}},
      {"a total above 32767 ranks by its true value",
       {{"D", 35000}, {"A", 8100}, {"B", 7980}, {"C", 32767}},
       4,
       {"B", "A", "C", "D"}},
      {"the largest total is last", {{"X", 196605}, {"Y", 0}, {"Z", 65536}}, 3, {"Y", "Z", "X"}},
      {"already in order", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}, 4, {"A", "B", "C", "D"}},
      {"reverse order", {{"D", 4}, {"C", 3}, {"B", 2}, {"A", 1}}, 4, {"A", "B", "C", "D"}},
      {"one competitor", {{"A", 9}}, 1, {"A"}},
      {"positions above the count stay", {{"B", 2}, {"A", 1}, {"Z", 0}}, 2, {"A", "B", "Z"}},
      {"a count of 1 changes nothing", {{"B", 2}, {"A", 1}}, 1, {"B", "A"}},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(rankedNames(each.entries, each.count), each.ranked) << each.title;
  }
}

// Times and names must travel with the total; exchanging totals alone would credit them to the
// wrong competitor.
TEST(SortByTotal, MovesWholeRecords) {
  CompetitorTable table =
      tableOf({competitor("A", 1500, 3900, 2700, 8100), competitor("B", 1380, 4100, 2500, 7980)});
  sortByTotal(2, table);
  EXPECT_EQ(table[1].name.view(), "B");
  EXPECT_EQ(table[1].swimSeconds, 1380);
  EXPECT_EQ(table[1].bikeSeconds, 4100);
  EXPECT_EQ(table[1].runSeconds, 2500);
  EXPECT_EQ(table[2].name.view(), "A");
  EXPECT_EQ(table[2].runSeconds, 2700);
}

#ifndef NDEBUG
// Positions count from 1: a debug build stops on position 0 instead of reading before the table.
TEST(CompetitorTableDeathTest, PositionZeroStopsADebugBuild) {
  // Being const, the table goes through the const operator; positions 0 and 11 lie just outside
  // the valid range on either side.
  const CompetitorTable table = tableOf({competitor("A", 1, 2, 3)});
  EXPECT_DEATH((void)table[0], "");
  EXPECT_DEATH((void)table[MaxCompetitors + 1], "");
}
#endif

}  // namespace
