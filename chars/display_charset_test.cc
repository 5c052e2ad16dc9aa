/*
 * Checks how a codeset is chosen from locale values, how bytes are shown and read back in both
 * modes, and the whole way from the environment to the terminal. Byte 0x8B serves as the probe,
 * since its form tells the mode: C5 91 in UTF-8, F5 in ISO-8859-2. Small functions take the place
 * of the C library's locale lookup, so the results do not depend on which locales are installed.
 * The 8-bit cases need ISO-8859-2 to be in the built tables.
 */
#include "chars/display_charset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// encode writes no NUL, so the string is made from the count it gives.
std::string encoded(const DisplayCharset& charset, unsigned char byte) {
  unsigned char out[DisplayCharset::MaxGlyphBytes];
  std::size_t count = charset.encode(byte, out);
  return std::string(reinterpret_cast<const char*>(out), count);
}

TEST(DisplayCharset, ChosenFromTheLocaleEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    CodesetSource source;
    const char* name;
  };
  // A Named row expects the codeset just as the locale spells it, without the "@" part; in the
  // rows with another source the name must stay empty.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, CodesetSource::Utf8, ""},
      {"", "", "", CodesetSource::Utf8, ""},
      {nullptr, nullptr, "C", CodesetSource::Utf8, ""},
      {nullptr, nullptr, "POSIX", CodesetSource::Utf8, ""},
      {nullptr, nullptr, "C.UTF-8", CodesetSource::Utf8, ""},
      {nullptr, nullptr, "hu_HU.utf8", CodesetSource::Utf8, ""},
      {nullptr, nullptr, "en_US.Utf-8@euro", CodesetSource::Utf8, ""},
      {nullptr, nullptr, "hu_HU.ISO-8859-2", CodesetSource::Named, "ISO-8859-2"},
      {nullptr, nullptr, "hu_HU.iso88592@euro", CodesetSource::Named, "iso88592"},
      {nullptr, nullptr, "hu_HU", CodesetSource::FromLocale, ""},
      {nullptr, nullptr, "hu_HU@euro", CodesetSource::FromLocale, ""},
      {nullptr, nullptr, "hu_HU.", CodesetSource::FromLocale, ""},
      // LC_ALL wins over LC_CTYPE, and LC_CTYPE over LANG; an empty value does not count.
      {"hu_HU.ISO-8859-2", "C.UTF-8", "C", CodesetSource::Named, "ISO-8859-2"},
      {"", "hu_HU.CP1250", "C.UTF-8", CodesetSource::Named, "CP1250"},
      {"", nullptr, "hu_HU.ISO-8859-2", CodesetSource::Named, "ISO-8859-2"},
      {"C", "hu_HU.ISO-8859-2", nullptr, CodesetSource::Utf8, ""},
  };
  for (const Case& c : cases) {
    CodesetChoice choice = chooseCodeset(c.lcAll, c.lcCtype, c.lang);
    EXPECT_EQ(choice.source, c.source) << (c.lang ? c.lang : "-");
    EXPECT_STREQ(choice.name.data(), c.name) << (c.lang ? c.lang : "-");
  }
}

