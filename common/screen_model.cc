/*
 * Keeps a grid of cells and a cursor, and reports what each byte or glyph did so that a caller can
 * mirror it. Each row counts its held cells; what lies past that count is stale until
 * holdCursorRow blanks it. Clearing therefore only zeroes the counts, and scrolling copies held
 * cells alone.
 */
#include "common/screen_model.h"

#include <algorithm>

void ScreenModel::reset(int columns, int rows) {
  columns_ = std::clamp(columns, 1, MaxColumns);
  rows_ = std::clamp(rows, 1, MaxRows);
  clear();
  // Must follow clear, which puts the cursor in row 0.
  row_ = rows_ - 1;
}

void ScreenModel::clear() {
  std::fill_n(heldColumns_.begin(), rows_, 0);
  wideShown_ = false;
  column_ = 0;
  row_ = 0;
}

void ScreenModel::lineFeed() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  const auto screen = cells_.begin();
  for (int row = 0; row + 1 < rows_; ++row) {
    heldColumns_[row] = heldColumns_[row + 1];
    // Going from the top down, each row is copied up before its own place is overwritten.
    std::copy_n(screen + (row + 1) * columns_, heldColumns_[row], screen + row * columns_);
  }
  heldColumns_[rows_ - 1] = 0;
}

void ScreenModel::holdCursorRow(int end) {
  const int held = heldColumns_[row_];
  if (end <= held) return;
  // With 3 cells held and an end of 10, cells 3 to 9 turn blank.
  std::fill_n(cells_.begin() + row_ * columns_ + held, end - held, BlankCell);
  heldColumns_[row_] = static_cast<std::uint16_t>(end);
}

ScreenEffect ScreenModel::put(unsigned char byte) {
  switch (byte) {
    case 7:
      return ScreenEffect::Bell;
    case 8:
      if (column_ == 0) return ScreenEffect::Stayed;
      --column_;
      return ScreenEffect::Back;
    case 13:
      column_ = 0;
      return ScreenEffect::Return;
    case 10:
      lineFeed();
      return ScreenEffect::LineFeed;
    default:
      return putGlyph({ScreenCell::Holds::Byte, byte}, 1).wrapped ? ScreenEffect::GlyphWrap
                                                                  : ScreenEffect::Glyph;
  }
}

GlyphPlacement ScreenModel::putGlyph(ScreenCell glyph, int columns) {
  GlyphPlacement placement;
  // A wide glyph is not split: in column 79 of 80, 79 + 2 exceeds 80, so it starts the next row.
  if (columns > 1 && column_ + columns > columns_) {
    column_ = 0;
    lineFeed();
    placement.wrappedFirst = true;
  }
  // The glyph's cells and the one after it, which the blanking of a wide character may take.
  holdCursorRow(std::min(column_ + columns + 1, columns_));
  if (cursorCell(0).holds == ScreenCell::Holds::WideRest) {
    cursorCell(-1) = BlankCell;
    placement.blankedBefore = true;
  }
  // Tested before the glyph is stored, which would hide that a right half is about to lose its
  // left.
  if (cursorCell(columns - 1).holds == ScreenCell::Holds::WideCharacter) {
    cursorCell(columns) = BlankCell;
    placement.blankedAfter = true;
  }
  if (columns > 1) {
    wideShown_ = true;
    glyph.holds = ScreenCell::Holds::WideCharacter;
    cursorCell(1) = {ScreenCell::Holds::WideRest, 0};
  }
  cursorCell(0) = glyph;
  column_ += columns;
  if (column_ < columns_) return placement;
  column_ = 0;
  lineFeed();
  placement.wrapped = true;
  return placement;
}
