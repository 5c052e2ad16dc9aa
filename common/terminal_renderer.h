#pragma once

// The screen's output on a terminal: every byte and character changes the screen model, and the
// frame takes the terminal bytes that make the terminal show the same.

#include <cstddef>

#include "common/display_charset.h"
#include "common/screen_frame.h"
#include "common/screen_model.h"
#include "common/screen_renderer.h"

class TerminalRenderer {
 public:
  void start(ScreenModel& model, const DisplayCharset& charset, FrameSink sink);
  void put(unsigned char byte);
  void putText(const unsigned char* bytes, std::size_t count);
  // After putting back the terminal state that the screen rules rely on: attributes, insert and
  // origin modes, the scroll region and the visible cursor. The scroll-back stays.
  void clear();
  void flush();

 private:
  // `put`, inline in the loop over a text's bytes: a call per byte would cost a third of it.
  void putByte(unsigned char byte);
  void putUtf8Text(const unsigned char* bytes, std::size_t count);
  // A glyph the model has placed: the terminal bytes for it and for what it did around it. What
  // follows the glyph on the terminal is held until `releaseHeld`, so that zero-width characters
  // after it reach the terminal right behind it.
  void placeGlyph(GlyphPlacement placement, const GlyphForm& form);
  void releaseHeld();
  void appendColumn(int column);

  ScreenModel* model_ = nullptr;
  const DisplayCharset* charset_ = nullptr;
  const GlyphForms* forms_ = nullptr;  // the charset's, as chosen at start
  bool blankAfterHeld_ = false;
  bool wrapHeld_ = false;
  ScreenFrame frame_;
};
static_assert(ScreenRenderer<TerminalRenderer>);
