#pragma once

// The terminal bytes of one statement, held until its end so that they go out in one write.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "chars/display_charset.h"

// Receives a frame; must take all of it (or drop it).
using FrameSink = void (*)(const unsigned char* bytes, std::size_t count);

class ScreenFrame {
 public:
  static constexpr std::size_t Capacity = 16 * 1024;
  // The most that one byte of a UTF-8 text makes in the frame: a character's bytes, a wrap
  // before it, the blanking of a half wide character on both sides, and a wrap after it.
  static constexpr std::size_t MostBytesPerTextByte = 4 + 2 + 2 + 12 + 2;

  // Appends to the frame from a position of its own, which `close` gives back to the frame;
  // until then, the frame changes only through it. A byte store may change any
  // object, so a loop that appended through the frame's own count would read that count, and
  // every field its own step needs, once more for each byte; a writer's position stays in a
  // register, and so does the state the loop keeps in locals beside it.
  class Writer {
   public:
    explicit Writer(ScreenFrame& frame) : frame_(frame), next_(frame.bytes_.data() + frame.used_) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Not a destructor: one would bring in the exception tables' machinery, whose relocations
    // cost every run more at start than the writer saves.
    void close() { frame_.used_ = static_cast<std::size_t>(next_ - frame_.bytes_.data()); }

    // A statement with more output than a frame holds goes out in several writes: the frame is
    // sent first when the bytes do not fit behind what it holds.
    void append(const unsigned char* bytes, std::size_t count) {
      assert(count <= Capacity);
      makeRoom(count);
      assert(next_ + count <= end());
      // A loop: the counts are a few bytes, and memcpy of a count not known here is a call.
      for (std::size_t index = 0; index < count; ++index) next_[index] = bytes[index];
      next_ += count;
    }
    void append(std::string_view text) {
      append(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    // The terminal bytes of one glyph: the form is copied whole, and its first `count` bytes
    // kept.
    void append(const GlyphForm& form) {
      makeRoom(form.bytes.size());
      assert(next_ + form.bytes.size() <= end());
      std::memcpy(next_, form.bytes.data(), form.bytes.size());
      next_ += form.count;
    }
    // Sends what is held when fewer than `count` bytes of room are left.
    void makeRoom(std::size_t count) {
      if (count > static_cast<std::size_t>(end() - next_)) next_ = frame_.sendUpTo(next_);
    }

   private:
    unsigned char* end() const { return frame_.bytes_.data() + Capacity; }

    ScreenFrame& frame_;
    unsigned char* next_;
  };

  void start(FrameSink sink);
  void append(std::string_view text) {
    Writer out(*this);
    out.append(text);
    out.close();
  }
  void send();

 private:
  // Sends the bytes before `end`; gives where the next byte goes.
  unsigned char* sendUpTo(const unsigned char* end);

  FrameSink sink_ = nullptr;
  std::size_t used_ = 0;
  std::array<unsigned char, Capacity> bytes_{};
};
