// Text files over the host's file bytes: opening, line reading through a 128-byte buffer,
// buffered writing, closing, and the failure numbers they record.

#include "text/textfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "base/failure.h"
#include "base/host_error.h"
#include "chars/utf16.h"
#include "chars/utf8.h"
#include "host/host.h"
#include "text/file_statement.h"
#include "text/fixed_format.h"
#include "text/number_syntax.h"

TextFile screen;

namespace {

ScreenSink console{};

[[noreturn]] void stopOnBreak() {
  console.stopOnBreak();
  __builtin_unreachable();  // the console's stop does not return
}

constexpr unsigned char EndMark = 26;  // Ctrl-Z
constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char Blank = 32;
constexpr std::size_t MaxTokenLength = 32;

// The character devices written in the current statement; their bytes go out at the statement's
// end. One more than the table holds gets its bytes at once.
constexpr std::size_t HeldDeviceCapacity = 8;
std::array<TextFile*, HeldDeviceCapacity> heldDevices{};
std::size_t heldDeviceCount = 0;

// Whether the device's bytes wait for the end of the statement: it is in the table, or now put
// there.
bool holdForStatement(TextFile& file) {
  for (std::size_t i = 0; i < heldDeviceCount; ++i)
    if (heldDevices[i] == &file) return true;
  if (heldDeviceCount == heldDevices.size()) return false;
  heldDevices[heldDeviceCount++] = &file;
  return true;
}

void forgetHeldDevice(const TextFile& file) {
  for (std::size_t i = 0; i < heldDeviceCount; ++i) {
    if (heldDevices[i] != &file) continue;
    heldDevices[i] = heldDevices[--heldDeviceCount];
    return;
  }
}

// A wait that the break ended (an open, read or write of a FIFO or a device) ends the run as the
// break does; any other error is the operation's failure.
void recordHostError(int errorNumber, Transfer direction) {
  if (errorNumber == host::BreakEnded) stopOnBreak();
  pendingFailure = failureForHostError(errorNumber, direction);
}

void bindName(TextFile& file, std::string_view name) {
  const std::size_t length = std::min(name.size(), TextFile::NameCapacity);
  std::copy_n(name.data(), length, file.name.data());
  file.name[length] = '\0';
  file.state = FileState::Closed;
  file.handle = -1;
  file.position = 0;
  file.count = 0;
  file.atPhysicalEnd = false;
  file.destination = Destination::Buffered;
  file.encoding = FileEncoding::Bytes;
  file.encodedAtEnd = false;
  file.encodedPosition = 0;
  file.encodedCount = 0;
}

// Whether an operation may go on: nothing does while a failure is pending, and a file in another
// state records `otherwise`.
bool isUsable(const TextFile& file, FileState needed, std::uint16_t otherwise) {
  if (pendingFailure != 0) return false;
  if (file.state == needed) return true;
  pendingFailure = otherwise;
  return false;
}

// Reading -------------------------------------------------------------------------------------

bool readable(const TextFile& file) {
  return isUsable(file, FileState::Reading, failure::NotOpenForInput);
}

// One block read into `bytes`; its count, 0 at the end or after a failure, which ends the file.
std::uint16_t readBlock(TextFile& file, unsigned char* bytes, std::size_t capacity) {
  // A file without end (a link to /dev/zero) must not outlast the interrupt key.
  if (host::breakPending()) stopOnBreak();
  const long got = host::readSome(file.handle, bytes, capacity);
  if (got >= 0) return static_cast<std::uint16_t>(got);
  recordHostError(static_cast<int>(-got), Transfer::Reading);
  return 0;
}

// Turns encoded bytes into UTF-8 text in the buffer, reading more of them when those held give
// no whole character; the text is empty only at the end of the file.
void convertUtf16(TextFile& file) {
  const utf16::ByteOrder order = file.encoding == FileEncoding::Utf16LittleEndian
                                     ? utf16::ByteOrder::LittleEndian
                                     : utf16::ByteOrder::BigEndian;
  file.position = 0;
  file.count = 0;
  for (;;) {
    const utf16::Converted done = utf16::toUtf8(
        file.encoded.data() + file.encodedPosition, file.encodedCount - file.encodedPosition, order,
        file.encodedAtEnd, file.buffer.data(), TextFile::BufferSize);
    file.encodedPosition = static_cast<std::uint16_t>(file.encodedPosition + done.consumed);
    file.count = static_cast<std::uint16_t>(done.produced);
    if (file.count > 0 || file.encodedAtEnd) break;
    // What is left is the start of a character: it goes first, the next block after it.
    const std::size_t left = file.encodedCount - file.encodedPosition;
    std::copy_n(file.encoded.data() + file.encodedPosition, left, file.encoded.data());
    const std::uint16_t got =
        readBlock(file, file.encoded.data() + left, TextFile::BufferSize - left);
    file.encodedPosition = 0;
    file.encodedCount = static_cast<std::uint16_t>(left + got);
    if (got == 0) file.encodedAtEnd = true;
  }
  if (file.count == 0) file.atPhysicalEnd = true;
}

void fillBuffer(TextFile& file) {
  if (file.encoding != FileEncoding::Bytes) {
    convertUtf16(file);
    return;
  }
  file.position = 0;
  file.count = readBlock(file, file.buffer.data(), TextFile::BufferSize);
  if (file.count == 0) file.atPhysicalEnd = true;
}

// A byte order mark that the first block starts with is no part of the file's text. A UTF-16 one
// makes the file UTF-16: the rest of the block is its first encoded bytes.
void takeByteOrderMark(TextFile& file) {
  static constexpr unsigned char utf8Mark[] = {0xEF, 0xBB, 0xBF};
  if (file.count >= sizeof utf8Mark &&
      std::equal(utf8Mark, utf8Mark + sizeof utf8Mark, file.buffer.data())) {
    file.position = sizeof utf8Mark;
    return;
  }
  const std::optional<utf16::ByteOrder> order = utf16::orderOfMark(file.buffer.data(), file.count);
  if (!order) return;
  file.encoding = *order == utf16::ByteOrder::LittleEndian ? FileEncoding::Utf16LittleEndian
                                                           : FileEncoding::Utf16BigEndian;
  constexpr std::size_t markLength = 2;
  file.encodedCount = static_cast<std::uint16_t>(file.count - markLength);
  std::copy_n(file.buffer.data() + markLength, file.encodedCount, file.encoded.data());
  file.encodedPosition = 0;
  convertUtf16(file);
}

// Brings the next block in once the buffer is used up; false at the physical end of the file.
bool refill(TextFile& file) {
  while (file.position >= file.count) {
    if (file.atPhysicalEnd) return false;
    const bool first = file.count == 0;  // nothing read yet: a block read always gives a byte
    fillBuffer(file);
    if (file.count == 0) return false;
    if (first) takeByteOrderMark(file);
  }
  return true;
}

// Whether a byte is left unread in the buffer or in the next block.
inline bool hasByte(TextFile& file) {
  return file.position < file.count || refill(file);
}

// The next byte without consuming it; false at the physical end of the file.
inline bool peekByte(TextFile& file, unsigned char& byte) {
  if (!hasByte(file)) return false;
  byte = file.buffer[file.position];
  return true;
}

// A line ends at CR LF, at a lone CR or at a lone LF. Files made on this host end their lines in
// LF alone, and taking only CR as a line end would read such a file as one garbled line.
// A Ctrl-Z ends the text of a line as well.
bool endsLineText(unsigned char byte) {
  return byte == CarriageReturn || byte == LineFeed || byte == EndMark;
}

// Consumes bytes of the buffer up to the first one that ends a line's text, at most `limit`;
// returns how many it consumed. The whole buffered run is scanned without a block read.
std::size_t takeLineText(TextFile& file, std::size_t limit, const unsigned char*& start) {
  start = file.buffer.data() + file.position;
  const std::size_t run = std::min<std::size_t>(file.count - file.position, limit);
  std::size_t taken = 0;
  while (taken < run && !endsLineText(start[taken])) ++taken;
  file.position = static_cast<std::uint16_t>(file.position + taken);
  return taken;
}

// Consumes the rest of the line and its line end; stops unread at a Ctrl-Z.
void skipRestOfLine(TextFile& file) {
  unsigned char byte;
  while (peekByte(file, byte)) {
    if (byte == EndMark) return;
    ++file.position;
    if (byte == LineFeed) return;
    if (byte == CarriageReturn) {
      if (peekByte(file, byte) && byte == LineFeed) ++file.position;
      return;
    }
  }
}

// Passes over bytes 0 to 32 except Ctrl-Z, across lines.
void skipBlanks(TextFile& file) {
  unsigned char byte;
  while (peekByte(file, byte) && byte <= Blank && byte != EndMark) ++file.position;
}

bool atContentEnd(TextFile& file) {
  unsigned char byte;
  return !peekByte(file, byte) || byte == EndMark;
}

// Writing -------------------------------------------------------------------------------------

bool writable(const TextFile& file) {
  return isUsable(file, FileState::Writing, failure::NotOpenForOutput);
}

void flushBuffer(TextFile& file) {
  const std::size_t held = file.position;
  file.position = 0;
  if (held == 0) return;
  const int error = host::writeAll(file.handle, file.buffer.data(), held);
  if (error != 0) recordHostError(error, Transfer::Writing);
}

// A file's own buffer takes the bytes; each full buffer goes out.
[[gnu::noinline]] void bufferBytes(TextFile& file, const unsigned char* bytes, std::size_t count) {
  const bool sendNow = file.destination == Destination::Device && !holdForStatement(file);
  while (count > 0 && pendingFailure == 0) {
    const std::size_t taken = std::min(count, TextFile::BufferSize - file.position);
    std::copy_n(bytes, taken, file.buffer.data() + file.position);
    file.position = static_cast<std::uint16_t>(file.position + taken);
    bytes += taken;
    count -= taken;
    if (file.position == TextFile::BufferSize) flushBuffer(file);
  }
  if (sendNow && pendingFailure == 0) flushBuffer(file);
}

// The screen, which most texts go to, passes its bytes on at once.
inline void sendBytes(TextFile& file, const unsigned char* bytes, std::size_t count) {
  textWrittenThisStatement = true;
  if (file.destination == Destination::Console)
    console.show(bytes, count);
  else
    bufferBytes(file, bytes, count);
}

void sendText(TextFile& file, std::string_view text) {
  sendBytes(file, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Puts `text` after the blanks that bring it to `width`; a text is never cut.
void sendWithWidth(TextFile& file, std::string_view text, std::int16_t width) {
  static constexpr std::string_view blanks =
      "                                                                ";
  if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
    for (std::size_t missing = static_cast<std::size_t>(width) - text.size(); missing > 0;) {
      const std::size_t run = std::min(missing, blanks.size());
      sendText(file, blanks.substr(0, run));
      missing -= run;
    }
  }
  sendText(file, text);
}

}  // namespace

// Opening and closing ---------------------------------------------------------------------------

void openForReading(TextFile& file, std::string_view name) {
  if (pendingFailure != 0) return;
  bindName(file, name);
  const int handle = host::openForReading(file.name.data());
  if (handle < 0) {
    recordHostError(-handle, Transfer::Reading);
    return;
  }
  file.handle = handle;
  file.state = FileState::Reading;
}

void openForWriting(TextFile& file, std::string_view name) {
  if (pendingFailure != 0) return;
  bindName(file, name);
  bool isDevice = false;
  const int handle = host::openForWriting(file.name.data(), isDevice);
  if (handle < 0) {
    recordHostError(-handle, Transfer::Writing);
    return;
  }
  file.handle = handle;
  file.destination = isDevice ? Destination::Device : Destination::Buffered;
  file.state = FileState::Writing;
}

void closeFile(TextFile& file) {
  if (pendingFailure != 0) return;
  if (file.state == FileState::Closed) {
    pendingFailure = failure::FileNotOpen;
    return;
  }
  const Transfer direction =
      file.state == FileState::Writing ? Transfer::Writing : Transfer::Reading;
  if (file.state == FileState::Writing && file.destination != Destination::Console)
    flushBuffer(file);
  forgetHeldDevice(file);
  // Only handles this layer opened are held, so each is released; the file is closed even when
  // its last write failed.
  if (file.handle >= 0) {
    const int error = host::close(file.handle);
    if (error != 0 && pendingFailure == 0) recordHostError(error, direction);
  }
  file.state = FileState::Closed;
  file.handle = -1;
  file.position = 0;
  file.count = 0;
}

// Reading ---------------------------------------------------------------------------------------

bool atEndOfFile(TextFile& file) {
  if (!readable(file)) return true;
  return atContentEnd(file);
}

bool atEndOfFileAfterBlanks(TextFile& file) {
  if (!readable(file)) return true;
  skipBlanks(file);
  return atContentEnd(file);
}

Text readTextLine(TextFile& file) {
  Text line;
  if (!readable(file)) return line;
  const unsigned char* start;
  while (!line.full() && hasByte(file)) {
    const std::size_t room = Text::Capacity - line.length();
    const std::size_t taken = takeLineText(file, room, start);
    line.appendSome({reinterpret_cast<const char*>(start), taken});
    if (file.position < file.count) break;  // a line end, a Ctrl-Z or a full line
  }
  unsigned char byte;
  // A UTF-8 line cut in the middle of a character keeps only its whole characters; the rest of
  // the character goes with the rest of the line.
  if (line.full() && peekByte(file, byte)) {
    line.shorten(line.length() - utf8::cutCharacterLength(line.view(), byte));
  }
  skipRestOfLine(file);
  return line;
}

std::int32_t readIntegerLine(TextFile& file) {
  if (!readable(file)) return 0;
  skipBlanks(file);
  std::int32_t value = 0;
  unsigned char byte;
  if (peekByte(file, byte) && byte != EndMark) {
    std::array<char, MaxTokenLength> token;
    std::size_t length = 0;
    while (length < MaxTokenLength && peekByte(file, byte) && byte > Blank) {
      token[length++] = static_cast<char>(byte);
      ++file.position;
    }
    if (pendingFailure != 0) return 0;  // a failed block read ended the token
    const std::optional<std::int32_t> number = parseInteger({token.data(), length});
    if (!number) {
      pendingFailure = failure::InvalidNumber;
      return 0;
    }
    value = *number;
  }
  skipRestOfLine(file);
  return value;
}

// Writing ---------------------------------------------------------------------------------------

void writeText(TextFile& target, std::string_view text, std::int16_t width) {
  if (writable(target)) sendWithWidth(target, text, width);
}

void writeInteger(TextFile& target, std::int32_t value, std::int16_t width) {
  if (!writable(target)) return;
  std::array<char, 12> digits;  // "-2147483648"
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)error;
  sendWithWidth(target, {digits.data(), static_cast<std::size_t>(end - digits.data())}, width);
}

void writeFixed(TextFile& target, Real value, std::int16_t width, std::int16_t decimals) {
  if (!writable(target)) return;
  const FixedText text = formatFixed(value, decimals);
  sendWithWidth(target, text.view(), width);
}

void endLine(TextFile& target) {
  if (writable(target)) sendText(target, "\r\n");
}

// The start of the run and the end of a statement -----------------------------------------------

bool textWrittenThisStatement = false;

void startTextFiles(ScreenSink sink) {
  console = sink;
  textWrittenThisStatement = false;
  heldDeviceCount = 0;
  screen = TextFile{};
  screen.state = FileState::Writing;
  screen.destination = Destination::Console;
}

void handOverDeviceOutput() {
  const std::size_t count = heldDeviceCount;
  heldDeviceCount = 0;
  for (std::size_t i = 0; i < count && pendingFailure == 0; ++i)
    if (heldDevices[i]->state == FileState::Writing) flushBuffer(*heldDevices[i]);
}
