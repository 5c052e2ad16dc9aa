#include "console/key_decoder.h"

#include "chars/cp852.h"

namespace {
constexpr unsigned char Delete = 127;
constexpr unsigned char LineFeed = 10;
}  // namespace

bool KeyDecoder::timeOut(unsigned char& key) {
  if (state_ != State::Escape) return false;
  state_ = State::Ground;
  key = key::Esc;
  return true;
}

bool KeyDecoder::feed(unsigned char byte, unsigned char& key) {
  switch (state_) {
    case State::Ground:
      return ground(byte, key);
    case State::Escape:
      if (byte == '[') {
        state_ = State::ControlString;
        controlStringStarted_ = false;
      } else if (byte == 'O') {
        state_ = State::SingleShift;
      } else if (byte != key::Esc) {
        // An Alt combination: ESC and its key are dropped together. A second ESC may start a
        // sequence of its own, so it keeps the state.
        state_ = State::Ground;
      }
      return false;
    case State::ControlString:
      if (byte == '[' && !controlStringStarted_) {
        state_ = State::LinuxFunction;
        return false;
      }
      controlStringStarted_ = true;
      if (byte >= 0x20 && byte <= 0x3F) return false;  // parameters and intermediates
      state_ = State::Ground;
      if (byte >= 0x40 && byte <= 0x7E) return false;  // the final byte
      return ground(byte, key);  // a broken sequence: the byte counts on its own
    case State::LinuxFunction:
    case State::SingleShift:
      state_ = State::Ground;
      return false;
    case State::Utf8:
      return utf8(byte, key);
  }
  return false;
}

bool KeyDecoder::ground(unsigned char byte, unsigned char& key) {
  if (byte == key::Esc) {
    state_ = State::Escape;
    return false;
  }
  if (byte < 128) {
    if (byte == Delete)
      key = key::Backspace;
    else if (byte == LineFeed)
      key = key::Enter;
    else
      key = byte;
    return true;
  }
  if (!charset_->isUtf8()) return charset_->fromLocal(byte, key);
  if (byte >= 0xC2 && byte <= 0xDF) {
    continuations_ = 1;
    character_ = byte & 0x1F;
    lowest_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    continuations_ = 2;
    character_ = byte & 0x0F;
    lowest_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    continuations_ = 3;
    character_ = byte & 0x07;
    lowest_ = 0x10000;
  } else {
    return false;  // a stray continuation byte or no UTF-8 lead byte at all
  }
  state_ = State::Utf8;
  return false;
}

bool KeyDecoder::utf8(unsigned char byte, unsigned char& key) {
  if ((byte & 0xC0) != 0x80) {
    // The sequence broke off: it is dropped, and the byte starts afresh.
    state_ = State::Ground;
    return ground(byte, key);
  }
  character_ = (character_ << 6) | (byte & 0x3F);
  if (--continuations_ > 0) return false;
  state_ = State::Ground;
  bool valid = character_ >= lowest_ && character_ <= 0x10FFFF &&
               !(character_ >= 0xD800 && character_ <= 0xDFFF);
  return valid && cp852::byteOf(character_, key);
}
