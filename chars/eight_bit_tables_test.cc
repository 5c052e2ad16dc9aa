#include "chars/eight_bit_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>

#include <string>
#include <string_view>

#include "chars/cp852.h"
#include "chars/display_charset.h"

namespace {

// The table of the set that the converter would open for `codeset`, or nothing.
std::optional<EightBitTable> findEightBitTable(const char* codeset) {
  const EightBitSet* set = findEightBitSet(codeset);
  if (set == nullptr) return std::nullopt;
  return eightBitTableOf(*set);
}

// What `converter` makes of `in`, or nothing when it fails on it or only gives a substitute
// (a conversion it counts as irreversible, as a transliteration is).
std::string converted(iconv_t converter, std::string_view in) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* from = const_cast<char*>(in.data());
  std::size_t fromLeft = in.size();
  char out[16];
  char* to = out;
  std::size_t toLeft = sizeof out;
  if (iconv(converter, &from, &fromLeft, &to, &toLeft) != 0 || fromLeft != 0 ||
      iconv(converter, nullptr, nullptr, &to, &toLeft) != 0)
    return {};
  return std::string(out, to);
}

// The set's byte for a code page 852 byte, as the C library's converter gives it when asked
// directly: from its own code page 852 for the letters and signs, from the PC glyph for the
// control bytes (which the converter reads as controls); '?' for anything but one byte.
class DirectConversion {
 public:
  explicit DirectConversion(const char* set)
      : fromCodePage_(iconv_open(set, "CP852")), fromUtf8_(iconv_open(set, "UTF-8")) {}
  ~DirectConversion() {
    if (ok()) {
      iconv_close(fromCodePage_);
      iconv_close(fromUtf8_);
    }
  }
  DirectConversion(const DirectConversion&) = delete;
  DirectConversion& operator=(const DirectConversion&) = delete;

  bool ok() const { return fromCodePage_ != none() && fromUtf8_ != none(); }

  unsigned char byteFor(unsigned char byte) const {
    std::string result;
    if (byte < 32 || byte == 127) {
      unsigned char utf8[DisplayCharset::MaxGlyphBytes];
      const std::size_t length = encodeUtf8(cp852::glyphOf(byte), utf8);
      result = converted(fromUtf8_, {reinterpret_cast<const char*>(utf8), length});
    } else {
      const char in = static_cast<char>(byte);
      result = converted(fromCodePage_, {&in, 1});
    }
    return result.size() == 1 ? static_cast<unsigned char>(result[0]) : '?';
  }

 private:
  static iconv_t none() { return reinterpret_cast<iconv_t>(-1); }

  iconv_t fromCodePage_;
  iconv_t fromUtf8_;
};

TEST(EightBitTables, EverySetAgreesWithTheConverter) {
  ASSERT_GT(eightBitSetCount, 100u);
  for (std::size_t i = 0; i < eightBitSetCount; ++i) {
    const char* name = eightBitSetName(eightBitSets[i]);
    if (i > 0) {
      EXPECT_LT(std::strcmp(eightBitSetName(eightBitSets[i - 1]), name), 0) << name;
    }
    const DirectConversion conversion(name);
    ASSERT_TRUE(conversion.ok()) << name;
    const EightBitTable table = eightBitTableOf(eightBitSets[i]);
    for (int byte = 0; byte < 256; ++byte) {
      ASSERT_EQ(table[byte], conversion.byteFor(static_cast<unsigned char>(byte)))
          << name << " byte " << byte;
    }
  }
}

// What each byte of a set stands for by itself, read back from the shared blocks: the character
// the converter gives for that byte alone, once told that the input ends there (a set combining
// letters and accents holds a letter back until then); 0 for none and for one beyond U+FFFF.
TEST(EightBitTables, EveryByteStandsForTheConvertersCharacter) {
  for (std::size_t i = 0; i < eightBitSetCount; ++i) {
    const char* name = eightBitSetName(eightBitSets[i]);
    iconv_t decoder = iconv_open("UTF-32LE", name);
    ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1)) << name;
    const EightBitCharacters characters = eightBitCharactersOf(eightBitSets[i]);
    for (int byte = 0; byte < 256; ++byte) {
      char in = static_cast<char>(byte);
      char* from = &in;
      std::size_t fromLeft = 1;
      unsigned char out[8] = {};
      char* to = reinterpret_cast<char*>(out);
      std::size_t toLeft = sizeof out;
      iconv(decoder, nullptr, nullptr, nullptr, nullptr);
      const bool one = iconv(decoder, &from, &fromLeft, &to, &toLeft) == 0 && fromLeft == 0 &&
                       iconv(decoder, nullptr, nullptr, &to, &toLeft) == 0 &&
                       sizeof out - toLeft == 4;
      const char32_t character = char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 |
                                 char32_t{out[3]} << 24;
      const char16_t expected = one && character <= 0xFFFF ? static_cast<char16_t>(character) : 0;
      ASSERT_EQ(static_cast<int>(characters[byte]), static_cast<int>(expected))
          << name << " byte " << byte;
      ASSERT_EQ(eightBitCharacter(eightBitSets[i], static_cast<unsigned char>(byte)),
                characters[byte]);
    }
    iconv_close(decoder);
  }
}

// A set whose converter holds letters back for a combining accent still has ASCII as itself: a
// UTF-8 name's ASCII letters are shown, not "?".
TEST(EightBitTables, AsciiStandsForItselfInSetsThatCombineAccents) {
  for (const char* name : {"CP1258", "TCVN5712-1"}) {
    const EightBitSet* set = findEightBitSet(name);
    if (set == nullptr) continue;  // not every C library has it
    for (int byte = 0x20; byte < 0x7F; ++byte)
      ASSERT_EQ(static_cast<int>(eightBitCharacter(*set, static_cast<unsigned char>(byte))), byte)
          << name << " byte " << byte;
  }
  ASSERT_NE(findEightBitSet("CP1258"), nullptr);
}

TEST(EightBitTables, NamesAreFoundAsTheConverterReadsThem) {
  const char* spellings[] = {
      "ISO-8859-2",
      "iso-8859-2",
      "iso88592",
      "ISO_8859-2:1987",
      "latin2",
      "L2",
      "iso 8859-2",
      "ISO-8859-2!",
      "ISO-8859-2//TRANSLIT",
      "iso8859_2",
      "iso-8859-2/x",
      "",
      "cp1250",
      "CP852",
      "KOI8-R",
      "utf8",
      "UTF-16",
      "NO-SUCH-CODESET",
      "ISO-8859-2-and-a-name-longer-than-any-the-converter-knows-of",
  };
  for (const char* spelling : spellings) {
    const DirectConversion conversion(spelling);
    const bool known = conversion.ok();
    const std::optional<EightBitTable> table = findEightBitTable(spelling);
    EXPECT_EQ(table.has_value(), known) << '"' << spelling << '"';
    for (int byte = 0; known && table.has_value() && byte < 256; ++byte) {
      ASSERT_EQ((*table)[byte], conversion.byteFor(static_cast<unsigned char>(byte)))
          << spelling << " byte " << byte;
    }
  }
}

}  // namespace
