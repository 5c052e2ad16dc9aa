#pragma once

// Line-oriented text files, the console screen among them. Every operation that can fail records
// a failure number in `pendingFailure` (failure.h) and does nothing else; while a failure is
// pending, reads and writes do nothing and give their empty result. The caller runs
// `stopOnFailure` (run.h) after every statement: it shows the screen output of the statement,
// hands a character device its bytes, and stops the run on a failure.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/real.h"
#include "base/text.h"

enum class FileState : std::uint8_t { Closed, Reading, Writing };

// Where a file's written bytes go, set when it is opened.
enum class Destination : std::uint8_t {
  Buffered,  // a file: its buffer goes out when full and when it is closed
  Device,    // a character device: handed its bytes at the end of each statement
  Console,   // the screen: each text goes to the console at once
};

// How the bytes of a file read become its text: as they are, or, for a file that starts with a
// UTF-16 byte order mark, turned from UTF-16 into UTF-8 as they are read.
enum class FileEncoding : std::uint8_t { Bytes, Utf16LittleEndian, Utf16BigEndian };

// A text file bound to a plain name in the current directory, read and written through a
// 128-byte buffer. Lines are written with CR LF; Ctrl-Z (26) ends a file's readable content.
struct TextFile {
  static constexpr std::size_t BufferSize = 128;
  static constexpr std::size_t NameCapacity = 79;

  std::array<char, NameCapacity + 1> name{};  // NUL-terminated
  FileState state = FileState::Closed;
  int handle = -1;
  std::array<unsigned char, BufferSize> buffer{};
  std::uint16_t position = 0;  // reading: next byte in buffer; writing: bytes held
  std::uint16_t count = 0;     // reading: valid bytes in buffer
  bool atPhysicalEnd = false;  // reading: a block read gave no byte (or failed)
  Destination destination = Destination::Buffered;
  // Reading UTF-16: `buffer` holds the UTF-8 text, `encoded` the bytes read and not yet turned
  // into it.
  FileEncoding encoding = FileEncoding::Bytes;
  bool encodedAtEnd = false;  // the block reads of the encoded bytes have come to the end
  std::uint16_t encodedPosition = 0;
  std::uint16_t encodedCount = 0;
  std::array<unsigned char, BufferSize> encoded{};
};

// The console screen, open for writing from `startProgram` on (see console.h).
extern TextFile screen;

void openForReading(TextFile& file, std::string_view name);
// Creates the file, or empties an existing one; an existing file without write permission is
// refused with 5 and left untouched.
void openForWriting(TextFile& file, std::string_view name);
// True when nothing is left before the end of the file or a Ctrl-Z; consumes nothing.
bool atEndOfFile(TextFile& file);
// Passes over bytes 0 to 32 other than Ctrl-Z, across lines, as `readIntegerLine` does before its
// number, then tests `atEndOfFile`: true when only blank lines remain.
bool atEndOfFileAfterBlanks(TextFile& file);
// The line up to its end (at most 255 bytes kept); the file moves to the next line.
Text readTextLine(TextFile& file);
// The first number after any blanks and line ends; the rest of its line is skipped.
std::int32_t readIntegerLine(TextFile& file);

// Writers put `width` minus the text's length blanks first when that is positive.
void writeText(TextFile& target, std::string_view text, std::int16_t width = 0);
void writeInteger(TextFile& target, std::int32_t value, std::int16_t width = 0);
// Fixed-point text, rounded half away from zero; at most 11 decimals are honoured.
void writeFixed(TextFile& target, Real value, std::int16_t width, std::int16_t decimals);
void endLine(TextFile& target);
void closeFile(TextFile& file);
