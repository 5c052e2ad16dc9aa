// The screen model over arbitrary written texts and sizes, held against a terminal emulator fed
// the renderer's bytes: every cell shows what the model holds (the code page 852 glyph of a
// byte, or a UTF-8 text's character, wide ones in two cells), the cursors agree, and so do the
// bells.
//
// The terminal may start as an earlier program left it (a scroll region, origin and insert modes,
// colours, a hidden cursor): the first clearing must give it the state the screen rules rely
// on, so every cell also has the default look and the cursor is shown.
//
// Input: columns, rows, a byte that places one clearing of the screen, a byte whose low four bits
// set how many texts a statement takes and whose bit 6 starts the terminal in the state an
// earlier program left, then the texts. Each text starts with a byte: below 128 it is the
// length of the raw bytes that follow; from 128 the low seven bits count characters, each picked
// from a set of characters of every width and kind by the byte after it.

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chars/cp852.h"
#include "chars/display_charset.h"
#include "screen/screen_model.h"
#include "screen/terminal_renderer.h"
#include "base/text.h"
#include "chars/utf8.h"
#include "chars/utf8_glyphs.h"
#include "fuzz/check.h"

namespace {

VTerm* terminal = nullptr;
int bells = 0;
int bellsWritten = 0;  // the BEL bytes of the texts that are not UTF-8 text
bool cursorVisible = true;

// What an earlier program may have left: text, then a scroll region with origin mode, insert
// mode, bold reverse colours and a hidden cursor.
constexpr char LeftState[] = "earlier\r\n\x1b[2;3r\x1b[?6h\x1b[4h\x1b[1;7;31;44m\x1b[?25l";

// Letters, Hungarian and other accents, wide CJK and fullwidth forms, Hangul, combining marks
// and zero-width characters, and what is never shown raw: controls, C1 controls, separators,
// bidirectional controls, an unassigned code point.
constexpr std::array<char32_t, 32> characters = {
    U'a',   U'Z',   U' ',  U'-',   0xE1,   0x151,  0x171,  0xC9,   0x4E00,  0x6771,   0xAC00,
    0xFF21, 0x3000, 0x301, 0x308,  0x200B, 0x1160, 0x7,    0x8,    0xA,     0xD,      0x1B,
    0x7F,   0x85,   0x9B,  0x2028, 0x202E, 0x2066, 0xFFFD, 0x0378, 0x1F600, 0x10FFFF,
};

void toTerminal(const unsigned char* bytes, std::size_t count) {
  vterm_input_write(terminal, reinterpret_cast<const char*>(bytes), count);
}

// The columns that libvterm gives a character, from where it moves the cursor; its tables are
// older than the C library's.
int emulatorColumns(char32_t character) {
  static VTerm* probe = [] {
    VTerm* created = vterm_new(1, 8);
    vterm_set_utf8(created, 1);
    return created;
  }();
  unsigned char bytes[8] = {'\x1b', 'c', 'a'};
  const std::size_t count = 3 + encodeUtf8(character, bytes + 3);
  vterm_input_write(probe, reinterpret_cast<const char*>(bytes), count);
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(probe), &cursor);
  return cursor.col - 1;
}

// True when libvterm gives every character that the text shows the columns the model does, and
// places it soundly: only such texts can be compared cell for cell.
bool emulatorAgrees(std::string_view text, const DisplayCharset& charset, int columns) {
  if (!utf8::isUtf8Text(text)) return true;
  std::size_t position = 0;
  while (position < text.size()) {
    const Utf8Glyph glyph = utf8GlyphOf(utf8::nextCharacter(text, position), charset, columns);
    if (emulatorColumns(glyph.shown) != glyph.columns) return false;
    // A glyph as wide as the screen: libvterm scrolls once too often after it, as it does after a
    // narrow one on a 1-column screen.
    if (glyph.columns >= columns) return false;
  }
  return true;
}

