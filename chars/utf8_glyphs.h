#pragma once

// How each character of a UTF-8 text reaches the screen: which characters are never shown raw,
// how many columns each takes, and the bytes the terminal gets for it.

#include <array>
#include <cstddef>

#include "chars/display_charset.h"

// One character of a UTF-8 text as the display shows it.
struct Utf8Glyph {
  static constexpr char32_t Replacement = 0xFFFD;

  char32_t shown = Replacement;  // the character itself, U+FFFD, or '?' where an 8-bit set lacks it
  int columns = 1;               // 0: it joins the glyph before it
  std::array<unsigned char, DisplayCharset::MaxGlyphBytes> bytes{};
  std::size_t count = 0;
};

// The character itself, or U+FFFD for one that is never shown raw: the C0 and C1 controls, the
// line and paragraph separators, the bidirectional embeddings, overrides and isolates (which
// could make the screen lie about a name), and whatever the C library cannot show.
char32_t displayableCharacter(char32_t character);

// How `character` is shown on a screen `screenColumns` wide with `charset`: a character too wide
// for the screen is shown as U+FFFD.
Utf8Glyph utf8GlyphOf(char32_t character, const DisplayCharset& charset, int screenColumns);
