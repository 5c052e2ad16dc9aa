#include "common/screen_model.h"

#include <algorithm>
#include <cstring>

void ScreenModel::reset(int columns, int rows) {
  columns_ = std::clamp(columns, 1, MaxColumns);
  rows_ = std::clamp(rows, 1, MaxRows);
  bells_ = 0;
  clear();
  row_ = rows_ - 1;
}

void ScreenModel::clear() {
  std::memset(cells_.data(), Blank, static_cast<std::size_t>(columns_) * rows_);
  column_ = 0;
  row_ = 0;
}

void ScreenModel::lineFeed() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  const std::size_t rowSize = columns_;
  std::memmove(cells_.data(), cells_.data() + rowSize, rowSize * (rows_ - 1));
  std::memset(cells_.data() + rowSize * (rows_ - 1), Blank, rowSize);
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
      cells_[row_ * columns_ + column_] = byte;
      if (++column_ < columns_) return ScreenEffect::Glyph;
      column_ = 0;
      lineFeed();
      return ScreenEffect::GlyphWrap;
  }
}
