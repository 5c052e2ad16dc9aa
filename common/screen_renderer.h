#pragma once

// Turns screen output into the bytes a terminal needs to show the same, held in one frame that
// goes out whole at the end of a statement. Each text written to the screen is shown by its own
// encoding: UTF-8 when it is, else code page 852.

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/display_charset.h"
#include "common/screen_model.h"

// Receives a frame; must take all of it (or drop it).
using FrameSink = void (*)(const unsigned char* bytes, std::size_t count);

enum class OutputForm : std::uint8_t {
  Terminal,  // mirrors the screen model on a terminal
  Lines,     // plain lines for a pipe or file: CR LF is one LF, nothing wraps, nothing clears
};

class ScreenRenderer {
 public:
  static constexpr std::size_t FrameCapacity = 16 * 1024;

  // The model is changed by `put` and `clear` in the terminal form only.
  void start(ScreenModel& model, const DisplayCharset& charset, OutputForm form, FrameSink sink);
  // One code page 852 screen byte: the model takes it, and the frame what the terminal needs.
  void put(unsigned char byte);
  // One text written to the screen: its characters when it is UTF-8 text (see utf8.h), else its
  // bytes one by one.
  void putText(const unsigned char* bytes, std::size_t count);
  // Blanks the screen (not the terminal's scroll-back) and homes the cursor, after putting back
  // the terminal state that the screen rules rely on: attributes, insert and origin modes, the
  // scroll region and the visible cursor.
  void clear();
  // The end of a statement: the frame goes to the sink in one piece.
  void flush();
  // True when the frame holds bytes not yet sent.
  bool holdsBytes() const { return used_ > 0 || returnHeld_; }

 private:
  void append(const unsigned char* bytes, std::size_t count);
  void append(const char* text);
  void appendGlyph(unsigned char byte);
  void appendColumn(int column);
  void sendFrame();
  void putLine(unsigned char byte);
  // The bytes of a code page 852 text; byte by byte as `put` unless the frame has room for the
  // longest form of each.
  void putBytes(const unsigned char* bytes, std::size_t count);
  void putLineBytes(const unsigned char* bytes, std::size_t count);
  void putTerminalBytes(const unsigned char* bytes, std::size_t count);
  // Appends the forms of the bytes up to the first control; gives how many it took. The frame
  // has room for 4 bytes each, and 4 more.
  std::size_t appendForms(const unsigned char* bytes, std::size_t count);
  void putUtf8Text(const unsigned char* bytes, std::size_t count);
  // A glyph the model has placed: the terminal bytes for it and for what it did around it. What
  // follows the glyph on the terminal is held until `releaseHeld`, so that zero-width characters
  // after it reach the terminal right behind it.
  void placeGlyph(const GlyphPlacement& placement, const unsigned char* bytes, std::size_t count);
  void releaseHeld();

  ScreenModel* model_ = nullptr;
  const DisplayCharset* charset_ = nullptr;
  OutputForm form_ = OutputForm::Terminal;
  FrameSink sink_ = nullptr;
  bool returnHeld_ = false;  // lines: a CR that may start a line end
  bool blankAfterHeld_ = false;
  bool wrapHeld_ = false;
  std::size_t used_ = 0;
  std::array<unsigned char, FrameCapacity> frame_{};
};
