#include "common/terminal_renderer.h"

#include <string_view>

#include "common/utf8.h"
#include "common/utf8_glyphs.h"

void TerminalRenderer::start(ScreenModel& model, const DisplayCharset& charset, FrameSink sink) {
  model_ = &model;
  charset_ = &charset;
  forms_ = &charset.forms();
  blankAfterHeld_ = false;
  wrapHeld_ = false;
  frame_.start(sink);
}

// Goes to a column of the cursor's row (CHA): unlike a backspace it means the same on every
// terminal, also where a wrap is pending in the last column.
void TerminalRenderer::appendColumn(int column) {
  unsigned char sequence[16] = {'\x1b', '['};
  std::size_t length = 2;
  unsigned char digits[8];
  std::size_t count = 0;
  for (int rest = column + 1; rest > 0; rest /= 10)
    digits[count++] = static_cast<unsigned char>('0' + rest % 10);
  while (count > 0) sequence[length++] = digits[--count];
  sequence[length++] = 'G';
  frame_.append(sequence, length);
}

inline void TerminalRenderer::placeGlyph(GlyphPlacement placement, const GlyphForm& form) {
  if (placement.wrappedFirst) frame_.append("\r\n");
  // The blank goes on the left half, so that no terminal keeps that half's character.
  if (placement.blankedBefore) frame_.append("\b ");
  frame_.append(form);
  blankAfterHeld_ = placement.blankedAfter;
  wrapHeld_ = placement.wrapped;
}

inline void TerminalRenderer::releaseHeld() {
  if (blankAfterHeld_) {
    frame_.append(" ");
    appendColumn(model_->cursorColumn());
  }
  // Moving on at once leaves nothing to the terminal's own deferred wrap.
  if (wrapHeld_) frame_.append("\r\n");
  blankAfterHeld_ = false;
  wrapHeld_ = false;
}

inline void TerminalRenderer::putByte(unsigned char byte) {
  if (ScreenModel::isControl(byte)) {
    // Output processing is off, so each control means on the terminal what it means to the
    // model (a line feed keeps the column); a backspace in column 0 has nothing to move.
    if (model_->put(byte) != ScreenEffect::Stayed) frame_.append(&byte, 1);
    return;
  }
  placeGlyph(model_->putGlyph({ScreenCell::Holds::Byte, byte}, 1), (*forms_)[byte]);
  releaseHeld();
}

void TerminalRenderer::put(unsigned char byte) {
  putByte(byte);
}

void TerminalRenderer::putText(const unsigned char* bytes, std::size_t count) {
  if (utf8::isUtf8Text({reinterpret_cast<const char*>(bytes), count})) {
    putUtf8Text(bytes, count);
    return;
  }
  for (std::size_t index = 0; index < count; ++index) putByte(bytes[index]);
}

void TerminalRenderer::putUtf8Text(const unsigned char* bytes, std::size_t count) {
  // The whole text in one frame: a zero-width character never reaches the terminal apart from
  // the glyph it joins.
  frame_.makeRoom(count * ScreenFrame::MostBytesPerTextByte);
  const std::string_view text(reinterpret_cast<const char*>(bytes), count);
  bool joinable = false;  // a glyph of this text is there for a zero-width character to join
  std::size_t position = 0;
  while (position < text.size()) {
    const Utf8Glyph glyph =
        utf8GlyphOf(utf8::nextCharacter(text, position), *charset_, model_->columns());
    if (glyph.columns == 0) {
      // With no glyph of its own text before it, a terminal would join it to another text's
      // glyph, or show it on a cell of its own: it is left out.
      if (joinable) frame_.append(glyph.bytes.data(), glyph.count);
      continue;
    }
    releaseHeld();
    const ScreenCell cell{ScreenCell::Holds::Character, glyph.shown};
    placeGlyph(model_->putGlyph(cell, glyph.columns),
               GlyphForm{glyph.bytes, static_cast<std::uint32_t>(glyph.count)});
    joinable = true;
  }
  releaseHeld();
}

void TerminalRenderer::clear() {
  model_->clear();
  // The screen rules assume a terminal in its default state, whatever an earlier program left:
  // default attributes first, so the blanks get them too; no insert mode; origin mode off and
  // the scroll region the whole screen (each of which moves the cursor), then home and blank;
  // the cursor shown. Autowrap stays as it is: lines are wrapped here, never by the terminal.
  frame_.append("\x1b[m\x1b[4l\x1b[?6l\x1b[r\x1b[H\x1b[2J\x1b[?25h");
}

void TerminalRenderer::flush() {
  frame_.send();
}
