/*
 * Checks the winner's speeds by the rows they leave on the memory screen, and the stop on a zero
 * time by its failure number. StepTest makes a stop an exception, so one test can go through
 * several stopping winners.
 */
#include "triathlon/speeds.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"

namespace {

using WinnerSpeeds = StepTest;

// The three speed lines' texts after the labels, as shown for the winner's times.
std::string shownSpeeds(const Competitor& winner) {
  // Every case needs a fresh start, because the rows are read by fixed number: row 0 holds the
  // name, rows 1 to 3 the speeds.
  startRun();
  Real swimSpeed = 0, bikeSpeed = 0, runSpeed = 0;
  computeWinnerSpeeds(swimSpeed, bikeSpeed, runSpeed, winner);
  writeWinnerSpeeds(winner, swimSpeed, bikeSpeed, runSpeed);
  return screenRow(1) + " | " + screenRow(2) + " | " + screenRow(3);
}

TEST_F(WinnerSpeeds, ShowsEachDisciplineInKilometresAnHour) {
  struct Case {
    std::uint16_t swim, bike, run;
    const char* shown;
  };
  // The halves come from 5400 / 1728 = 3.125 and 36000 / 57600 = 0.625; 65535 is the largest time
  // the field holds and 1 the smallest that can be divided by.
  const Case cases[] = {
      {1380, 4100, 2500,
       "Usz\xA0s: 3.91 km\\h | Ker\x82kp\xA0r: 35.12 km\\h | Fut\xA0s: 14.40 km\\h"},
      // Exact halves round up.
      {1728, 46080, 57600,
       "Usz\xA0s: 3.13 km\\h | Ker\x82kp\xA0r: 3.13 km\\h | Fut\xA0s: 0.63 km\\h"},
      {65535, 1, 40000,
       "Usz\xA0s: 0.08 km\\h | Ker\x82kp\xA0r: 144000.00 km\\h | Fut\xA0s: 0.90 km\\h"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(shownSpeeds(competitor("W", each.swim, each.bike, each.run)), each.shown)
        << each.swim << '/' << each.bike << '/' << each.run;
}

TEST_F(WinnerSpeeds, NamesTheWinnerFirst) {
  shownSpeeds(competitor("Versenyz\x8b B", 1380, 4100, 2500));
  EXPECT_EQ(screenRow(0), "az 1. helyezett Versenyz\x8b B \xA0tlagsebess\x82gei.");
  // Four ended lines leave the cursor at the start of row 4.
  EXPECT_EQ(fake_host::screen().cursorRow(), 4);
  EXPECT_EQ(fake_host::screen().cursorColumn(), 0);
}

TEST_F(WinnerSpeeds, AZeroTimeStopsWithDivisionByZero) {
  // The single zero moves from the first division to the last, so each of the three is seen to
  // stop.
  const Competitor winners[] = {competitor("W", 0, 3900, 2700), competitor("W", 1500, 0, 2700),
                                competitor("W", 1500, 3900, 0), competitor("", 0, 0, 0)};
  for (const Competitor& winner : winners) {
    // Clears what the previous winner's stop may have left pending.
    pendingFailure = 0;
    Real swimSpeed = 0, bikeSpeed = 0, runSpeed = 0;
    EXPECT_EQ(stopNumberOf([&] { computeWinnerSpeeds(swimSpeed, bikeSpeed, runSpeed, winner); }),
              failure::DivisionByZero)
        << winner.swimSeconds << '/' << winner.bikeSeconds << '/' << winner.runSeconds;
  }
}

}  // namespace
