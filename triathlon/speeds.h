#pragma once

// The winner's average speeds over the race's fixed distances: 1.5 km swimming, 40 km cycling,
// 10 km running.

#include "text/textfile.h"
#include "triathlon/competitor.h"

// Speeds in km/h from the winner's times; a zero time stops the run before any is shown.
void computeWinnerSpeeds(Real& swimSpeed, Real& bikeSpeed, Real& runSpeed,
                         const Competitor& winner);
// The four screen lines: the winner's name, then one speed per discipline.
void writeWinnerSpeeds(const Competitor& winner, Real swimSpeed, Real bikeSpeed, Real runSpeed);
