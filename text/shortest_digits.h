#pragma once

// The leading digits of the shortest decimal text that reads back as a real value: the digits a
// quotient such as 5400 / 40000, stored just below 0.135, was meant to have. Made with integer
// arithmetic alone, so that every host's compiler and library give the same digits.

#include <array>

#include "base/real.h"

inline constexpr int ShortestDigitsKept = 12;
using LeadingDigits = std::array<char, ShortestDigitsKept>;

// Fills `digits` with the first 12 significant digits ('0' to '9') of the shortest text of
// `magnitude` (finite, > 0), cut without rounding and padded with '0', and gives the decimal
// exponent of the first one: 0.135 gives "135000000000" and -1.
int shortestLeadingDigits(Real magnitude, LeadingDigits& digits);
