#include "common/screen_renderer.h"

#include <cstring>

void ScreenRenderer::start(ScreenModel& model, const DisplayCharset& charset, OutputForm form,
                           FrameSink sink) {
  model_ = &model;
  charset_ = &charset;
  form_ = form;
  sink_ = sink;
  returnHeld_ = false;
  used_ = 0;
}

void ScreenRenderer::sendFrame() {
  if (used_ > 0 && sink_ != nullptr) sink_(frame_.data(), used_);
  used_ = 0;
}

void ScreenRenderer::append(const unsigned char* bytes, std::size_t count) {
  // A statement with more output than a frame holds goes out in several writes.
  if (used_ + count > frame_.size()) sendFrame();
  std::memcpy(frame_.data() + used_, bytes, count);
  used_ += count;
}

void ScreenRenderer::append(const char* text) {
  append(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

void ScreenRenderer::appendGlyph(unsigned char byte) {
  unsigned char shown[DisplayCharset::MaxGlyphBytes];
  append(shown, charset_->encode(byte, shown));
}

void ScreenRenderer::put(unsigned char byte) {
  if (form_ == OutputForm::Lines) {
    putLine(byte);
    return;
  }
  switch (model_->put(byte)) {
    case ScreenEffect::Bell:
      append("\a");
      break;
    case ScreenEffect::Back:
      append("\b");
      break;
    case ScreenEffect::Stayed:
      break;
    case ScreenEffect::Return:
      append("\r");
      break;
    case ScreenEffect::LineFeed:
      // Output processing is off, so LF keeps the column, and scrolls on the bottom row.
      append("\n");
      break;
    case ScreenEffect::Glyph:
      appendGlyph(byte);
      break;
    case ScreenEffect::GlyphWrap:
      // Moving on at once leaves nothing to the terminal's own deferred wrap.
      appendGlyph(byte);
      append("\r\n");
      break;
  }
}

void ScreenRenderer::putLine(unsigned char byte) {
  if (returnHeld_) {
    returnHeld_ = false;
    if (byte == '\n') {
      append("\n");
      return;
    }
    append("\r");
  }
  switch (byte) {
    case '\r':
      returnHeld_ = true;
      break;
    case '\a':
    case '\b':
    case '\n':
      append(&byte, 1);
      break;
    default:
      appendGlyph(byte);
  }
}

void ScreenRenderer::clear() {
  if (form_ == OutputForm::Lines) return;
  model_->clear();
  append("\x1b[H\x1b[2J");
}

void ScreenRenderer::flush() {
  if (returnHeld_) {
    returnHeld_ = false;
    append("\r");
  }
  sendFrame();
}
