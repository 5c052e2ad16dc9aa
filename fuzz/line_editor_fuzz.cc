// The closing keyboard line over arbitrary typed bytes: the line stays within 126 characters,
// its echo leaves exactly its characters on the screen from where it started, and only Enter
// ends it.
//
// Input: a flag byte (bit 0: the terminal uses an 8-bit set rather than UTF-8), the column the
// line starts in, then the typed bytes.

#include <cstddef>
#include <cstdint>

#include "chars/display_charset.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "screen/screen_model.h"
#include "fuzz/check.h"

namespace {

constexpr int Columns = 200;
constexpr int Rows = 3;

DisplayCharset utf8;
DisplayCharset eightBit;

void expectShown(const ScreenModel& model, const LineEditor& editor, int start) {
  const std::string_view line = editor.line();
  FUZZ_CHECK(line.size() <= LineEditor::MaxCharacters);
  FUZZ_CHECK(model.cursorRow() == 1);
  FUZZ_CHECK(model.cursorColumn() == start + static_cast<int>(line.size()));
  for (int column = 0; column < Columns; ++column) {
    const int index = column - start;
    const unsigned char expected = index >= 0 && index < static_cast<int>(line.size())
                                       ? static_cast<unsigned char>(line[index])
                                       : ScreenModel::Blank;
    FUZZ_CHECK(model.cell(column, 1) == expected);
  }
}

// The key on the line and on the screen; true when it ended the line.
bool press(unsigned char key, LineEditor& editor, ScreenModel& model, int start) {
  LineEditor::Echo echo;
  const bool ended = editor.press(key, echo);
  FUZZ_CHECK(ended == (key == key::Enter));
  FUZZ_CHECK(echo.count <= echo.bytes.size());
  if (ended) {
    FUZZ_CHECK(echo.count == 2 && echo.bytes[0] == '\r' && echo.bytes[1] == '\n');
    return true;
  }
  for (std::size_t i = 0; i < echo.count; ++i) model.put(echo.bytes[i]);
  expectShown(model, editor, start);
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  utf8.useUtf8();
  if (!eightBit.useEightBit("ISO-8859-2")) eightBit.useUtf8();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const DisplayCharset& charset = data[0] & 1 ? eightBit : utf8;
  const int start = data[1] % (Columns - static_cast<int>(LineEditor::MaxCharacters) - 1);
  static ScreenModel model;
  model.reset(Columns, Rows);
  model.clear();
  // The line starts on the middle row, after whatever the program showed before it.
  model.put('\n');
  for (int column = 0; column < start; ++column) model.put(' ');

  KeyDecoder decoder(charset);
  LineEditor editor;
  editor.reset();
  for (std::size_t i = 2; i < size; ++i) {
    unsigned char key;
    if (decoder.feed(data[i], key) && press(key, editor, model, start)) return 0;
  }
  unsigned char key;
  if (decoder.timeOut(key)) {
    FUZZ_CHECK(key == key::Esc);
    press(key, editor, model, start);
  }
  return 0;
}
