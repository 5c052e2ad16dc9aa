/*
 * Checks the screen model by feeding it bytes or glyphs and comparing its cells, cursor and return
 * values with tables of expected results. All tests share one model, so each sets its size with
 * reset, and most then call clear to bring the cursor from the bottom row to the top left. Rows
 * are read back as text without trailing blanks: rowText shows plain bytes, while drawnRow also
 * tells the halves of wide characters apart. putAll feeds plain bytes; putSteps also places narrow
 * and wide characters.
 */
#include "screen/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Large enough to live outside the test's stack.
ScreenModel model;

std::string rowText(int row) {
  std::string text;
  for (int column = 0; column < model.columns(); ++column)
    text += static_cast<char>(model.cell(column, row));
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased and the row reads as empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> screenRows() {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(model.rows()));
  for (int row = 0; row < model.rows(); ++row) rows.push_back(rowText(row));
  return rows;
}

// Puts the bytes one by one; gives how many of them rang the bell.
int putAll(const std::string& bytes) {
  int bells = 0;
  for (char byte : bytes)
    if (model.put(static_cast<unsigned char>(byte)) == ScreenEffect::Bell) ++bells;
  return bells;
}

struct RuleCase {
  const char* name;
  int columns;
  int rows;
  std::string bytes;
  std::vector<std::string> screen;  // every row, trailing blanks removed
  int cursorColumn;
  int cursorRow;
  int bells;
};

