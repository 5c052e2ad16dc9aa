#pragma once

// Code page 852 bytes as Unicode characters: what the screen shows for each byte, and which byte
// a typed character stands for.

namespace cp852 {

// The character shown for the byte: the PC glyphs for the control bytes 1 to 31 and 127, a
// blank for 0.
char32_t glyphOf(unsigned char byte);

// The byte from 32 to 255 whose glyph is `character`; false when code page 852 lacks it.
bool byteOf(char32_t character, unsigned char& byte);

}  // namespace cp852