void compare(const ScreenModel& model) {
  VTermScreen* shown = vterm_obtain_screen(terminal);
  for (int row = 0; row < model.rows(); ++row)
    for (int column = 0; column < model.columns(); ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(shown, VTermPos{row, column}, &cell);
      const ScreenCell& held = model.cellAt(column, row);
      char32_t glyph = held.code;
      int width = 1;
      switch (held.holds) {
        case ScreenCell::Holds::Byte:
          glyph = cp852::glyphOf(static_cast<unsigned char>(held.code));
          break;
        case ScreenCell::Holds::Character:
          break;
        case ScreenCell::Holds::WideCharacter:
          width = 2;
          break;
        case ScreenCell::Holds::WideRest:
          glyph = static_cast<char32_t>(-1);  // libvterm's mark of a wide character's right half
          break;
      }
      const char32_t seen = cell.chars[0] == 0 ? U' ' : cell.chars[0];
      if (seen != glyph || cell.width != width) {
        (void)std::fprintf(stderr, "cell %d,%d: model U+%04X width %d, terminal U+%04X width %d\n",
                           column, row, static_cast<unsigned>(glyph), width,
                           static_cast<unsigned>(cell.chars[0]), cell.width);
        FUZZ_CHECK(seen == glyph && cell.width == width);
      }
      const VTermScreenCellAttrs& look = cell.attrs;
      FUZZ_CHECK(!look.bold && !look.underline && !look.italic && !look.blink && !look.reverse &&
                 !look.strike && !look.font);
      FUZZ_CHECK(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    }
  VTermPos cursor{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal), &cursor);
  FUZZ_CHECK(cursor.col == model.cursorColumn());
  FUZZ_CHECK(cursor.row == model.cursorRow());
  FUZZ_CHECK(bells == bellsWritten);
  FUZZ_CHECK(cursorVisible);
}

// The next text of the input: raw bytes, or characters picked from the set as UTF-8.
std::string nextText(const std::uint8_t*& data, std::size_t& size) {
  const std::uint8_t head = *data++;
  --size;
  std::string text;
  std::size_t count = std::min<std::size_t>(head & 0x7F, size);
  if (head < 0x80) {
    text.assign(reinterpret_cast<const char*>(data), count);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char bytes[DisplayCharset::MaxGlyphBytes];
      const std::size_t length = encodeUtf8(characters[data[i] % characters.size()], bytes);
      if (text.size() + length > Text::Capacity) break;  // no text is longer
      text.append(reinterpret_cast<const char*>(bytes), length);
    }
  }
  data += count;
  size -= count;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // From 2 columns: libvterm scrolls a 1-column screen once too often after a wrapped line.
  const int columns = 2 + data[0] % 131;
  const int rows = 1 + data[1] % 60;
  const std::size_t clearAt = data[2];
  const std::size_t statement = 1 + data[3] % 16;
  const bool leftState = (data[3] & 0x40) != 0;
  data += 4;
  size -= 4;

  static ScreenModel model;
  static TerminalRenderer renderer;
  static DisplayCharset charset;
  terminal = vterm_new(rows, columns);
  vterm_set_utf8(terminal, 1);
  static VTermScreenCallbacks callbacks{};
  callbacks.bell = [](void*) {
    ++bells;
    return 1;
  };
  callbacks.settermprop = [](VTermProp prop, VTermValue* value, void*) {
    if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible = value->boolean != 0;
    return 1;
  };
  VTermScreen* shown = vterm_obtain_screen(terminal);
  vterm_screen_set_callbacks(shown, &callbacks, nullptr);
  vterm_screen_reset(shown, 1);
  bells = 0;
  bellsWritten = 0;
  cursorVisible = true;
  if (leftState) vterm_input_write(terminal, LeftState, sizeof LeftState - 1);

  charset.useUtf8();
  model.reset(columns, rows);
  renderer.start(model, charset, toTerminal);
  // The programs clear the screen before any output.
  renderer.clear();
  for (std::size_t index = 0; size > 0; ++index) {
    if (index == clearAt) renderer.clear();
    const std::string text = nextText(data, size);
    if (!emulatorAgrees(text, charset, columns)) continue;
    if (!utf8::isUtf8Text(text))
      bellsWritten += static_cast<int>(std::count(text.begin(), text.end(), '\a'));
    renderer.putText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    FUZZ_CHECK(model.cursorColumn() >= 0 && model.cursorColumn() < columns);
    FUZZ_CHECK(model.cursorRow() >= 0 && model.cursorRow() < rows);
    if ((index + 1) % statement == 0) {
      renderer.flush();
    }
  }
  renderer.flush();
  compare(model);
  vterm_free(terminal);
  terminal = nullptr;
  return 0;
}
