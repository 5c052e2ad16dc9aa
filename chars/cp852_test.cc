/*
 * Checks the code page 852 tables in both directions, byte to glyph and character to byte. The
 * upper half is compared whole with the C library's iconv converter; control bytes, which show
 * pictures here, and ASCII are checked against a short list. The last test joins the two
 * directions by sending each byte from 32 up through its glyph and back.
 */
#include "chars/cp852.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

namespace {

// The character the C library's own code page 852 converter gives for the byte.
char32_t libraryCharacter(unsigned char byte) {
  // The big-endian form is named outright, so iconv writes no byte order mark and the 4 bytes can
  // be joined the same way on any host.
  iconv_t converter = iconv_open("UTF-32BE", "CP852");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  EXPECT_EQ(result, 0u) << "byte " << int{byte};
  return (char32_t{out[0]} << 24) | (char32_t{out[1]} << 16) | (char32_t{out[2]} << 8) | out[3];
}

TEST(Cp852, UpperHalfMatchesTheLibraryConverter) {
  for (int byte = 128; byte < 256; ++byte) {
    unsigned char b = static_cast<unsigned char>(byte);
    EXPECT_EQ(static_cast<std::uint32_t>(cp852::glyphOf(b)),
              static_cast<std::uint32_t>(libraryCharacter(b)))
        << "byte " << byte;
  }
}

TEST(Cp852, GlyphsOfControlBytesAndAscii) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {7, U'•'},    {8, U'◘'},         {9, U'○'},  {10, U'◙'},
      {13, U'♪'},  {26, U'→'},  {27, U'←'},   {31, U'▼'},        {32, U' '}, {'A', U'A'},
      {126, U'~'}, {127, U'⌂'}, {0x8B, U'ő'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<std::uint32_t>(cp852::glyphOf(c.byte)),
              static_cast<std::uint32_t>(c.glyph))
        << "byte " << int{c.byte};
}

TEST(Cp852, TypedCharactersGiveTheirByte) {
  struct Case {
    char32_t character;
    bool known;
    unsigned char byte;
  };
  // U+263A is the glyph of byte 1, yet it is unknown here: byteOf looks only at bytes 32 to 255,
  // so a typed picture never turns into a control byte.
  const Case cases[] = {
      {U'ő', true, 0x8B}, {U'Ű', true, 0xEB}, {U'á', true, 0xA0},  {U'a', true, 'a'},
      {U' ', true, ' '},  {U'~', true, '~'},  {U'⌂', true, 127},   {U'\u00A0', true, 0xFF},
      {U'€', false, 0},   {U'ñ', false, 0},   {U'☺', false, 0},    {U'\t', false, 0},
      {U'\r', false, 0},  {0x7F, false, 0},   {0x1F600, false, 0},
  };
  for (const Case& c : cases) {
    unsigned char byte = 0;
    EXPECT_EQ(cp852::byteOf(c.character, byte), c.known)
        << "character " << static_cast<std::uint32_t>(c.character);
    EXPECT_EQ(byte, c.byte) << "untouched when unknown";
  }
}

// This holds only while no glyph occurs twice from 32 up. The two blanks stay apart because 32
// shows U+0020 and 255 shows U+00A0.
TEST(Cp852, EveryPrintableByteComesBackFromItsGlyph) {
  for (int byte = 32; byte < 256; ++byte) {
    unsigned char back = 0;
    ASSERT_TRUE(cp852::byteOf(cp852::glyphOf(static_cast<unsigned char>(byte)), back)) << byte;
    EXPECT_EQ(back, byte);
  }
}

}  // namespace
