#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A text of 0 to 255 bytes with its length: a name as the input file holds it, code page 852
// or UTF-8 (see utf8.h), or a text of the program's own. It lives in place: nothing is
// allocated, and bytes pass through unchanged.
class Text {
 public:
  static constexpr std::size_t Capacity = 255;

  // Only the first `length()` bytes are ever read, so a new text leaves the rest unfilled, even
  // as `Text{}` (a line read costs no filling of 255 bytes); they are unsigned char, which a
  // copy may take unfilled. A table of texts in static storage is all zero and takes no room in
  // the program file.
  constexpr Text() {}  // NOLINT(modernize-use-equals-default): as `Text{}` too
  // Keeps the first Capacity bytes of `bytes`.
  explicit Text(std::string_view bytes) { assign(bytes); }

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), length_}; }
  std::size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }
  bool full() const { return length_ == Capacity; }

  void clear() { length_ = 0; }
  // Keeps the first `length` bytes.
  void shorten(std::size_t length) {
    if (length < length_) length_ = static_cast<std::uint8_t>(length);
  }
  // Appends one byte; returns false and changes nothing when the text is full.
  bool append(char byte) {
    if (full()) return false;
    bytes_[length_++] = static_cast<unsigned char>(byte);
    return true;
  }
  // Appends the first bytes of `bytes` that fit.
  void appendSome(std::string_view bytes) {
    const std::size_t taken = std::min(bytes.size(), Capacity - length_);
    std::copy_n(bytes.data(), taken, bytes_.data() + length_);
    length_ = static_cast<std::uint8_t>(length_ + taken);
  }
  void assign(std::string_view bytes) {
    length_ = 0;
    appendSome(bytes);
  }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }

 private:
  std::uint8_t length_ = 0;
  std::array<unsigned char, Capacity> bytes_;
};