TEST(ScreenModel, ScreenRules) {
  // In the full line case, D takes the last of 4 columns and moves the cursor to row 1 at once;
  // the carriage return stays there and the line feed goes on to row 2, so E leaves row 1 empty.
  const RuleCase cases[] = {
      {"text", 80, 25, "AB", {"AB"}, 2, 0, 0},
      {"wraps at the last column", 4, 3, "ABCDE", {"ABCD", "E", ""}, 1, 1, 0},
      {"full line and line end leave an empty row", 4, 3, "ABCD\r\nE", {"ABCD", "", "E"}, 1, 2, 0},
      {"line feed keeps the column", 5, 3, "AB\nC", {"AB", "  C", ""}, 3, 1, 0},
      {"line feed on the bottom row scrolls", 3, 2, "A\r\nB\r\nC", {"B", "C"}, 1, 1, 0},
      {"lone line feed on the bottom row", 4, 2, "A\nB\nC", {" B", "  C"}, 3, 1, 0},
      {"wrap on the bottom row scrolls", 2, 2, "ABCDE", {"CD", "E"}, 1, 1, 0},
      {"backspace in column 0 stays", 80, 25, "\bA", {"A"}, 1, 0, 0},
      {"backspace erases nothing", 80, 25, "AB\b", {"AB"}, 1, 0, 0},
      {"backspace then overwrite", 80, 25, "AB\bC", {"AC"}, 2, 0, 0},
      {"backspace does not go back a row", 2, 3, "ABC\b\b", {"AB", "C", ""}, 0, 1, 0},
      {"bell rings and stays", 80, 25, "A\a\aB", {"AB"}, 2, 0, 2},
      {"carriage return", 80, 25, "ABC\rX", {"XBC"}, 1, 0, 0},
      {"control bytes and 0 are cells",
       80,
       25,
       std::string("\t\x01\0\x1b\x7f", 5),
       {std::string("\t\x01\0\x1b\x7f", 5)},
       5,
       0,
       0},
      {"one by one: a glyph scrolls it away", 1, 1, "A", {""}, 0, 0, 0},
      {"one by one: bell and backspace", 1, 1, "\a\b\r", {""}, 0, 0, 1},
      {"one by one: line feed", 1, 1, "\n\n", {""}, 0, 0, 0},
  };
  for (const RuleCase& c : cases) {
    model.reset(c.columns, c.rows);
    model.clear();
    std::vector<std::string> expected = c.screen;
    // A case may list just its first rows: the 80 by 25 ones name one and are padded with empty
    // strings to 25, since screenRows gives every row.
    expected.resize(c.rows);
    const int bells = putAll(c.bytes);
    EXPECT_EQ(screenRows(), expected) << c.name;
    EXPECT_EQ(model.cursorColumn(), c.cursorColumn) << c.name;
    EXPECT_EQ(model.cursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(bells, c.bells) << c.name;
  }
}

TEST(ScreenModel, UnclearedScreenStartsOnTheBottomRow) {
  model.reset(80, 25);
  EXPECT_EQ(model.cursorColumn(), 0);
  EXPECT_EQ(model.cursorRow(), 24);
  // A goes on row 24, the line feed scrolls it up to row 23, and B takes row 24 below it.
  putAll("A\r\nB");
  EXPECT_EQ(rowText(23), "A");
  EXPECT_EQ(rowText(24), "B");
}

TEST(ScreenModel, ClearBlanksEveryCellAndHomesTheCursor) {
  model.reset(4, 3);
  model.clear();
  // Ten letters fill two rows of 4 and two cells of the third, so nothing scrolls and the cursor
  // is away from the top left before the second clear.
  putAll("ABCDEFGHIJ\a");
  model.clear();
  EXPECT_EQ(screenRows(), std::vector<std::string>(3));
  EXPECT_EQ(model.cursorColumn(), 0);
  EXPECT_EQ(model.cursorRow(), 0);
}

TEST(ScreenModel, EffectsOfBytes) {
  struct Case {
    int column;  // where the cursor is before the byte, on a 3-column row
    unsigned char byte;
    ScreenEffect effect;
  };
  // Column 2 is the last of 3, so a glyph there wraps. Byte 9 shows a glyph too, since put treats
  // only 7, 8, 10 and 13 as controls.
  const Case cases[] = {
      {1, 7, ScreenEffect::Bell},        {1, 8, ScreenEffect::Back},
      {0, 8, ScreenEffect::Stayed},      {1, 13, ScreenEffect::Return},
      {1, 10, ScreenEffect::LineFeed},   {1, 'x', ScreenEffect::Glyph},
      {2, 'x', ScreenEffect::GlyphWrap}, {2, 9, ScreenEffect::GlyphWrap},
  };
  for (const Case& c : cases) {
    model.reset(3, 2);
    model.clear();
    for (int i = 0; i < c.column; ++i) model.put('-');
    EXPECT_EQ(model.put(c.byte), c.effect) << int{c.byte} << " at " << c.column;
  }
}

TEST(ScreenModel, SizeIsClampedToWhatItHolds) {
  struct Case {
    int columns;
    int rows;
    int keptColumns;
    int keptRows;
  };
  const Case cases[] = {{80, 25, 80, 25},
                        {0, 0, 1, 1},
                        {5000, 3000, ScreenModel::MaxColumns, ScreenModel::MaxRows},
                        {ScreenModel::MaxColumns, ScreenModel::MaxRows, ScreenModel::MaxColumns,
                         ScreenModel::MaxRows}};
  // The largest size must stay last: the steps after the loop run on the screen that its last case
  // leaves.
  for (const Case& c : cases) {
    model.reset(c.columns, c.rows);
    EXPECT_EQ(model.columns(), c.keptColumns);
    EXPECT_EQ(model.rows(), c.keptRows);
  }
  // The largest screen still scrolls correctly from its bottom row.
  putAll("A\r\n");
  EXPECT_EQ(model.cursorRow(), ScreenModel::MaxRows - 1);
  EXPECT_EQ(rowText(ScreenModel::MaxRows - 2), "A");
}

// Cells of UTF-8 characters drawn as "[" and "]" for the halves of a wide one and "u" for a
// narrow one; code page 852 cells as their bytes.
std::string drawnRow(int row) {
  std::string text;
  for (int column = 0; column < model.columns(); ++column) {
    // cellAt keeps the kind of cell, where cell() would give a blank for a UTF-8 character.
    const ScreenCell& cell = model.cellAt(column, row);
    switch (cell.holds) {
      case ScreenCell::Holds::Byte:
        text += static_cast<char>(cell.code);
        break;
      case ScreenCell::Holds::Character:
        text += 'u';
        break;
      case ScreenCell::Holds::WideCharacter:
        text += '[';
        break;
      case ScreenCell::Holds::WideRest:
        text += ']';
        break;
    }
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Steps of a wide-character case: "W" a wide character, "u" a narrow one, other bytes by put().
void putSteps(const std::string& steps) {
  // The glyph is passed as Character even for W: the width of 2 makes putGlyph store it as two
  // halves.
  for (char step : steps) {
    if (step == 'W')
      model.putGlyph({ScreenCell::Holds::Character, 0x4E00}, 2);
    else if (step == 'u')
      model.putGlyph({ScreenCell::Holds::Character, 0xE1}, 1);
    else
      model.put(static_cast<unsigned char>(step));
  }
}

TEST(ScreenModel, WideCharactersAsATerminalPlacesThem) {
  struct Case {
    const char* name;
    int columns;
    int rows;
    std::string steps;
    std::vector<std::string> screen;
    int cursorColumn;
    int cursorRow;
  };
  // In the two halves case the cursor goes back from column 5 to 2, so the last W covers columns 2
  // and 3: the right half of the first wide character and the left half of the second. Their other
  // halves, in columns 1 and 4, turn blank. Every row is listed here, as nothing pads the expected
  // screen.
  const Case cases[] = {
      {"two columns each", 6, 2, "uWu", {"u[]u", ""}, 4, 0},
      {"reaching the last column wraps after it", 4, 3, "uuW", {"uu[]", "", ""}, 0, 1},
      {"full line and line end leave an empty row", 4, 3, "uuW\r\nA", {"uu[]", "", "A"}, 1, 2},
      {"starting in the last column wraps first", 4, 3, "uuuW", {"uuu", "[]", ""}, 2, 1},
      {"wrapping first on the bottom row scrolls", 3, 2, "A\r\nBCW", {"BC", "[]"}, 2, 1},
      {"wide on a two-column screen", 2, 2, "uWW", {"[]", ""}, 0, 1},
      {"a byte on the right half blanks the left", 6, 1, "uW\bx", {"u x"}, 3, 0},
      {"a byte on the left half blanks the right", 6, 1, "uW\b\bx", {"ux"}, 2, 0},
      {"wide on two halves blanks both others", 8, 1, "uWW\b\b\bW", {"u []"}, 4, 0},
      {"wide over a wide changes nothing else", 6, 1, "uW\r\x1bW", {"\x1b[]"}, 3, 0},
  };
  for (const Case& c : cases) {
    model.reset(c.columns, c.rows);
    model.clear();
    putSteps(c.steps);
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(model.rows()));
    for (int row = 0; row < model.rows(); ++row) rows.push_back(drawnRow(row));
    EXPECT_EQ(rows, c.screen) << c.name;
    EXPECT_EQ(model.cursorColumn(), c.cursorColumn) << c.name;
    EXPECT_EQ(model.cursorRow(), c.cursorRow) << c.name;
  }
}

TEST(ScreenModel, WhatPlacingAGlyphDidAroundIt) {
  struct Case {
    const char* name;
    std::string before;  // steps on a 5-column screen, then a narrow or wide glyph
    int columns;
    GlyphPlacement placement;
  };
  // From column 4 of 5 a wide glyph does not fit, so it wraps first and ends at column 2; from
  // column 3 it fits exactly and wraps after.
  const Case cases[] = {
      {"plain", "u", 1, {}},
      {"last column", "uuuu", 1, {.wrapped = true}},
      {"wide into the last column", "uuu", 2, {.wrapped = true}},
      {"wide from the last column", "uuuu", 2, {.wrappedFirst = true}},
      {"right half", "W\b", 1, {.blankedBefore = true}},
      {"left half", "W\b\b", 1, {.blankedAfter = true}},
      {"both", "WW\b\b\b", 2, {.blankedBefore = true, .blankedAfter = true}},
  };
  for (const Case& c : cases) {
    model.reset(5, 2);
    model.clear();
    putSteps(c.before);
    const GlyphPlacement placed = model.putGlyph({ScreenCell::Holds::Character, 0x4E00}, c.columns);
    // GlyphPlacement has no comparison operator, so its flags are compared one by one, which also
    // tells which one differs.
    EXPECT_EQ(placed.wrappedFirst, c.placement.wrappedFirst) << c.name;
    EXPECT_EQ(placed.blankedBefore, c.placement.blankedBefore) << c.name;
    EXPECT_EQ(placed.blankedAfter, c.placement.blankedAfter) << c.name;
    EXPECT_EQ(placed.wrapped, c.placement.wrapped) << c.name;
  }
}

}  // namespace
