#include "common/screen_renderer.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "common/utf8.h"
#include "common/utf8_glyphs.h"

namespace {

// The most a UTF-8 text's byte makes in the frame: a character's bytes, a wrap before it, the
// blanking of a half wide character on both sides, and a wrap after it.
constexpr std::size_t MostFrameBytesPerTextByte = 4 + 2 + 2 + 12 + 2;

// True when each of the word's eight bytes is from 32 to 126: no high bit, none below 32, no 127.
bool isPrintableAscii(std::uint64_t word) {
  constexpr std::uint64_t Ones = 0x0101010101010101U;
  constexpr std::uint64_t HighBits = 0x8080808080808080U;
  const std::uint64_t del = word ^ (Ones * 127);
  return ((word | ((word - Ones * 32) & ~word) | ((del - Ones) & ~del)) & HighBits) == 0;
}

// True when one of the word's eight bytes is below 14, where the controls are.
bool hasByteBelow14(std::uint64_t word) {
  constexpr std::uint64_t Ones = 0x0101010101010101U;
  constexpr std::uint64_t HighBits = 0x8080808080808080U;
  return ((word - Ones * 14) & ~word & HighBits) != 0;
}

// Stores the first and the last `Chunk` bytes of a text of `Chunk` to twice as many bytes.
template <typename Chunk>
void copyEnds(unsigned char* out, const unsigned char* bytes, std::size_t count) {
  Chunk first{};
  Chunk last{};
  std::memcpy(&first, bytes, sizeof first);
  std::memcpy(&last, bytes + count - sizeof last, sizeof last);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + count - sizeof last, &last, sizeof last);
}

// Copies a text; one of up to 32 bytes by overlapping stores of fixed size.
void copyText(unsigned char* out, const unsigned char* bytes, std::size_t count) {
  if (count > 32) {
    std::memcpy(out, bytes, count);
  } else if (count > 16) {
    copyEnds<std::uint64_t>(out, bytes, 16);
    copyEnds<std::uint64_t>(out + count - 16, bytes + count - 16, 16);
  } else if (count >= 8) {
    copyEnds<std::uint64_t>(out, bytes, count);
  } else if (count >= 4) {
    copyEnds<std::uint32_t>(out, bytes, count);
  } else if (count >= 2) {
    copyEnds<std::uint16_t>(out, bytes, count);
  } else if (count == 1) {
    out[0] = bytes[0];
  }
}

enum class AsciiKind : std::uint8_t {
  Printable,  // every byte from 32 to 126
  Other,      // every byte below 128, some of them not printable
  Beyond,     // a byte from 128 on
};

// The bytes of a text shorter than eight, each at least once, in one word; the rest blanks.
std::uint64_t shortWordOf(const unsigned char* bytes, std::size_t count) {
  constexpr std::uint64_t Blanks = 0x2020202020202020U;
  if (count >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + count - sizeof last, sizeof last);
    return first | (std::uint64_t{last} << 32U);
  }
  if (count >= 2) {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + count - sizeof last, sizeof last);
    return (Blanks << 32U) | first | (std::uint32_t{last} << 16U);
  }
  return count == 1 ? (Blanks << 8U) | bytes[0] : Blanks;
}

// Eight bytes at a time: the words overlap at the end, a short text is one word.
AsciiKind asciiKindOf(const unsigned char* bytes, std::size_t count) {
  constexpr std::uint64_t HighBits = 0x8080808080808080U;
  std::uint64_t any = 0;
  bool printable = true;
  const auto take = [&](std::uint64_t word) {
    any |= word;
    printable = printable && isPrintableAscii(word);
  };
  if (count < sizeof(std::uint64_t)) {
    take(shortWordOf(bytes, count));
  } else {
    std::uint64_t word = 0;
    for (std::size_t index = 0; index + sizeof word < count; index += sizeof word) {
      std::memcpy(&word, bytes + index, sizeof word);
      take(word);
    }
    std::memcpy(&word, bytes + count - sizeof word, sizeof word);
    take(word);
  }
  if ((any & HighBits) != 0) return AsciiKind::Beyond;
  return printable ? AsciiKind::Printable : AsciiKind::Other;
}

}  // namespace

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

