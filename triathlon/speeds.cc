/*
 * Turns the winner's three times into speeds and shows them on the screen. The two steps share no
 * state: the caller carries the speeds from computeWinnerSpeeds to writeWinnerSpeeds, so the first
 * must have returned before the second runs.
 */
#include "triathlon/speeds.h"

#include <string_view>

#include "run/run.h"

namespace {

// Distance in kilometres times 3600 seconds an hour: divided by seconds it gives km/h.
constexpr Real SwimFactor = 5400;
constexpr Real BikeFactor = 144000;
constexpr Real RunFactor = 36000;

void writeSpeedLine(std::string_view label, Real speed) {
  writeText(screen, label);
  // The shortest text with two decimals, such as 0.08, already has four characters, so the width
  // of 3 never pads.
  writeFixed(screen, speed, 3, 2);
  writeText(screen, " km\\h");
  endLine(screen);
  stopOnFailure();
}

}  // namespace

void computeWinnerSpeeds(Real& swimSpeed, Real& bikeSpeed, Real& runSpeed,
                         const Competitor& winner) {
  // 1380 seconds of swimming give 5400 / 1380 = 3.91 km/h.
  swimSpeed = divideReal(SwimFactor, winner.swimSeconds);
  bikeSpeed = divideReal(BikeFactor, winner.bikeSeconds);
  runSpeed = divideReal(RunFactor, winner.runSeconds);
}

void writeWinnerSpeeds(const Competitor& winner, Real swimSpeed, Real bikeSpeed, Real runSpeed) {
  writeText(screen, "az 1. helyezett ");
  writeText(screen, winner.name.view());
  writeText(screen, " \xA0tlagsebess\x82gei.");
  endLine(screen);
  stopOnFailure();
  writeSpeedLine("Usz\xA0s: ", swimSpeed);
  writeSpeedLine("Ker\x82kp\xA0r: ", bikeSpeed);
  writeSpeedLine("Fut\xA0s: ", runSpeed);
}
