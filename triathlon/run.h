#pragma once

// The triathlon's run, step by step in the order of its report, and the data it fills. The
// program's main and the fuzz target both run it.

#include <cstdint>

#include "base/real.h"
#include "triathlon/competitor.h"

// The run's data, zero at start.
inline CompetitorTable competitors;
inline std::uint8_t competitorCount;
inline Real swimSpeed;
inline Real bikeSpeed;
inline Real runSpeed;

// The whole run, from the start-up to the end of the process.
[[noreturn]] void runTriathlon();