// Goes to a column of the cursor's row (CHA): unlike a backspace it means the same on every
// terminal, also where a wrap is pending in the last column.
void ScreenRenderer::appendColumn(int column) {
  char sequence[16] = "\x1b[";
  std::size_t length = 2;
  char digits[8];
  std::size_t count = 0;
  for (int rest = column + 1; rest > 0; rest /= 10)
    digits[count++] = static_cast<char>('0' + rest % 10);
  while (count > 0) sequence[length++] = digits[--count];
  sequence[length++] = 'G';
  append(reinterpret_cast<const unsigned char*>(sequence), length);
}

void ScreenRenderer::placeGlyph(const GlyphPlacement& placement, const unsigned char* bytes,
                                std::size_t count) {
  if (placement.wrappedFirst) append("\r\n");
  // The blank goes on the left half, so that no terminal keeps that half's character.
  if (placement.blankedBefore) append("\b ");
  append(bytes, count);
  blankAfterHeld_ = placement.blankedAfter;
  wrapHeld_ = placement.wrapped;
}

void ScreenRenderer::releaseHeld() {
  if (blankAfterHeld_) {
    append(" ");
    appendColumn(model_->cursorColumn());
  }
  // Moving on at once leaves nothing to the terminal's own deferred wrap.
  if (wrapHeld_) append("\r\n");
  blankAfterHeld_ = false;
  wrapHeld_ = false;
}

void ScreenRenderer::put(unsigned char byte) {
  if (form_ == OutputForm::Lines) {
    putLine(byte);
    return;
  }
  if (!ScreenModel::isControl(byte)) {
    unsigned char shown[DisplayCharset::MaxGlyphBytes];
    const std::size_t count = charset_->encode(byte, shown);
    placeGlyph(model_->putGlyph({ScreenCell::Holds::Byte, byte}, 1), shown, count);
    releaseHeld();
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
    case ScreenEffect::GlyphWrap:
      break;  // glyph bytes are placed above
  }
}

void ScreenRenderer::putText(const unsigned char* bytes, std::size_t count) {
  const AsciiKind kind = asciiKindOf(bytes, count);
  if (kind == AsciiKind::Beyond) {
    if (utf8::isUtf8Text({reinterpret_cast<const char*>(bytes), count}))
      putUtf8Text(bytes, count);
    else
      putBytes(bytes, count);
    return;
  }
  // A text without a byte beyond ASCII is no UTF-8 text. Plain lines with no CR held take the
  // most common ones by shorter ways.
  if (form_ == OutputForm::Lines && !returnHeld_) {
    // A printable text as itself when the set shows it so.
    if (kind == AsciiKind::Printable && charset_->showsAsciiAsItself() &&
        used_ + count <= frame_.size()) {
      copyText(frame_.data() + used_, bytes, count);
      used_ += count;
      return;
    }
    // A line end alone, the most common text of all: CR LF is one LF in plain lines.
    if (count == 2 && bytes[0] == '\r' && bytes[1] == '\n' && used_ < frame_.size()) {
      frame_[used_++] = '\n';
      return;
    }
  }
  if (form_ == OutputForm::Terminal &&
      used_ + (count + 1) * DisplayCharset::MaxGlyphBytes <= frame_.size()) {
    // A line end alone: to column 0, and a row down or the screen up; the terminal the same.
    if (count == 2 && bytes[0] == '\r' && bytes[1] == '\n') {
      model_->put('\r');
      model_->put('\n');
      frame_[used_++] = '\r';
      frame_[used_++] = '\n';
      return;
    }
    // A printable text shows as itself: the model takes what fits on the row, the frame the same
    // bytes at once.
    if (kind == AsciiKind::Printable && charset_->showsAsciiAsItself()) {
      const std::size_t taken = model_->putPlainRun(bytes, count);
      std::memcpy(frame_.data() + used_, bytes, taken);
      used_ += taken;
      if (taken == count) return;
      bytes += taken;
      count -= taken;
    }
  }
  putBytes(bytes, count);
}

void ScreenRenderer::putBytes(const unsigned char* bytes, std::size_t count) {
  // A frame that fills up goes out at the glyph that does not fit, as `put` sends it.
  if (used_ + (count + 1) * DisplayCharset::MaxGlyphBytes > frame_.size()) {
    for (std::size_t i = 0; i < count; ++i) put(bytes[i]);
    return;
  }
  if (form_ == OutputForm::Lines)
    putLineBytes(bytes, count);
  else
    putTerminalBytes(bytes, count);
}

