#pragma once

// The screen's output on a terminal: every byte and character changes the screen model, and the
// frame takes the terminal bytes that make the terminal show the same.

#include <cstddef>

#include "chars/display_charset.h"
#include "screen/screen_frame.h"
#include "screen/screen_model.h"
#include "screen/screen_renderer.h"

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
  // The bytes one by one, each as `put` shows it. The loop keeps the model and the table in
  // locals and appends through a frame writer (see ScreenFrame::Writer).
  void putBytes(const unsigned char* bytes, std::size_t count);
  void putUtf8Text(const unsigned char* bytes, std::size_t count);

  ScreenModel* model_ = nullptr;
  const DisplayCharset* charset_ = nullptr;
  const GlyphForms* forms_ = nullptr;  // the charset's, as chosen at start
  ScreenFrame frame_;
};
static_assert(ScreenRenderer<TerminalRenderer>);
