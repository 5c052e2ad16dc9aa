#pragma once

// The program targets' screens held against the terminal emulator of the screen target
// (libvterm): what the tests' terminal was sent is fed to it as well, every control and sequence
// must be one it knows too, and where it shows every character in one cell, each cell and the
// cursor agree with the tests' terminal.

#include <vterm.h>

#include <cstdio>
#include <map>

#include "chars/cp852.h"
#include "fuzz/check.h"
#include "testsupport/terminal_screen.h"

namespace emulator_check {

inline int unknownSequences = 0;

inline int countUnknown() {
  ++unknownSequences;
  return 1;
}

// The code page 852 byte whose glyph a cell shows, as the tests' terminal reads it back.
inline unsigned char byteOf(char32_t character) {
  static const std::map<char32_t, unsigned char> bytes = [] {
    std::map<char32_t, unsigned char> map;
    for (int byte = 0; byte < 256; ++byte)
      map[cp852::glyphOf(static_cast<unsigned char>(byte))] = static_cast<unsigned char>(byte);
    return map;
  }();
  const auto found = bytes.find(character);
  return found == bytes.end() ? '?' : found->second;
}

// Whether the emulator moves its cursor one column for each character of `bytes` beyond ASCII
// (the controls and sequences among them are ASCII).
inline bool everyCharacterOneColumn(const std::string& bytes) {
  static VTerm* probe = [] {
    VTerm* created = vterm_new(1, 8);
    vterm_set_utf8(created, 1);
    return created;
  }();
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > 1) {
      std::string probed =
          "\x1b"
          "ca" +
          bytes.substr(i, length);
      vterm_input_write(probe, probed.data(), probed.size());
      VTermPos cursor{};
      vterm_state_get_cursorpos(vterm_obtain_state(probe), &cursor);
      if (cursor.col != 2) return false;
    }
    i += length;
  }
  return true;
}

inline void check(const TerminalScreen& screen) {
  VTerm* terminal = vterm_new(screen.rows(), screen.columns());
  vterm_set_utf8(terminal, 1);
  VTermScreen* shown = vterm_obtain_screen(terminal);
  vterm_screen_reset(shown, 1);
  static VTermParserCallbacks fallbacks{};
  fallbacks.control = [](unsigned char, void*) { return countUnknown(); };
  fallbacks.escape = [](const char*, std::size_t, void*) { return countUnknown(); };
  fallbacks.csi = [](const char*, const long*, int, const char*, char, void*) {
    return countUnknown();
  };
  fallbacks.osc = [](const char*, std::size_t, void*) { return countUnknown(); };
  fallbacks.dcs = [](const char*, std::size_t, void*) { return countUnknown(); };
  unknownSequences = 0;
  vterm_screen_set_unrecognised_fallbacks(shown, &fallbacks, nullptr);
  vterm_input_write(terminal, screen.received().data(), screen.received().size());
  FUZZ_CHECK(unknownSequences == 0);

  // The tests' terminal gives every character one cell: only then can the two be compared.
  const bool oneCellEach = everyCharacterOneColumn(screen.received());
  if (oneCellEach) {
    for (int row = 0; row < screen.rows(); ++row) {
      std::string cells;
      for (int column = 0; column < screen.columns(); ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(shown, VTermPos{row, column}, &cell);
        cells += static_cast<char>(cell.chars[0] == 0 ? ' ' : byteOf(cell.chars[0]));
      }
      cells.erase(cells.find_last_not_of(' ') + 1);
      if (cells != screen.row(row))
        (void)std::fprintf(stderr, "row %d: emulator \"%s\", tests' terminal \"%s\"\n", row,
                           cells.c_str(), screen.row(row).c_str());
      FUZZ_CHECK(cells == screen.row(row));
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &cursor);
    FUZZ_CHECK(cursor.row == screen.cursorRow() && cursor.col == screen.cursorColumn());
  }
  vterm_free(terminal);
}

}  // namespace emulator_check
