#pragma once

// Turns the bytes a terminal sends for keys into the key codes the keyboard line is edited with:
// a code page 852 character from 32 to 255, or a control code (8 Backspace, 13 Enter, 27 Esc,
// 1 to 31 the Ctrl keys). Escape sequences of keys without a character are dropped whole.

#include <cstdint>

#include "chars/display_charset.h"

namespace key {
inline constexpr unsigned char CtrlA = 1;
inline constexpr unsigned char CtrlD = 4;
inline constexpr unsigned char CtrlF = 6;
inline constexpr unsigned char Backspace = 8;
inline constexpr unsigned char Enter = 13;
inline constexpr unsigned char CtrlS = 19;
inline constexpr unsigned char Esc = 27;
}  // namespace key

class KeyDecoder {
 public:
  // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
  static constexpr int EscapeWaitMs = 50;

  // Typed bytes in `charset`: UTF-8, or its 8-bit set. It must outlive the decoder.
  explicit KeyDecoder(const DisplayCharset& charset) : charset_(&charset) {}

  // Takes the next byte; true with `key` set when the byte completes a key.
  bool feed(unsigned char byte, unsigned char& key);
  // True after an ESC that nothing has followed yet: wait EscapeWaitMs for more.
  bool awaitsEscapeEnd() const { return state_ == State::Escape; }
  // Nothing came in time: a lone ESC becomes the Esc key (true, `key` set).
  bool timeOut(unsigned char& key);

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,         // after ESC
    ControlString,  // after ESC [, up to the final byte
    LinuxFunction,  // after ESC [ [: one more byte (the Linux console's F1 to F5)
    SingleShift,    // after ESC O: one more byte
    Utf8,           // inside a UTF-8 sequence
  };

  bool ground(unsigned char byte, unsigned char& key);
  bool utf8(unsigned char byte, unsigned char& key);

  const DisplayCharset* charset_;
  State state_ = State::Ground;
  char32_t character_ = 0;          // UTF-8: the bits so far
  std::uint8_t continuations_ = 0;  // UTF-8: bytes still to come
  char32_t lowest_ = 0;             // UTF-8: the smallest character of this length
  bool controlStringStarted_ = false;
};
