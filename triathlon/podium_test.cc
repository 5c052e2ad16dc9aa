/*
 * Compares the whole screen after `writePodium` for tables of four competitors down to none, along
 * with where the cursor ends.
 */
#include "triathlon/podium.h"

#include <gtest/gtest.h>

#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"

namespace {

using WritePodium = StepTest;

TEST_F(WritePodium, ShowsThreePlacesWhateverTheCount) {
  struct Case {
    const char* title;
    CompetitorTable table;
    std::string screen;
  };
  // An unfilled place is expected without the blank after the colon, because reading the screen
  // back removes trailing blanks.
  const Case cases[] = {
      {"three or more",
       tableOf({competitor("Versenyz\x8b B", 1, 1, 1), competitor("Versenyz\x8b A", 1, 1, 1),
                competitor("Versenyz\x8b C", 1, 1, 1), competitor("D", 1, 1, 1)}),
       "1. helyezett: Versenyz\x8b B\n2. helyezett: Versenyz\x8b A\n"
       "3. helyezett: Versenyz\x8b C\n"},
      {"two", tableOf({competitor("A", 1, 1, 1), competitor("B", 1, 1, 1)}),
       "1. helyezett: A\n2. helyezett: B\n3. helyezett:\n"},
      {"one", tableOf({competitor("A", 1, 1, 1)}),
       "1. helyezett: A\n2. helyezett:\n3. helyezett:\n"},
      {"none", tableOf({}), "1. helyezett:\n2. helyezett:\n3. helyezett:\n"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.title);
    // A new run for each case clears the lines of the case before.
    startRun();
    writePodium(each.table);
    EXPECT_EQ(screenText(), each.screen);
    // Three ended lines from row 0 leave the cursor at the start of row 3.
    EXPECT_EQ(fake_host::screen().cursorRow(), 3);
    EXPECT_EQ(fake_host::screen().cursorColumn(), 0);
  }
}

}  // namespace
