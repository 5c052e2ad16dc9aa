#pragma once

// The keyboard line: typed characters are kept and echoed, the editing keys take them back or
// bring back what was taken from the end, Enter ends it. Pure: the echo goes to the caller.

#include <array>
#include <cstddef>
#include <string_view>

class LineEditor {
 public:
  static constexpr std::size_t MaxCharacters = 126;

  // The bytes that a key shows on the screen.
  struct Echo {
    // Removing a whole line shows BS blank BS for each character.
    std::array<unsigned char, 3 * MaxCharacters> bytes{};
    std::size_t count = 0;
  };

  // An empty line, with nothing to bring back.
  void reset();
  // Acts on one key code (see key_decoder.h); `echo` gets what to show. True when it was Enter.
  bool press(unsigned char key, Echo& echo);
  // The characters typed so far.
  std::string_view line() const { return {reinterpret_cast<const char*>(buffer_.data()), length_}; }

 private:
  void removeLast(Echo& echo);
  void restoreNext(Echo& echo);

  std::array<unsigned char, MaxCharacters> buffer_{};
  std::size_t length_ = 0;
  std::size_t longest_ = 0;  // the characters up to here can be brought back
};
