/*
 * Sizes, clears and scrolls the cell grid; rows are blanked through their held counts alone, so
 * stale cells stay in the array unread.
 */
#include "screen/screen_model.h"

#include <algorithm>

void ScreenModel::reset(int columns, int rows) {
  columns_ = std::clamp(columns, 1, MaxColumns);
  rows_ = std::clamp(rows, 1, MaxRows);
  clear();
  // Must follow clear(), which sets the row to 0.
  row_ = rows_ - 1;
}

void ScreenModel::clear() {
  std::fill_n(heldColumns_.begin(), rows_, 0);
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
    // The count moves first because the copy uses it; going from the top down, each row is read
    // before the next step overwrites it.
    heldColumns_[row] = heldColumns_[row + 1];
    std::copy_n(screen + (row + 1) * columns_, heldColumns_[row], screen + row * columns_);
  }
  heldColumns_[rows_ - 1] = 0;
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
