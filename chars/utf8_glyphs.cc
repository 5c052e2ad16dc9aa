/*
 * Picks what stands in for a character in a fixed order: U+FFFD for one never shown raw, then '?'
 * if the charset lacks the result, then a one-column sign if it is wider than the screen. The
 * bytes are encoded last, from the final choice.
 */
#include "chars/utf8_glyphs.h"

#include "chars/character_widths.h"

namespace {

bool isNeverShownRaw(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F) ||  // C0, DEL, C1
         character == 0x2028 || character == 0x2029 ||                    // line, paragraph
         (character >= 0x202A && character <= 0x202E) ||  // embeddings and overrides
         (character >= 0x2066 && character <= 0x2069);    // isolates
}

}  // namespace

char32_t displayableCharacter(char32_t character) {
  if (isNeverShownRaw(character) || character_widths::columnsOf(character) < 0)
    return Utf8Glyph::Replacement;
  return character;
}

Utf8Glyph utf8GlyphOf(char32_t character, const DisplayCharset& charset, int screenColumns) {
  Utf8Glyph glyph;
  glyph.shown = displayableCharacter(character);
  if (!charset.hasCharacter(glyph.shown)) glyph.shown = '?';
  // Measured after the substitutions: a wide character replaced by '?' must count one column, not
  // two.
  glyph.columns = character_widths::columnsOf(glyph.shown);
  if (glyph.columns > screenColumns) {
    glyph.shown = charset.hasCharacter(Utf8Glyph::Replacement) ? Utf8Glyph::Replacement : '?';
    glyph.columns = 1;
  }
  glyph.count = charset.encodeCharacter(glyph.shown, glyph.bytes.data());
  return glyph;
}
