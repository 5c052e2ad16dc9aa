#include "chars/cp852.h"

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
  return false;
}

std::array<unsigned char, 256> firstBytesShowing(const std::array<char16_t, 256>& characters) {
  std::array<unsigned char, 256> bytes;
  bytes.fill('?');
  // From the last byte back, so that the first one showing a glyph is the one kept. A glyph may
  // belong to a control byte and to a letter both (the section sign does).
  for (int local = 255; local >= 0; --local) {
    const char16_t character = characters[local];
    if (character == 0) continue;
    unsigned char byte = 0;
    if (byteOf(character, byte)) bytes[byte] = static_cast<unsigned char>(local);
    for (std::size_t control = 0; control < glyphs::controlGlyphs.size(); ++control)
      if (glyphs::controlGlyphs[control] == character)
        bytes[control] = static_cast<unsigned char>(local);
  }
  return bytes;
}

}  // namespace cp852
