#pragma once

// The screen as the programs see it: cells that show code page 852 bytes or the characters of
// UTF-8 texts, the cursor, changed by the screen rules. Pure state; the renderer
// mirrors it on a terminal.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// What one byte did, for whoever mirrors the screen elsewhere.
enum class ScreenEffect : std::uint8_t {
  Bell,       // the bell rang; the cursor stayed
  Back,       // the cursor moved one column left
  Stayed,     // nothing changed (a backspace in column 0)
  Return,     // the cursor went to column 0 of its row
  LineFeed,   // the cursor went one row down, or the screen scrolled up under it
  Glyph,      // a cell took the byte's glyph and the cursor moved right
  GlyphWrap,  // as Glyph, in the last column: the cursor went on to the next row's column 0
};

// What one cell shows. A wide character fills two cells: its own and the one after it.
struct ScreenCell {
  enum class Holds : std::uint8_t {
    Byte,           // the glyph of a code page 852 byte
    Character,      // a character of a UTF-8 text, one column wide
    WideCharacter,  // the left half of a two-column character
    WideRest,       // the right half of the character in the cell before
  };
  Holds holds = Holds::Byte;
  char32_t code = 0;  // the byte or the character; 0 in a WideRest
};

// What placing one glyph did around the cursor, beyond taking its cells.
struct GlyphPlacement {
  bool wrappedFirst = false;   // two columns from the last column: the cursor went on first
  bool blankedBefore = false;  // the cell before it, the other half of a wide character, is blank
  bool blankedAfter = false;   // so is the cell after it
  bool wrapped = false;  // it took the last column: the cursor went on to the next row's column 0
};

class ScreenModel {
 public:
  // A larger terminal is taken as this size: its lines wrap after MaxColumns columns.
  static constexpr int MaxColumns = 1024;
  static constexpr int MaxRows = 512;
  static constexpr unsigned char Blank = ' ';
  static constexpr ScreenCell BlankCell{ScreenCell::Holds::Byte, Blank};

  // The bytes that move the cursor or ring the bell instead of showing a glyph: BEL, BS, LF and
  // CR. Every byte above CR shows a glyph, which the one test tells first.
  static bool isControl(unsigned char byte) {
    constexpr unsigned Controls = 1U << 7 | 1U << 8 | 1U << 10 | 1U << 13;
    return byte <= 13 && ((Controls >> byte) & 1U) != 0;
  }

  // A blank screen of the given size (clamped to 1 up to the maximum) with the cursor at column 0
  // of the bottom row: where a terminal's cursor is taken to be until the screen is cleared.
  void reset(int columns, int rows);
  // Shows one code page 852 byte at the cursor by the screen rules.
  ScreenEffect put(unsigned char byte);
  // Puts a glyph of 1 or 2 columns (at most the screen's width) at the cursor and moves the
  // cursor past it, as a terminal does: a wide glyph that would start in the last column goes to
  // the next row first, and a wide character that the glyph covers in part is blanked whole.
  // Inline: the renderer places every glyph through it, one byte at a time.
  GlyphPlacement putGlyph(ScreenCell glyph, int columns);
  // Places code page 852 bytes at the cursor as `putGlyph` places one-column glyphs, up to the
  // first control, the end of the bytes or the last column but one, while the cursor is at the
  // end of what its row holds: there no glyph blanks a neighbour or wraps. `shown(byte)` is
  // called for each byte placed, in order. Gives how many were placed: none when the cursor is
  // inside what its row holds or the first byte is a control.
  template <class Shown>
  std::size_t putFreshBytes(const unsigned char* bytes, std::size_t count, Shown shown);
  // Every cell blank, the cursor at the top left.
  void clear();

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  const ScreenCell& cellAt(int column, int row) const {
    if (column >= heldColumns_[row]) return BlankCell;
    return cells_[row * columns_ + column];
  }
  // The byte of a cell that shows a code page 852 byte; a blank for any other.
  unsigned char cell(int column, int row) const {
    const ScreenCell& shown = cellAt(column, row);
    return shown.holds == ScreenCell::Holds::Byte ? static_cast<unsigned char>(shown.code) : Blank;
  }

 private:
  // Down one row, or the whole screen up one row from the bottom row.
  void lineFeed();
  ScreenCell& cursorCell(int offset) { return cells_[row_ * columns_ + column_ + offset]; }
  // Makes the cursor's row hold its cells up to `end` columns, those not yet held blank.
  void holdCursorRow(int end);

  // All zero until `reset`: the program's model then takes no room in the program file.
  int columns_ = 0;
  int rows_ = 0;
  int column_ = 0;
  int row_ = 0;
  // A row keeps its cells from column 0 up to the last one written; those after are blank.
  // Clearing the screen or placing it at start touches no cell, and writing a line blanks none.
  std::array<std::uint16_t, MaxRows> heldColumns_{};
  std::array<ScreenCell, MaxColumns * MaxRows> cells_{};
};

inline void ScreenModel::holdCursorRow(int end) {
  const int held = heldColumns_[row_];
  if (end <= held) return;
  std::fill_n(cells_.begin() + row_ * columns_ + held, end - held, BlankCell);
  heldColumns_[row_] = static_cast<std::uint16_t>(end);
}

inline GlyphPlacement ScreenModel::putGlyph(ScreenCell glyph, int columns) {
  GlyphPlacement placement;
  if (columns > 1 && column_ + columns > columns_) {
    column_ = 0;
    lineFeed();
    placement.wrappedFirst = true;
  }
  // The cells before the cursor blank; those from it on are written now, or are held already.
  holdCursorRow(column_);
  const int held = heldColumns_[row_];
  // Only a held cell can hold half of a wide character, and both halves are held together.
  if (column_ < held && cursorCell(0).holds == ScreenCell::Holds::WideRest) {
    cursorCell(-1) = BlankCell;
    placement.blankedBefore = true;
  }
  if (column_ + columns - 1 < held &&
      cursorCell(columns - 1).holds == ScreenCell::Holds::WideCharacter) {
    cursorCell(columns) = BlankCell;
    placement.blankedAfter = true;
  }
  if (columns > 1) {
    glyph.holds = ScreenCell::Holds::WideCharacter;
    cursorCell(1) = {ScreenCell::Holds::WideRest, 0};
  }
  cursorCell(0) = glyph;
  column_ += columns;
  if (held < column_) heldColumns_[row_] = static_cast<std::uint16_t>(column_);
  if (column_ < columns_) return placement;
  column_ = 0;
  lineFeed();
  placement.wrapped = true;
  return placement;
}

template <class Shown>
inline std::size_t ScreenModel::putFreshBytes(const unsigned char* bytes, std::size_t count,
                                              Shown shown) {
  holdCursorRow(column_);
  if (column_ < heldColumns_[row_]) return 0;
  ScreenCell* const fresh = &cursorCell(0);
  const std::size_t room = std::min(count, static_cast<std::size_t>(columns_ - 1 - column_));
  std::size_t placed = 0;
  while (placed < room && !isControl(bytes[placed])) {
    fresh[placed] = {ScreenCell::Holds::Byte, bytes[placed]};
    shown(bytes[placed]);
    ++placed;
  }
  column_ += static_cast<int>(placed);
  heldColumns_[row_] = static_cast<std::uint16_t>(column_);
  return placed;
}
