#include "common/screen_model.h"

#include <algorithm>

namespace {

constexpr ScreenCell BlankCell{ScreenCell::Holds::Byte, ScreenModel::Blank};

}  // namespace

void ScreenModel::reset(int columns, int rows) {
  columns_ = std::clamp(columns, 1, MaxColumns);
  rows_ = std::clamp(rows, 1, MaxRows);
  bells_ = 0;
  clear();
  row_ = rows_ - 1;
}

void ScreenModel::clear() {
  std::fill_n(cells_.begin(), columns_ * rows_, BlankCell);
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
  std::copy(screen + columns_, screen + columns_ * rows_, screen);
  std::fill_n(screen + columns_ * (rows_ - 1), columns_, BlankCell);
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
  ScreenCell* cells = &cursorCell(0);
  std::size_t taken = 0;
  while (taken < most && !isControl(bytes[taken])) {
    cells[taken] = {ScreenCell::Holds::Byte, bytes[taken]};
    ++taken;
  }
  column_ += static_cast<int>(taken);
  return taken;
}
