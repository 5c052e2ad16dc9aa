/*
 * Checks the column widths against the C library's own, then the two steps built on them: which
 * characters are replaced before display, and what a UTF-8 or an ISO-8859-2 display gets for each.
 * The width comparison switches the process's LC_CTYPE locale and puts it back at its end; the
 * other tests set no locale.
 */
#include "chars/utf8_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "chars/character_widths.h"

namespace {

TEST(CharacterWidths, EveryCharacterAsTheCLibraryGivesIt) {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  // Copied into a string because the next setlocale call may overwrite the text that the returned
  // pointer refers to.
  const std::string restore = previous == nullptr ? "C" : previous;
  // wcwidth follows the LC_CTYPE locale, and in the plain C locale it would not know the
  // characters beyond ASCII.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (char32_t character = 0; character <= 0x10FFFF; ++character) {
    // Surrogates are no characters, so they must give -1 whatever wcwidth would say of them.
    if (character >= 0xD800 && character <= 0xDFFF) {
      ASSERT_EQ(character_widths::columnsOf(character), -1)
          << std::hex << static_cast<unsigned>(character);
      continue;
    }
    const int width = ::wcwidth(static_cast<wchar_t>(character));
    ASSERT_EQ(character_widths::columnsOf(character), width < 0 ? -1 : width)
        << std::hex << static_cast<unsigned>(character);
  }
  EXPECT_NE(std::setlocale(LC_CTYPE, restore.c_str()), nullptr);
}

TEST(CharacterWidths, TheKindsOfWidth) {
  struct Case {
    char32_t character;
    int columns;
  };
  // Covers widths 1, 2 and 0 and the -1 of characters that cannot be shown, among them the
  // unassigned U+0378 and the controls 1B and 85.
  const Case cases[] = {
      {U'a', 1},    {0xE1, 1},  {0x171, 1},  {0x4E00, 2},    {0xFF21, 2},
      {0x1F600, 2}, {0x301, 0}, {0x200B, 0}, {0x1160, 0},    {0xFFFD, 1},
      {0x0378, -1}, {0x1B, -1}, {0x85, -1},  {0x10FFFF, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(character_widths::columnsOf(c.character), c.columns)
        << std::hex << static_cast<unsigned>(c.character);
}

TEST(Utf8Glyphs, NeverShownRaw) {
  struct Case {
    const char* title;
    char32_t character;
    char32_t shown;
  };
  // The ranges are probed at their edges: U+2069 is the last isolate control and is replaced,
  // while U+206A just after it is kept.
  const Case cases[] = {
      {"letter", 0xE1, 0xE1},
      {"CJK", 0x4E00, 0x4E00},
      {"combining mark", 0x301, 0x301},
      {"NUL", 0x0, 0xFFFD},
      {"bell", 0x7, 0xFFFD},
      {"escape", 0x1B, 0xFFFD},
      {"delete", 0x7F, 0xFFFD},
      {"C1 CSI", 0x9B, 0xFFFD},
      {"next line", 0x85, 0xFFFD},
      {"line separator", 0x2028, 0xFFFD},
      {"paragraph separator", 0x2029, 0xFFFD},
      {"left-to-right embedding", 0x202A, 0xFFFD},
      {"right-to-left override", 0x202E, 0xFFFD},
      {"left-to-right isolate", 0x2066, 0xFFFD},
      {"pop directional isolate", 0x2069, 0xFFFD},
      {"after the isolates", 0x206A, 0x206A},
      {"unassigned", 0x0378, 0xFFFD},
      {"noncharacter", 0xFFFF, 0xFFFD},
  };
  for (const Case& c : cases) EXPECT_EQ(displayableCharacter(c.character), c.shown) << c.title;
}

// Takes `count` bytes rather than the whole array, whose remaining bytes are not part of the
// glyph.
std::string bytesOf(const Utf8Glyph& glyph) {
  return {reinterpret_cast<const char*>(glyph.bytes.data()), glyph.count};
}

TEST(Utf8Glyphs, ShownByTheDisplaysCharset) {
  // Left as constructed, this one encodes as UTF-8; the other changes over to the 8-bit set below.
  DisplayCharset utf8;
  DisplayCharset latin2;
  ASSERT_TRUE(latin2.useEightBit("ISO-8859-2"));
  struct Case {
    const char* title;
    // A reference, so both charsets must outlive the table.
    const DisplayCharset& charset;
    char32_t character;
    int screenColumns;
    char32_t shown;
    int columns;
    std::string bytes;
  };
  // In the last case two substitutions follow each other: U+202E becomes U+FFFD, which ISO-8859-2
  // lacks, so '?' is shown.
  const Case cases[] = {
      {"UTF-8 letter", utf8, 0x171, 80, 0x171, 1, "\xC5\xB1"},
      {"UTF-8 wide", utf8, 0x4E00, 80, 0x4E00, 2, "\xE4\xB8\x80"},
      {"UTF-8 mark", utf8, 0x301, 80, 0x301, 0, "\xCC\x81"},
      {"UTF-8 control", utf8, 0x1B, 80, 0xFFFD, 1, "\xEF\xBF\xBD"},
      {"wide on a one-column screen", utf8, 0x4E00, 1, 0xFFFD, 1, "\xEF\xBF\xBD"},
      {"Latin-2 double acute", latin2, 0x171, 80, 0x171, 1, "\xFB"},
      {"Latin-2 capital", latin2, 0xC9, 80, 0xC9, 1, "\xC9"},
      {"Latin-2 ASCII", latin2, U'S', 80, U'S', 1, "S"},
      {"Latin-2 lacks CJK", latin2, 0x4E00, 80, U'?', 1, "?"},
      {"Latin-2 lacks the mark", latin2, 0x301, 80, U'?', 1, "?"},
      {"Latin-2 lacks U+FFFD", latin2, 0x202E, 80, U'?', 1, "?"},
  };
  for (const Case& c : cases) {
    const Utf8Glyph glyph = utf8GlyphOf(c.character, c.charset, c.screenColumns);
    EXPECT_EQ(glyph.shown, c.shown) << c.title;
    EXPECT_EQ(glyph.columns, c.columns) << c.title;
    EXPECT_EQ(bytesOf(glyph), c.bytes) << c.title;
  }
}

}  // namespace
