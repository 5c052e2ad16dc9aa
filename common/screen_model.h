#pragma once

// The screen as the programs see it: cells of code page 852 bytes, the cursor and the bell,
// changed byte by byte by the screen rules. Pure state; the renderer mirrors it on a terminal.

#include <array>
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

class ScreenModel {
 public:
  // A larger terminal is taken as this size: its lines wrap after MaxColumns columns.
  static constexpr int MaxColumns = 1024;
  static constexpr int MaxRows = 512;
  static constexpr unsigned char Blank = ' ';

  // A blank screen of the given size (clamped to 1 up to the maximum) with the cursor at column 0
  // of the bottom row: where a terminal's cursor is taken to be until the screen is cleared.
  void reset(int columns, int rows);
  // Shows one byte at the cursor by the screen rules.
  ScreenEffect put(unsigned char byte);
  // Every cell blank, the cursor at the top left.
  void clear();

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  int bellCount() const { return bells_; }
  unsigned char cell(int column, int row) const { return cells_[row * columns_ + column]; }

 private:
  // Down one row, or the whole screen up one row from the bottom row.
  void lineFeed();

  int columns_ = 1;
  int rows_ = 1;
  int column_ = 0;
  int row_ = 0;
  int bells_ = 0;
  std::array<unsigned char, MaxColumns * MaxRows> cells_{};
};