TEST(DisplayCharset, Utf8ShowsEachGlyphAsItsUtf8Form) {
  DisplayCharset charset;
  struct Case {
    unsigned char byte;
    const char* shown;
  };
  // Bytes 0, 1 and 9 must come out as a space and pictures, never as control codes that the
  // terminal would act on.
  const Case cases[] = {
      {'A', "A"},
      {0, " "},
      {1, "\xE2\x98\xBA"},
      {9, "\xE2\x97\x8B"},
      {127, "\xE2\x8C\x82"},
      {0x8B, "\xC5\x91"},
      {0xB0, "\xE2\x96\x91"},
      {0xFF, "\xC2\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(charset, c.byte), c.shown) << int{c.byte};
}

TEST(DisplayCharset, EightBitSetShowsItsOwnBytesAndQuestionMarks) {
  DisplayCharset charset;
  // Stops the test on failure, because the charset would still be in UTF-8 and every row below
  // would fail for that one reason.
  ASSERT_TRUE(charset.useEightBit("ISO-8859-2"));
  EXPECT_FALSE(charset.isUtf8());
  struct Case {
    unsigned char byte;
    const char* shown;
  };
  // The same number can mean different characters on the two sides: 0xA0 is á in code page 852 and
  // goes out as E1, while the no-break space, 0xFF there, goes out as A0. Bytes 1, 9 and 0xB0 have
  // glyphs that ISO-8859-2 lacks.
  const Case cases[] = {
      {'A', "A"}, {0, " "}, {0x8B, "\xF5"}, {0xEB, "\xDB"}, {0xA0, "\xE1"},
      {1, "?"},   {9, "?"}, {0xB0, "?"},    {0xFF, "\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(charset, c.byte), c.shown) << int{c.byte};

  struct Typed {
    unsigned char local;
    bool known;
    unsigned char byte;
  };
  // The section sign, local byte 0xA7, is the glyph of a control byte as well as of 0xF5. It must
  // come back as 0xF5, which works because the table for typed bytes is filled from 32 up. 'a'
  // lies below 128, so it is refused and `byte` stays 0.
  const Typed typed[] = {{0xF5, true, 0x8B},
                         {0xDB, true, 0xEB},
                         {0xA7, true, 0xF5},
                         {0xA0, true, 0xFF},
                         {'a', false, 0}};
  for (const Typed& t : typed) {
    unsigned char byte = 0;
    EXPECT_EQ(charset.fromLocal(t.local, byte), t.known) << int{t.local};
    EXPECT_EQ(byte, t.byte) << int{t.local};
  }
}

TEST(DisplayCharset, UnknownCodesetKeepsUtf8) {
  DisplayCharset charset;
  EXPECT_FALSE(charset.useEightBit("NO-SUCH-CODESET"));
  EXPECT_TRUE(charset.isUtf8());
  EXPECT_EQ(encoded(charset, 0x8B), "\xC5\x91");
}

// What the C library would tell of the locale names in the table below.
bool codesetOfHungarian(char* codeset, std::size_t capacity) {
  // snprintf gives the length of the text, 10 here, so the comparison reports success.
  return std::snprintf(codeset, capacity, "%s", "ISO-8859-2") > 0;
}
bool codesetOfUtf8Locale(char* codeset, std::size_t capacity) {
  return std::snprintf(codeset, capacity, "%s", "UTF-8") > 0;
}
bool codesetOfUnknownLocale(char*, std::size_t) {
  return false;
}
// ADD_FAILURE marks the test as failed but lets it run on, so the remaining rows are still
// checked. It guards the rows where the environment alone settles the codeset and loading a locale
// would be wasted.
bool codesetNeverAsked(char*, std::size_t) {
  ADD_FAILURE() << "the codeset of a locale that names its own was asked for";
  return false;
}

TEST(DisplayCharset, TakenFromTheEnvironment) {
  struct Case {
    LocaleEnvironment environment;
    const char* shownOfODoubleAcute;
  };
  const Case cases[] = {
      {{nullptr, nullptr, nullptr, codesetNeverAsked}, "\xC5\x91"},
      {{nullptr, nullptr, "C", codesetNeverAsked}, "\xC5\x91"},
      {{"hu_HU.ISO-8859-2", nullptr, "C.UTF-8", codesetNeverAsked}, "\xF5"},
      {{nullptr, nullptr, "hu_HU.ISO-8859-2", codesetNeverAsked}, "\xF5"},
      {{nullptr, "hu_HU.ISO-8859-2", "C.UTF-8", codesetNeverAsked}, "\xF5"},
      // A name without a codeset: the C library tells it.
      {{nullptr, nullptr, "hu_HU", codesetOfHungarian}, "\xF5"},
      {{nullptr, nullptr, "hu_HU", codesetOfUtf8Locale}, "\xC5\x91"},
      // A locale that is not installed names no codeset: UTF-8.
      {{nullptr, nullptr, "xx_NOWHERE", codesetOfUnknownLocale}, "\xC5\x91"},
      {{nullptr, nullptr, "xx_NOWHERE", nullptr}, "\xC5\x91"},
  };
  for (const Case& c : cases) {
    // A new charset for each row, so that a set chosen by one row cannot hide a wrong choice in
    // the next.
    DisplayCharset charset;
    charset.useEnvironment(c.environment);
    EXPECT_EQ(encoded(charset, 0x8B), c.shownOfODoubleAcute)
        << (c.environment.lang != nullptr ? c.environment.lang : "-");
  }
}

}  // namespace
