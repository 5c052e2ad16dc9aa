/*
 * Interprets a byte stream as a terminal does and keeps the resulting cells, cursor and bell
 * count. The receiving loop is a state machine that decodes UTF-8 and escape sequences, then
 * passes each finished item on to be shown or carried out. Its state lives in members, so a
 * character or sequence may be split between two calls. What it doesn't recognise is collected
 * instead of stopping the test, and the row and text readers work from the cells alone.
 */
#include "testsupport/terminal_screen.h"

#include <algorithm>
#include <map>

#include "chars/cp852.h"

namespace {

// The code page 852 byte of each glyph the screen can show; a blank is 32.
const std::map<char32_t, unsigned char>& bytesOfGlyphs() {
  static const std::map<char32_t, unsigned char> bytes = [] {
    // Where two bytes share a glyph, the higher one wins, since later entries overwrite earlier
    // ones.
    std::map<char32_t, unsigned char> map;
    for (int byte = 0; byte < 256; ++byte)
      map[cp852::glyphOf(static_cast<unsigned char>(byte))] = static_cast<unsigned char>(byte);
    return map;
  }();
  return bytes;
}

// True for empty parameters too, which the caller must handle before converting. The limit of four
// digits keeps std::stoi within range.
bool isNumber(const std::string& parameters) {
  return parameters.size() <= 4 && std::all_of(parameters.begin(), parameters.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Assigning a new object also drops a half-read character or sequence, the bell count and the
// logs.
void TerminalScreen::reset(int columns, int rows) {
  *this = TerminalScreen{};
  columns_ = columns;
  rows_ = rows;
  cells_.assign(static_cast<std::size_t>(columns) * rows, ' ');
}

void TerminalScreen::receive(const unsigned char* bytes, std::size_t count) {
  received_.append(reinterpret_cast<const char*>(bytes), count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char byte = bytes[i];
    // An unfinished character or sequence claims the byte before its own value is looked at. For
    // example, C3 leaves 3 with one continuation due, and A9 then gives 3 << 6 | 0x29 = U+00E9.
    if (continuations_ > 0) {
      character_ = character_ << 6 | (byte & 0x3F);
      if (--continuations_ == 0) show(character_);
    } else if (controlSequence_) {
      // A byte from 0x40 to 0x7E ends the sequence; anything else is gathered as a parameter.
      if (byte >= 0x40 && byte <= 0x7E) {
        controlSequence_ = false;
        sequence(byte);
      } else {
        parameters_ += static_cast<char>(byte);
      }
    } else if (escape_) {
      escape_ = false;
      if (byte == '[') {
        controlSequence_ = true;
        parameters_.clear();
      } else {
        unknown_ += "ESC ";
        unknown_ += static_cast<char>(byte);
      }
    } else if (byte == 0x1B) {
      escape_ = true;
    } else if (byte < 0x20) {
      control(byte);
    } else if (byte < 0x80) {
      show(byte);
    } else if ((byte & 0xE0) == 0xC0) {
      character_ = byte & 0x1F;
      continuations_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      character_ = byte & 0x0F;
      continuations_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
      character_ = byte & 0x07;
      continuations_ = 3;
    } else {
      unknown_ += static_cast<char>(byte);
    }
  }
}

void TerminalScreen::show(char32_t character) {
  // The wrap is carried out only when another character comes. On 80 columns the 80th character
  // leaves the cursor in column 79, and the 81st goes to column 0 of the next row. A CR LF in
  // between therefore moves down one row, not two.
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
    lineFeed();
  }
  const auto found = bytesOfGlyphs().find(character);
  const unsigned char byte = found == bytesOfGlyphs().end() ? '?' : found->second;
  cells_[static_cast<std::size_t>(row_) * columns_ + column_] = byte;
  if (column_ + 1 < columns_)
    ++column_;
  else
    wrapPending_ = true;
}

// Keeps the column. On the bottom row the cells scroll up instead: the top row is lost and a blank
// one comes in below.
void TerminalScreen::lineFeed() {
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  std::copy(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), ' ');
}

void TerminalScreen::control(unsigned char byte) {
  switch (byte) {
    case '\a':
      ++bells_;
      return;
    case '\b':
      wrapPending_ = false;
      if (column_ > 0) --column_;
      return;
    case '\r':
      wrapPending_ = false;
      column_ = 0;
      return;
    case '\n':
      wrapPending_ = false;
      lineFeed();
      return;
    default:
      unknown_ += static_cast<char>(byte);
  }
}

void TerminalScreen::sequence(unsigned char final) {
  const bool home = final == 'H' && parameters_.empty();
  // The whole screen as the scroll region, and origin mode off: both home the cursor.
  const bool homing =
      (final == 'r' && parameters_.empty()) || (final == 'l' && parameters_ == "?6");
  // Default attributes, insert mode off, the cursor shown: the state this screen is always in.
  const bool defaultState = (final == 'm' && parameters_.empty()) ||
                            (final == 'l' && parameters_ == "4") ||
                            (final == 'h' && parameters_ == "?25");
  if (home || homing) {
    wrapPending_ = false;
    column_ = 0;
    row_ = 0;
  } else if (final == 'G' && isNumber(parameters_)) {
    // To a column of the cursor's row (CHA), 1 for the first, the last for any beyond it; as on a
    // terminal, a wrap pending in the last column is dropped.
    const int column = parameters_.empty() ? 1 : std::stoi(parameters_);
    wrapPending_ = false;
    column_ = std::clamp(column, 1, columns_) - 1;
  } else if (final == 'J' && parameters_ == "2") {
    // Blanks the cells but leaves the cursor and a pending wrap as they were.
    std::fill(cells_.begin(), cells_.end(), ' ');
  } else if (!defaultState) {
    unknown_ += "CSI " + parameters_ + static_cast<char>(final);
  }
}

std::string TerminalScreen::row(int row) const {
  if (row < 0 || row >= rows_) return {};
  const auto start = cells_.begin() + static_cast<std::ptrdiff_t>(row) * columns_;
  std::string cells(start, start + columns_);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole string is erased.
  cells.erase(cells.find_last_not_of(' ') + 1);
  return cells;
}

std::string TerminalScreen::text() const {
  int last = -1;
  for (int each = 0; each < rows_; ++each)
    if (!row(each).empty()) last = each;
  std::string text;
  for (int each = 0; each <= last; ++each) text += row(each) + "\n";
  return text;
}
