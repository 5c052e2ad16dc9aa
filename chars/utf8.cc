#include "chars/utf8.h"

namespace utf8 {
namespace {

// The bytes that may follow the first byte of a character, and how many follow it (the Unicode
// Standard, table 3-7, which RFC 3629 also gives). The second byte's range is narrower after E0,
// ED, F0 and F4: that excludes the overlong forms, the surrogates and everything above U+10FFFF.
struct Sequence {
  std::size_t length = 0;  // 0: the byte starts no character
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
};

constexpr Sequence sequenceOf(unsigned char first) {
  if (first < 0x80) return {1};
  if (first < 0xC2)
    return {};  // a continuation byte, or C0 and C1, which only start overlong forms
  if (first < 0xE0) return {2};
  if (first == 0xE0) return {3, 0xA0, 0xBF};
  if (first == 0xED) return {3, 0x80, 0x9F};
  if (first < 0xF0) return {3};
  if (first == 0xF0) return {4, 0x90, 0xBF};
  if (first < 0xF4) return {4};
  if (first == 0xF4) return {4, 0x80, 0x8F};
  return {};  // F5 to FF are never used
}

bool continues(const Sequence& sequence, std::size_t index, unsigned char byte) {
  if (index == 1) return byte >= sequence.secondLow && byte <= sequence.secondHigh;
  return byte >= 0x80 && byte <= 0xBF;
}

unsigned char byteAt(std::string_view text, std::size_t position) {
  return static_cast<unsigned char>(text[position]);
}

// How many bytes of the text from `position` on form one valid character, or the start of one
// that the text ends in: `whole` tells which. 0 when the bytes there are no UTF-8.
std::size_t validLength(std::string_view text, std::size_t position, bool& whole) {
  const Sequence sequence = sequenceOf(byteAt(text, position));
  whole = false;
  if (sequence.length == 0) return 0;
  std::size_t index = 1;
  for (; index < sequence.length; ++index) {
    if (position + index == text.size()) return index;
    if (!continues(sequence, index, byteAt(text, position + index))) return 0;
  }
  whole = true;
  return index;
}

}  // namespace

// Real code page 852 text is never taken for UTF-8. Its Hungarian lower-case letters á, é, í, ó,
// ö, ő, ú and ü are bytes 80 to BF, which in UTF-8 only continue a character, and ű is FB, which
// UTF-8 never uses. So a name where one of them follows an ASCII letter or a blank is no valid
// UTF-8. The capitals Á (B5), É (90), Ö (99), Ő (8A) and Ü (9A) only continue a character too.
// Í, Ó, Ú and Ű start one that needs continuation bytes: a pair such as Í Á (D6 B5) may form a
// character, but the lower-case letters of a name around it break the form.
bool isUtf8From(std::string_view text, std::size_t position) {
  while (position < text.size()) {
    while (position < text.size() && byteAt(text, position) < 0x80) ++position;
    if (position == text.size()) break;
    bool whole = false;
    const std::size_t length = validLength(text, position, whole);
    if (!whole) return false;
    position += length;
  }
  return true;
}

char32_t nextCharacter(std::string_view text, std::size_t& position) {
  const unsigned char first = byteAt(text, position);
  const std::size_t length = sequenceOf(first).length;
  if (length <= 1) {
    ++position;
    return first;
  }
  // The first byte keeps 7 - length bits; each following byte gives 6.
  char32_t character = first & (0x7F >> length);
  for (std::size_t index = 1; index < length; ++index)
    character = (character << 6) | (byteAt(text, position + index) & 0x3F);
  position += length;
  return character;
}

std::size_t cutCharacterLength(std::string_view kept, unsigned char next) {
  std::size_t position = 0;
  while (position < kept.size()) {
    bool whole = false;
    const std::size_t length = validLength(kept, position, whole);
    if (length == 0) return 0;
    if (!whole) {
      const Sequence sequence = sequenceOf(byteAt(kept, position));
      return continues(sequence, length, next) ? length : 0;
    }
    position += length;
  }
  return 0;
}

}  // namespace utf8
