/*
 * Re-encodes UTF-8 as UTF-16 bytes in either order, one character at a time. The first byte gives
 * the character's length and leading bits, and each later byte adds six more. Continuation bytes
 * aren't checked, so the text must be valid and complete.
 */
#include "testsupport/utf16_bytes.h"

namespace {

std::string unitBytes(char32_t unit, Utf16Order order) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  return order == Utf16Order::LittleEndian ? std::string{low, high} : std::string{high, low};
}

}  // namespace

std::string utf16Units(const std::string& utf8, Utf16Order order) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto first = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    static constexpr unsigned firstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t character = first & firstBits[length];
    for (std::size_t i = 1; i < length; ++i)
      character = character << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    at += length;
    if (character < 0x10000) {
      out += unitBytes(character, order);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D and its low ten, 0x200,
      // give DE00.
      out += unitBytes(0xD800 + ((character - 0x10000) >> 10), order);
      out += unitBytes(0xDC00 + ((character - 0x10000) & 0x3FF), order);
    }
  }
  return out;
}

std::string utf16File(const std::string& utf8, Utf16Order order) {
  std::string file = unitBytes(0xFEFF, order);
  file += utf16Units(utf8, order);
  return file;
}
