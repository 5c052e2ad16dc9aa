#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A text of 0 to 255 code page 852 bytes with its length. It lives in place: nothing is
// allocated, and bytes pass through unchanged.
class Text {
 public:
  static constexpr std::size_t Capacity = 255;

  // Only the first `length()` bytes are ever read. An empty text is all zero, so that a table of
  // texts takes no room in the program file; one made to be filled at once is left unfilled, as
  // each line read is, and costs no filling.
  constexpr Text() : bytes_{} {}
  struct Unfilled {};
  explicit Text(Unfilled /*unused*/) {}
  // Keeps the first Capacity bytes of `bytes`.
  explicit Text(std::string_view bytes) { assign(bytes); }

  std::string_view view() const { return {bytes_.data(), length_}; }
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
    bytes_[length_++] = byte;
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
  std::array<char, Capacity> bytes_;
};
