#pragma once

// The generated table behind character_widths.h: the runs of characters whose width is not 1.

#include <cstddef>
#include <cstdint>

struct CharacterWidthRange {
  char32_t first;
  char32_t last;
  std::int8_t columns;  // -1, 0 or 2
};

// Sorted by `first`; no two ranges overlap or touch with the same width.
extern const CharacterWidthRange characterWidthRanges[];
extern const std::size_t characterWidthRangeCount;
