/*
 * Turns a run of UTF-16 bytes into UTF-8 one character at a time, writing each only when it fits
 * whole. No state is kept between calls: the caller gives the bytes beyond `consumed` again at the
 * head of its next run. Finding the byte order mark does not skip it, so a mark left in the input
 * comes out as U+FEFF.
 */
#include "chars/utf16.h"

namespace utf16 {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Reads two bytes, so the caller checks that they are there.
char32_t unitAt(const unsigned char* bytes, ByteOrder order) {
  return order == ByteOrder::LittleEndian ? char32_t{bytes[0]} | char32_t{bytes[1]} << 8
                                          : char32_t{bytes[0]} << 8 | char32_t{bytes[1]};
}

std::size_t utf8Length(char32_t character) {
  if (character < 0x80) return 1;
  if (character < 0x800) return 2;
  if (character < 0x10000) return 3;
  return 4;
}

// `length` must be what utf8Length gives. Fills from the last byte back, six bits each: U+0171
// gives B1, and the 5 left over joins C0 as C5.
void putUtf8(char32_t character, std::size_t length, unsigned char* out) {
  if (length == 1) {
    out[0] = static_cast<unsigned char>(character);
    return;
  }
  static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (std::size_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    character >>= 6;
  }
  out[0] = static_cast<unsigned char>(leads[length] | character);
}

}  // namespace

std::optional<ByteOrder> orderOfMark(const unsigned char* bytes, std::size_t count) {
  if (count < 2) return std::nullopt;
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) return ByteOrder::LittleEndian;
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) return ByteOrder::BigEndian;
  return std::nullopt;
}

Converted toUtf8(const unsigned char* in, std::size_t inCount, ByteOrder order, bool inputEnds,
                 unsigned char* out, std::size_t outCapacity) {
  Converted done;
  while (done.consumed < inCount) {
    const std::size_t left = inCount - done.consumed;
    const unsigned char* unit = in + done.consumed;
    char32_t character = Replacement;
    std::size_t taken = 1;  // an odd last byte
    if (left >= 2) {
      const char32_t first = unitAt(unit, order);
      // A high surrogate without its partner takes just its own unit, so the unit after it is read
      // afresh.
      taken = 2;
      if (isHighSurrogate(first)) {
        if (left >= 4) {
          const char32_t second = unitAt(unit + 2, order);
          if (isLowSurrogate(second)) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            character = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            taken = 4;
          }
        } else if (!inputEnds) {
          break;  // its low surrogate may come with the next bytes
        }
      } else if (!isLowSurrogate(first)) {
        character = first;
      }
    } else if (!inputEnds) {
      break;  // the other byte of the unit may come with the next bytes
    }
    const std::size_t length = utf8Length(character);
    // `produced` never exceeds the capacity, so the subtraction cannot wrap.
    if (outCapacity - done.produced < length) break;
    putUtf8(character, length, out + done.produced);
    done.produced += length;
    done.consumed += taken;
  }
  return done;
}

}  // namespace utf16
