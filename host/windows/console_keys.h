#pragma once

// The bytes that a key of the Windows console stands for, as a terminal would send them to the
// key decoder (key_decoder.h): a typed character in UTF-8, Esc as ESC alone, Enter as CR,
// Backspace as BS, Ctrl and a letter as its control code. Keys without a character (arrows,
// function keys, Shift and the like), key releases and Alt combinations give no byte at all, so
// they are dropped whole; Ctrl-C is the interrupt key.

#include <windows.h>

#include <array>
#include <cstdint>

struct ConsoleKey {
  std::array<unsigned char, 4> bytes{};
  std::uint8_t count = 0;    // 0: nothing to take
  std::uint16_t repeat = 1;  // the key held down: its bytes that many times
  bool isBreak = false;      // Ctrl-C
};

ConsoleKey consoleKeyOf(const INPUT_RECORD& record);
