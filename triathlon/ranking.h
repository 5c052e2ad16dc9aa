#pragma once

// Total times and the ranking by them, smallest total first.

#include <cstdint>

#include "triathlon/competitor.h"

// Sets `totalSeconds` of positions 1 to `count` to the sum of the three times.
void computeTotals(std::uint8_t count, CompetitorTable& table);
// Orders positions 1 to `count` by `totalSeconds`, ascending, with a fixed exchange order that
// decides where equal totals end up.
void sortByTotal(std::uint8_t count, CompetitorTable& table);
