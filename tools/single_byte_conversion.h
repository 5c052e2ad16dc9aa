#pragma once

// Build-time and test helper: what the C library's converter makes of one character.

#include <iconv.h>

#include <cstddef>

// The one byte that `converter` turns the character in `in` into; "?" when it fails or gives
// anything but a single byte.
inline unsigned char singleByteOf(iconv_t converter, const unsigned char* in, std::size_t length) {
  char* from = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
  std::size_t inLeft = length;
  char local[8];
  char* out = local;
  std::size_t outLeft = sizeof local;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  bool converted = iconv(converter, &from, &inLeft, &out, &outLeft) == 0 && inLeft == 0 &&
                   iconv(converter, nullptr, nullptr, &out, &outLeft) == 0;
  return converted && out - local == 1 ? static_cast<unsigned char>(local[0]) : '?';
}
