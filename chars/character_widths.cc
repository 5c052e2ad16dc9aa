#include "chars/character_widths.h"

#include <algorithm>

#include "chars/character_width_ranges.h"

namespace character_widths {

int columnsOf(char32_t character) {
  // The ranges cover every character whose width is not 1, in order and without overlap.
  const CharacterWidthRange* end = characterWidthRanges + characterWidthRangeCount;
  const CharacterWidthRange* range = std::upper_bound(
      characterWidthRanges, end, character,
      [](char32_t wanted, const CharacterWidthRange& each) { return wanted < each.first; });
  if (range == characterWidthRanges) return 1;
  --range;
  return character <= range->last ? range->columns : 1;
}

}  // namespace character_widths
