/*
 * Checks the clock text on its own and then the whole bytes of "triatlon.ki". Totals are put
 * straight into the tables, with the discipline times at 0, because the writer uses only the name,
 * the total and the count. expectResultFiles runs each case over an older file, so leftovers would
 * show.
 */
#include "triathlon/total_times.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/scratch_directory.h"
#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"

namespace {

TEST(ClockText, GivesHoursMinutesAndSecondsInTwoDigitsEach) {
  struct Case {
    std::int32_t seconds;
    const char* text;
  };
  // Values sit on both sides of each carry, such as 3599 and 3600. Hours run on past a day: 86400
  // is 24:00:00, and the largest total, 196605, is 54 hours, 36 minutes and 45 seconds.
  const Case cases[] = {
      {0, "00:00:00"},     {9, "00:00:09"},      {59, "00:00:59"},    {60, "00:01:00"},
      {599, "00:09:59"},   {3599, "00:59:59"},   {3600, "01:00:00"},  {3601, "01:00:01"},
      {9035, "02:30:35"},  {7980, "02:13:00"},   {32767, "09:06:07"}, {35000, "09:43:20"},
      {35999, "09:59:59"}, {36000, "10:00:00"},  {40000, "11:06:40"}, {86399, "23:59:59"},
      {86400, "24:00:00"}, {196605, "54:36:45"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(clockText(each.seconds).view(), each.text) << each.seconds;
}

using WriteTotalTimes = StepTest;

TEST_F(WriteTotalTimes, WritesOneLinePerCompetitorInTableOrder) {
  const std::string longName(255, 'x');
  // The count decides what is written, not the filled positions: two competitors with a count of 1
  // give one line, and a count of 0 leaves an empty file.
  const ResultFileCase cases[] = {
      {"the example",
       tableOf({competitor("Versenyz\x8b B", 0, 0, 0, 7980),
                competitor("Versenyz\x8b A", 0, 0, 0, 8100),
                competitor("Versenyz\x8b C", 0, 0, 0, 8320)}),
       3,
       "Versenyz\x8b B   02:13:00\r\nVersenyz\x8b A   02:15:00\r\nVersenyz\x8b C   02:18:40\r\n"},
      {"names of different lengths",
       tableOf({competitor("Al", 0, 0, 0, 0), competitor("Bernadett", 0, 0, 0, 196605)}), 2,
       "Al   00:00:00\r\nBernadett   54:36:45\r\n"},
      {"an empty name", tableOf({competitor("", 0, 0, 0, 3600)}), 1, "   01:00:00\r\n"},
      {"a name of 255 bytes", tableOf({competitor(longName, 0, 0, 0, 35000)}), 1,
       longName + "   09:43:20\r\n"},
      {"only the counted positions",
       tableOf({competitor("A", 0, 0, 0, 1), competitor("B", 0, 0, 0, 2)}), 1, "A   00:00:01\r\n"},
      {"no competitor", tableOf({competitor("A", 0, 0, 0, 1)}), 0, ""},
  };
  expectResultFiles("triatlon.ki", writeTotalTimes, cases);
}

TEST_F(WriteTotalTimes, ALongNameLineIs268Bytes) {
  InScratchDirectory scratch;
  // The name is cut from 300 to 255 bytes; with 3 blanks, 8 clock characters and CR LF that makes
  // 268.
  writeTotalTimes(1, tableOf({competitor(std::string(300, 'y'), 0, 0, 0, 1)}));
  EXPECT_EQ(scratch.directory().read("triatlon.ki").size(), 268u);
}

}  // namespace
