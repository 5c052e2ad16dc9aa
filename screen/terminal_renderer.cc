#include "screen/terminal_renderer.h"

#include <string_view>

#include "chars/utf8.h"
#include "chars/utf8_glyphs.h"

void TerminalRenderer::start(ScreenModel& model, const DisplayCharset& charset, FrameSink sink) {
  model_ = &model;
  charset_ = &charset;
  forms_ = &charset.forms();
  frame_.start(sink);
}

namespace {

// Goes to a column of the cursor's row (CHA): unlike a backspace it means the same on every
// terminal, also where a wrap is pending in the last column. Inline: a writer passed on by
// address must stay in memory, and a run of glyphs would then store and read its position again
// for every byte (what that costs is in bench/RESULTS.md).
[[gnu::always_inline]] inline void appendColumn(ScreenFrame::Writer& out, int column) {
  unsigned char sequence[16] = {'\x1b', '['};
  std::size_t length = 2;
  unsigned char digits[8];
  std::size_t count = 0;
  for (int rest = column + 1; rest > 0; rest /= 10)
    digits[count++] = static_cast<unsigned char>('0' + rest % 10);
  while (count > 0) sequence[length++] = digits[--count];
  sequence[length++] = 'G';
  out.append(sequence, length);
}

// A glyph the model has placed: the terminal bytes for it and for what it did before it. What
// it did after it is held until `releaseHeld`, so that zero-width characters after it reach the
// terminal right behind it.
inline void placeGlyph(ScreenFrame::Writer& out, GlyphPlacement placement, const GlyphForm& form) {
  if (placement.wrappedFirst) out.append("\r\n");
  // The blank goes on the left half, so that no terminal keeps that half's character.
  if (placement.blankedBefore) out.append("\b ");
  out.append(form);
}

inline void releaseHeld(ScreenFrame::Writer& out, GlyphPlacement& held, const ScreenModel& model) {
  if (held.blankedAfter) {
    out.append(" ");
    appendColumn(out, model.cursorColumn());
  }
  // Moving on at once leaves nothing to the terminal's own deferred wrap.
  if (held.wrapped) out.append("\r\n");
  held = {};
}

// One code page 852 byte by the screen rules: a control moves the cursor or rings the bell, any
// other byte shows its glyph.
inline void putByte(ScreenFrame::Writer& out, ScreenModel& model, const GlyphForms& forms,
                    unsigned char byte) {
  if (ScreenModel::isControl(byte)) {
    // Output processing is off, so each control means on the terminal what it means to the
    // model (a line feed keeps the column); a backspace in column 0 has nothing to move.
    if (model.put(byte) != ScreenEffect::Stayed) out.append(&byte, 1);
    return;
  }
  GlyphPlacement placement = model.putGlyph({ScreenCell::Holds::Byte, byte}, 1);
  placeGlyph(out, placement, forms[byte]);
  releaseHeld(out, placement, model);
}

}  // namespace

inline void TerminalRenderer::putBytes(const unsigned char* bytes, std::size_t count) {
  ScreenFrame::Writer out(frame_);
  ScreenModel& model = *model_;
  const GlyphForms& forms = *forms_;
  std::size_t index = 0;
  while (index < count) {
    // The one fast path of the screen output: a run of glyph bytes in a row's fresh cells,
    // placed by the model in one loop with the frame's position in registers, without the
    // model's general rule for each byte. It saves instructions for every byte of such a run
    // (the figures are in bench/RESULTS.md). Every byte ends as `put` leaves it, which the
    // renderers' tests hold it to.
    std::size_t run = 0;
    if (!ScreenModel::isControl(bytes[index])) {
      run = model.putFreshBytes(bytes + index, count - index,
                                [&](unsigned char byte) { out.append(forms[byte]); });
      index += run;
    }
    if (run == 0) putByte(out, model, forms, bytes[index++]);
  }
  out.close();
}

void TerminalRenderer::put(unsigned char byte) {
  ScreenFrame::Writer out(frame_);
  putByte(out, *model_, *forms_, byte);
  out.close();
}

void TerminalRenderer::putText(const unsigned char* bytes, std::size_t count) {
  if (utf8::isUtf8Text({reinterpret_cast<const char*>(bytes), count})) {
    putUtf8Text(bytes, count);
    return;
  }
  putBytes(bytes, count);
}

void TerminalRenderer::putUtf8Text(const unsigned char* bytes, std::size_t count) {
  ScreenFrame::Writer out(frame_);
  ScreenModel& model = *model_;
  // The whole text in one frame: a zero-width character never reaches the terminal apart from
  // the glyph it joins.
  out.makeRoom(count * ScreenFrame::MostBytesPerTextByte);
  const std::string_view text(reinterpret_cast<const char*>(bytes), count);
  bool joinable = false;  // a glyph of this text is there for a zero-width character to join
  GlyphPlacement held;    // what the last glyph did after it, not yet on the terminal
  std::size_t position = 0;
  while (position < text.size()) {
    const Utf8Glyph glyph =
        utf8GlyphOf(utf8::nextCharacter(text, position), *charset_, model.columns());
    if (glyph.columns == 0) {
      // With no glyph of its own text before it, a terminal would join it to another text's
      // glyph, or show it on a cell of its own: it is left out.
      if (joinable) out.append(glyph.bytes.data(), glyph.count);
      continue;
    }
    releaseHeld(out, held, model);
    const ScreenCell cell{ScreenCell::Holds::Character, glyph.shown};
    held = model.putGlyph(cell, glyph.columns);
    placeGlyph(out, held, GlyphForm{glyph.bytes, static_cast<std::uint32_t>(glyph.count)});
    joinable = true;
  }
  releaseHeld(out, held, model);
  out.close();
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