std::size_t ScreenRenderer::appendForms(const unsigned char* bytes, std::size_t count) {
  const GlyphForms& forms = charset_->forms();
  const bool asciiAsItself = charset_->showsAsciiAsItself();
  unsigned char* out = frame_.data() + used_;
  std::size_t taken = 0;
  while (taken < count) {
    // Eight bytes at a time while they show as themselves; else those eight one by one.
    std::uint64_t word = 0;
    std::size_t end = count;
    if (asciiAsItself && taken + sizeof word <= count) {
      std::memcpy(&word, bytes + taken, sizeof word);
      if (isPrintableAscii(word)) {
        std::memcpy(out, &word, sizeof word);
        out += sizeof word;
        taken += sizeof word;
        continue;
      }
      // None of the eight below 14, where the controls are: each one's form at once.
      if (!hasByteBelow14(word)) {
        for (const unsigned char byte : std::span(bytes + taken, sizeof word)) {
          const GlyphForm& form = forms[byte];
          std::memcpy(out, form.bytes.data(), form.bytes.size());
          out += form.count;
        }
        taken += sizeof word;
        continue;
      }
      end = taken + sizeof word;
    }
    for (; taken < end; ++taken) {
      const unsigned char byte = bytes[taken];
      if (byte <= '\r' && ScreenModel::isControl(byte)) {
        used_ = static_cast<std::size_t>(out - frame_.data());
        return taken;
      }
      const GlyphForm& form = forms[byte];
      std::memcpy(out, form.bytes.data(), form.bytes.size());
      out += form.count;
    }
  }
  used_ = static_cast<std::size_t>(out - frame_.data());
  return taken;
}

void ScreenRenderer::putLineBytes(const unsigned char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (returnHeld_) putLine(bytes[done++]);
    done += appendForms(bytes + done, count - done);
    if (done < count) putLine(bytes[done++]);
  }
}

void ScreenRenderer::putTerminalBytes(const unsigned char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    done += appendForms(bytes + done, model_->putPlainRun(bytes + done, count - done));
    if (done < count) put(bytes[done++]);
  }
}

void ScreenRenderer::putUtf8Text(const unsigned char* bytes, std::size_t count) {
  // The whole text in one frame: a zero-width character never reaches the terminal apart from
  // the glyph it joins.
  if (used_ + count * MostFrameBytesPerTextByte > frame_.size()) sendFrame();
  if (returnHeld_) {
    returnHeld_ = false;
    append("\r");
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes), count);
  // Plain lines never wrap: no width is too wide for them.
  const int screenColumns =
      form_ == OutputForm::Terminal ? model_->columns() : ScreenModel::MaxColumns;
  bool joinable = false;  // a glyph of this text is there for a zero-width character to join
  // Plain lines take a run of printable ASCII as it is, when the set shows it as itself.
  const bool asciiRuns = form_ == OutputForm::Lines && charset_->showsAsciiAsItself();
  std::size_t position = 0;
  while (position < text.size()) {
    if (asciiRuns) {
      std::size_t end = position;
      while (end < count && bytes[end] >= ' ' && bytes[end] < 0x7F) ++end;
      if (end > position) {
        releaseHeld();
        append(bytes + position, end - position);
        position = end;
        joinable = true;
        continue;
      }
    }
    const Utf8Glyph glyph =
        utf8GlyphOf(utf8::nextCharacter(text, position), *charset_, screenColumns);
    if (glyph.columns == 0) {
      // With no glyph of its own text before it, a terminal would join it to another text's
      // glyph, or show it on a cell of its own: it is left out.
      if (joinable) append(glyph.bytes.data(), glyph.count);
      continue;
    }
    releaseHeld();
    if (form_ == OutputForm::Lines) {
      append(glyph.bytes.data(), glyph.count);
    } else {
      const ScreenCell cell{ScreenCell::Holds::Character, glyph.shown};
      placeGlyph(model_->putGlyph(cell, glyph.columns), glyph.bytes.data(), glyph.count);
    }
    joinable = true;
  }
  releaseHeld();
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
  // The screen rules assume a terminal in its default state, whatever an earlier program left:
  // default attributes first, so the blanks get them too; no insert mode; origin mode off and
  // the scroll region the whole screen (each of which moves the cursor), then home and blank;
  // the cursor shown. Autowrap stays as it is: lines are wrapped here, never by the terminal.
  append("\x1b[m\x1b[4l\x1b[?6l\x1b[r\x1b[H\x1b[2J\x1b[?25h");
}

void ScreenRenderer::flush() {
  if (returnHeld_) {
    returnHeld_ = false;
    append("\r");
  }
  sendFrame();
}
