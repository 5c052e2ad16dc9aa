// The screen model over arbitrary output bytes and sizes, held against a terminal emulator fed
// the renderer's bytes: every cell shows the code page 852 glyph of the model's byte, the
// cursors agree, and so do the bells.
//
// Input: columns, rows, a byte that places one clearing of the screen, a byte that sets how many
// bytes a statement takes, then the screen output.

#include <vterm.h>

#include <cstddef>
#include <cstdint>

#include "common/cp852.h"
#include "common/display_charset.h"
#include "common/screen_model.h"
#include "common/screen_renderer.h"
#include "fuzz/check.h"

namespace {

VTerm* terminal = nullptr;
int bells = 0;

void toTerminal(const unsigned char* bytes, std::size_t count) {
  vterm_input_write(terminal, reinterpret_cast<const char*>(bytes), count);
}

void compare(const ScreenModel& model) {
  VTermScreen* shown = vterm_obtain_screen(terminal);
  for (int row = 0; row < model.rows(); ++row)
    for (int column = 0; column < model.columns(); ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(shown, VTermPos{row, column}, &cell);
      const char32_t glyph = cp852::glyphOf(model.cell(column, row));
      const char32_t seen = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      if (seen != glyph || cell.width != 1) {
        std::fprintf(stderr, "cell %d,%d: model %02X (U+%04X), terminal U+%04X width %d\n", column,
                     row, model.cell(column, row), static_cast<unsigned>(glyph),
                     static_cast<unsigned>(cell.chars[0]), cell.width);
        FUZZ_CHECK(seen == glyph && cell.width == 1);
      }
    }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal), &cursor);
  FUZZ_CHECK(cursor.col == model.cursorColumn());
  FUZZ_CHECK(cursor.row == model.cursorRow());
  FUZZ_CHECK(bells == model.bellCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // From 2 columns: libvterm scrolls a 1-column screen once too often after a wrapped line.
  const int columns = 2 + data[0] % 131;
  const int rows = 1 + data[1] % 60;
  const std::size_t clearAt = data[2];
  const std::size_t statement = 1 + data[3] % 64;
  data += 4;
  size -= 4;

  static ScreenModel model;
  static ScreenRenderer renderer;
  static DisplayCharset charset;
  terminal = vterm_new(rows, columns);
  vterm_set_utf8(terminal, 1);
  static VTermScreenCallbacks callbacks{};
  callbacks.bell = [](void*) {
    ++bells;
    return 1;
  };
  VTermScreen* shown = vterm_obtain_screen(terminal);
  vterm_screen_set_callbacks(shown, &callbacks, nullptr);
  vterm_screen_reset(shown, 1);
  bells = 0;

  charset.useUtf8();
  model.reset(columns, rows);
  renderer.start(model, charset, OutputForm::Terminal, toTerminal);
  // The programs clear the screen before any output.
  renderer.clear();
  for (std::size_t i = 0; i < size; ++i) {
    if (i == clearAt) renderer.clear();
    renderer.put(data[i]);
    FUZZ_CHECK(model.cursorColumn() >= 0 && model.cursorColumn() < columns);
    FUZZ_CHECK(model.cursorRow() >= 0 && model.cursorRow() < rows);
    if ((i + 1) % statement == 0) {
      renderer.flush();
      FUZZ_CHECK(!renderer.holdsBytes());
    }
  }
  renderer.flush();
  compare(model);
  vterm_free(terminal);
  terminal = nullptr;
  return 0;
}
