#include "screen/line_renderer.h"

#include <string_view>

#include "screen/screen_model.h"
#include "chars/utf8.h"
#include "chars/utf8_glyphs.h"

void LineRenderer::start(const DisplayCharset& charset, FrameSink sink) {
  charset_ = &charset;
  forms_ = &charset.forms();
  returnHeld_ = false;
  frame_.start(sink);
}

void LineRenderer::releaseReturn(ScreenFrame::Writer& out) {
  if (!returnHeld_) return;
  returnHeld_ = false;
  out.append("\r");
}

inline void LineRenderer::putBytes(const unsigned char* bytes, std::size_t count) {
  ScreenFrame::Writer out(frame_);
  const GlyphForms& forms = *forms_;
  bool returnHeld = returnHeld_;
  for (std::size_t index = 0; index < count; ++index) {
    const unsigned char byte = bytes[index];
    // A CR held from the byte before makes one LF with an LF after it, else it goes out as it is.
    if (returnHeld) {
      returnHeld = false;
      if (byte == '\n') {
        out.append(&byte, 1);
        continue;
      }
      out.append("\r");
    }
    if (!ScreenModel::isControl(byte))
      out.append(forms[byte]);
    else if (byte == '\r')
      returnHeld = true;
    else
      out.append(&byte, 1);
  }
  out.close();
  returnHeld_ = returnHeld;
}

void LineRenderer::put(unsigned char byte) {
  putBytes(&byte, 1);
}

void LineRenderer::putText(const unsigned char* bytes, std::size_t count) {
  if (utf8::isUtf8Text({reinterpret_cast<const char*>(bytes), count})) {
    putUtf8Text(bytes, count);
    return;
  }
  putBytes(bytes, count);
}


void LineRenderer::putUtf8Text(const unsigned char* bytes, std::size_t count) {
  // The whole text in one write, as on a terminal.
  ScreenFrame::Writer out(frame_);
  out.makeRoom(count * ScreenFrame::MostBytesPerTextByte);
  releaseReturn(out);
  const std::string_view text(reinterpret_cast<const char*>(bytes), count);
  bool joinable = false;  // a glyph of this text is there for a zero-width character to join
  std::size_t position = 0;
  while (position < text.size()) {
    // Plain lines never wrap: no width is too wide for them.
    const Utf8Glyph glyph =
        utf8GlyphOf(utf8::nextCharacter(text, position), *charset_, ScreenModel::MaxColumns);
    // A zero-width character with no glyph of its own text before it is left out, as on a
    // terminal.
    if (glyph.columns > 0 || joinable) out.append(glyph.bytes.data(), glyph.count);
    joinable = joinable || glyph.columns > 0;
  }
  out.close();
}

void LineRenderer::flush() {
  if (returnHeld_) frame_.append("\r");
  returnHeld_ = false;
  frame_.send();
}
