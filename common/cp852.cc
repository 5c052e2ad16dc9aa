/*
 * Turns a character into its code page 852 byte by trying ASCII, then the house glyph, then the
 * upper half in order.
 */
#include "common/cp852.h"

#include <cstddef>

namespace cp852 {

bool byteOf(char32_t character, unsigned char& byte) {
  if (character >= 32 && character < 127) {
    byte = static_cast<unsigned char>(character);
    return true;
  }
  if (character == glyphs::houseGlyph) {
    byte = 127;
    return true;
  }
  for (std::size_t i = 0; i < glyphs::upperHalf.size(); ++i) {
    if (glyphs::upperHalf[i] == character) {
      byte = static_cast<unsigned char>(128 + i);
      return true;
    }
  }
  // `byte` keeps its old value here.
  return false;
}

}  // namespace cp852
