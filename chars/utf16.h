#pragma once

// UTF-16 input turned into UTF-8 as it is read: the byte order that a file's byte order mark
// names, and the conversion of a run of its bytes. A lone surrogate and an odd last byte each
// become U+FFFD, so the UTF-8 given is always valid.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace utf16 {

enum class ByteOrder : std::uint8_t { LittleEndian, BigEndian };

// The byte order named by a UTF-16 byte order mark at the start of `bytes` (FF FE or FE FF);
// nothing for any other start.
std::optional<ByteOrder> orderOfMark(const unsigned char* bytes, std::size_t count);

struct Converted {
  std::size_t consumed = 0;  // bytes of the input taken
  std::size_t produced = 0;  // UTF-8 bytes given
};

// Converts the input's characters to UTF-8 while `out` has room for them. A character that the
// input holds only the start of (an odd byte, a high surrogate as its last unit) is left
// unconsumed for the next run, unless `inputEnds`: then it becomes U+FFFD.
Converted toUtf8(const unsigned char* in, std::size_t inCount, ByteOrder order, bool inputEnds,
                 unsigned char* out, std::size_t outCapacity);

}  // namespace utf16
