#include "common/screen_model.h"

#include <algorithm>

void ScreenModel::reset(int columns, int rows) {
  columns_ = std::clamp(columns, 1, MaxColumns);
  rows_ = std::clamp(rows, 1, MaxRows);
  bells_ = 0;
  clear();
  row_ = rows_ - 1;
}

void ScreenModel::clear() {
  std::fill_n(rowHeld_.begin(), rows_, false);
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
    rowHeld_[row] = rowHeld_[row + 1];
    if (rowHeld_[row])
      std::copy_n(screen + (row + 1) * columns_, columns_, screen + row * columns_);
  }
  rowHeld_[rows_ - 1] = false;
}

void ScreenModel::holdCursorRow() {
  if (rowHeld_[row_]) return;
  std::fill_n(cells_.begin() + row_ * columns_, columns_, BlankCell);
  rowHeld_[row_] = true;
}

ScreenEffect ScreenModel::put(unsigned char byte) {
  switch (byte) {
    case 7:
      ++bells_;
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
  if (columns > 1 && column_ + columns > columns_) {
    column_ = 0;
    lineFeed();
    placement.wrappedFirst = true;
  }
  holdCursorRow();
  if (cursorCell(0).holds == ScreenCell::Holds::WideRest) {
    cursorCell(-1) = BlankCell;
    placement.blankedBefore = true;
  }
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

std::size_t ScreenModel::putPlainRun(const unsigned char* bytes, std::size_t count) {
  if (wideShown_) return 0;
  const std::size_t room = static_cast<std::size_t>(columns_ - 1 - column_);
  const std::size_t most = count < room ? count : room;
  holdCursorRow();
  ScreenCell* cells = &cursorCell(0);
  std::size_t taken = 0;
  while (taken < most && !isControl(bytes[taken])) {
    cells[taken] = {ScreenCell::Holds::Byte, bytes[taken]};
    ++taken;
  }
  column_ += static_cast<int>(taken);
  return taken;
}
