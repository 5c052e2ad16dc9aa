#pragma once

// The total-times file "triatlon.ki": each competitor's name and total as a clock time.

#include <cstdint>

#include "base/text.h"
#include "triathlon/competitor.h"

// Largest total: three times of 65535 seconds.
inline constexpr std::int32_t MaxTotalSeconds = 3 * 65535;

// "hh:mm:ss" for 0 to MaxTotalSeconds seconds, each part in two digits (at most 54 hours).
Text clockText(std::int32_t seconds);
// Creates "triatlon.ki" with one line per position 1 to `count`, in table order: the name, three
// blanks and the clock time of its total.
void writeTotalTimes(std::uint8_t count, const CompetitorTable& table);
