#pragma once

// The screen's output as plain lines for a pipe or a file, without a terminal: CR LF is one LF,
// nothing wraps, nothing clears.

#include <cstddef>

#include "chars/display_charset.h"
#include "screen/screen_frame.h"
#include "screen/screen_renderer.h"

class LineRenderer {
 public:
  void start(const DisplayCharset& charset, FrameSink sink);
  void put(unsigned char byte);
  void putText(const unsigned char* bytes, std::size_t count);
  // A CR held at the end goes out as it is.
  void flush();

 private:
  // The bytes one by one, each as `put` shows it. The loop keeps the table and the held CR in
  // locals and appends through a frame writer (see ScreenFrame::Writer).
  void putBytes(const unsigned char* bytes, std::size_t count);
  void putUtf8Text(const unsigned char* bytes, std::size_t count);
  // A CR is held until the next byte tells whether it starts a line end.
  void releaseReturn(ScreenFrame::Writer& out);

  const DisplayCharset* charset_ = nullptr;
  const GlyphForms* forms_ = nullptr;  // the charset's, as chosen at start
  bool returnHeld_ = false;
  ScreenFrame frame_;
};
static_assert(ScreenRenderer<LineRenderer>);
