#pragma once

// The terminal of the tests' host: it shows the frames it is sent as a terminal would, on cells
// with a cursor and the deferred wrap of the last column, and knows the bytes a frame may hold:
// UTF-8 text, BEL, BS, CR, LF, the move to a column of the row (CHA), the sequences that home the
// cursor and blank the screen, and those that put back the default state (attributes, insert and
// origin modes, scroll region, cursor).
// Each cell is read back as the code page 852 byte whose glyph it shows.

#include <cstddef>
#include <string>
#include <vector>

class TerminalScreen {
 public:
  // A blank screen of the given size, the cursor at the top left.
  void reset(int columns, int rows);
  void receive(const unsigned char* bytes, std::size_t count);

  // The row's cells as code page 852 bytes, trailing blanks removed.
  std::string row(int row) const;
  // The rows from the top down to the last one that is not blank, each with "\n".
  std::string text() const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  int bellCount() const { return bells_; }
  // Bytes or sequences that no frame should hold, in the order they came.
  const std::string& unknown() const { return unknown_; }
  // Every byte received since the reset.
  const std::string& received() const { return received_; }

 private:
  void show(char32_t character);
  void lineFeed();
  void control(unsigned char byte);
  void sequence(unsigned char final);

  int columns_ = 80;
  int rows_ = 25;
  int column_ = 0;
  int row_ = 0;
  bool wrapPending_ = false;
  int bells_ = 0;
  std::vector<unsigned char> cells_ = std::vector<unsigned char>(80 * 25, ' ');
  // Inside a UTF-8 character or an escape sequence.
  char32_t character_ = 0;
  int continuations_ = 0;
  bool escape_ = false;
  bool controlSequence_ = false;
  std::string parameters_;
  std::string unknown_;
  std::string received_;
};
