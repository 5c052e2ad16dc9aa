#pragma once

// The terminal bytes of one statement, held until its end so that they go out in one write.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "common/display_charset.h"

// Receives a frame; must take all of it (or drop it).
using FrameSink = void (*)(const unsigned char* bytes, std::size_t count);

class ScreenFrame {
 public:
  static constexpr std::size_t Capacity = 16 * 1024;
  // The most that one byte of a UTF-8 text makes in the frame: a character's bytes, a wrap
  // before it, the blanking of a half wide character on both sides, and a wrap after it.
  static constexpr std::size_t MostBytesPerTextByte = 4 + 2 + 2 + 12 + 2;

  void start(FrameSink sink);
  // A statement with more output than a frame holds goes out in several writes: the frame is
  // sent first when the bytes do not fit behind what it holds.
  void append(const unsigned char* bytes, std::size_t count) {
    assert(count <= Capacity);
    makeRoom(count);
    assert(used_ + count <= Capacity);
    unsigned char* out = bytes_.data() + used_;
    used_ += count;
    // A loop: the counts are a few bytes, and memcpy of a count not known here is a call.
    for (std::size_t index = 0; index < count; ++index) out[index] = bytes[index];
  }
  void append(std::string_view text) {
    append(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  // The terminal bytes of one glyph: the form is copied whole, and its first `count` bytes kept.
  void append(const GlyphForm& form) {
    makeRoom(form.bytes.size());
    assert(used_ + form.bytes.size() <= Capacity);
    std::memcpy(bytes_.data() + used_, form.bytes.data(), form.bytes.size());
    used_ += form.count;
  }
  // Sends what is held when fewer than `count` bytes of room are left.
  void makeRoom(std::size_t count) {
    if (used_ + count > Capacity) send();
  }
  void send();

 private:
  FrameSink sink_ = nullptr;
  std::size_t used_ = 0;
  std::array<unsigned char, Capacity> bytes_{};
};
