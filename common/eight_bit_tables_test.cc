/*
 * Checks the generated tables against the C library's converter at run time, byte by byte. The
 * expected byte comes from `convertedNow`, which passes the glyph of a code page 852 byte as UTF-8
 * through an open converter. One test walks the whole list of sets; the other looks up loose
 * spellings and expects a table exactly when `iconv_open` accepts the name.
 */
#include "common/eight_bit_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

#include "common/cp852.h"
#include "common/display_charset.h"
#include "common/single_byte_conversion.h"

namespace {

// What the C library's converter, asked now, makes of one code page 852 byte for `converter`.
unsigned char convertedNow(iconv_t converter, unsigned char byte) {
  unsigned char utf8[DisplayCharset::MaxGlyphBytes];
  std::size_t length = encodeUtf8(cp852::glyphOf(byte), utf8);
  return singleByteOf(converter, utf8, length);
}

TEST(EightBitTables, EverySetAgreesWithTheConverter) {
  // An empty or short list would otherwise pass the loop with little or nothing compared.
  ASSERT_GT(eightBitSetCount, 100u);
  for (std::size_t i = 0; i < eightBitSetCount; ++i) {
    const char* name = eightBitSets[i].name;
    // Strictly ascending names also rule out duplicates.
    if (i > 0) {
      EXPECT_LT(std::strcmp(eightBitSets[i - 1].name, name), 0) << name;
    }
    iconv_t converter = iconv_open(name, "UTF-8");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
    const EightBitTable& table = eightBitTables[eightBitSets[i].table];
    for (int byte = 0; byte < 256; ++byte) {
      ASSERT_EQ(table[byte], convertedNow(converter, static_cast<unsigned char>(byte)))
          << name << " byte " << byte;
    }
    iconv_close(converter);
  }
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
    iconv_t converter = iconv_open(spelling, "UTF-8");
    bool known = converter != reinterpret_cast<iconv_t>(-1);
    const EightBitTable* table = findEightBitTable(spelling);
    EXPECT_EQ(table != nullptr, known) << '"' << spelling << '"';
    // A spelling the converter rejects leaves no handle to convert with, and a missing table has
    // only been reported by the EXPECT above, so both cases skip the bytes.
    for (int byte = 0; known && table != nullptr && byte < 256; ++byte) {
      ASSERT_EQ((*table)[byte], convertedNow(converter, static_cast<unsigned char>(byte)))
          << spelling << " byte " << byte;
    }
    if (known) iconv_close(converter);
  }
}

}  // namespace
