#pragma once

// The fixed-point text of a real value: rounded half away from zero on its first 12 significant
// decimal digits, at most 11 decimals, at most 11 significant digits shown (further places are 0).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/real.h"

struct FixedText {
  // A sign, the 309 integer digits of the largest real, a point and 11 decimals.
  static constexpr std::size_t Capacity = 1 + 309 + 1 + 11;

  // Only the first `length` bytes are filled: clearing all 322 would cost more than making the
  // text. They are unsigned char, which a copy may take unfilled.
  std::array<unsigned char, Capacity> bytes;
  std::size_t length = 0;

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), length}; }
};

// Decimals above 11 count as 11, below 0 as 0. A value that is not finite gives "NaN", "Inf"
// or "-Inf" (the programs never pass one: their real division stops first). -0 is not negative;
// any other negative value keeps its "-" even when every digit shown is 0.
FixedText formatFixed(Real value, std::int16_t decimals);
