/*
 * Checks the choice of the slowest competitor on plain tables, then the bytes of the file written
 * from that choice. The first test needs no run, while the file test uses the `StepTest` fixture,
 * because the writer goes through the program's file and failure routines. Both share the
 * `example` table.
 */
#include "triathlon/discipline_results.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"

namespace {

// The worked example in ranking order.
const CompetitorTable example = tableOf({competitor("Versenyz\x8b B", 1380, 4100, 2500),
                                         competitor("Versenyz\x8b A", 1500, 3900, 2700),
                                         competitor("Versenyz\x8b C", 1620, 3800, 2900)});

TEST(SlowestInDiscipline, PicksTheLargestTimeAndTheEarliestAmongEquals) {
  struct Case {
    const char* title;
    CompetitorTable table;
    std::uint8_t count;
    std::uint8_t swimming, cycling, running;
  };
  // In the example the largest times are 1620 at position 3, 4100 at position 1 and 2900 at
  // position 3, hence 3, 1, 3. With a count of 2, position 3 drops out and 1500 and 2700 at
  // position 2 win. The case above 32767 would catch a signed 16-bit comparison, where 40000 turns
  // into -25536 and loses to 30000.
  const Case cases[] = {
      {"the example", example, 3, 3, 1, 3},
      {"a tie goes to the earlier position",
       tableOf({competitor("B", 1380, 4100, 2500), competitor("A", 1620, 3900, 2900),
                competitor("C", 1620, 4100, 2900)}),
       3, 2, 1, 2},
      {"all equal",
       tableOf({competitor("A", 5, 5, 5), competitor("B", 5, 5, 5), competitor("C", 5, 5, 5)}), 3,
       1, 1, 1},
      {"times above 32767 count as larger",
       tableOf({competitor("A", 30000, 40000, 1), competitor("B", 40000, 30000, 65535)}), 2, 2, 1,
       2},
      {"the largest time last",
       tableOf({competitor("A", 1, 1, 1), competitor("B", 2, 2, 2), competitor("C", 3, 3, 3),
                competitor("D", 9, 9, 9)}),
       4, 4, 4, 4},
      {"positions above the count are not looked at", example, 2, 2, 1, 2},
      {"one competitor", example, 1, 1, 1, 1},
      {"no competitor", example, 0, 1, 1, 1},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.title);
    EXPECT_EQ(slowestInDiscipline(each.count, each.table, Discipline::Swimming), each.swimming);
    EXPECT_EQ(slowestInDiscipline(each.count, each.table, Discipline::Cycling), each.cycling);
    EXPECT_EQ(slowestInDiscipline(each.count, each.table, Discipline::Running), each.running);
  }
}

using WriteDisciplineResults = StepTest;

TEST_F(WriteDisciplineResults, WritesTheSlowestNamePerDiscipline) {
  // With no competitor the choice is still position 1, whose empty record gives three empty lines.
  const ResultFileCase cases[] = {
      {"the example", example, 3, "Versenyz\x8b C\r\nVersenyz\x8b B\r\nVersenyz\x8b C\r\n"},
      {"one competitor fills every line", example, 1,
       "Versenyz\x8b B\r\nVersenyz\x8b B\r\nVersenyz\x8b B\r\n"},
      {"no competitor", tableOf({}), 0, "\r\n\r\n\r\n"},
  };
  expectResultFiles("reszer.ki", writeDisciplineResults, cases);
}

}  // namespace
