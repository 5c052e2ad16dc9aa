/*
 * Checks the UTF-16 conversion from tables of byte strings: the characters given, the bytes
 * consumed, and where it stops when the input or the output room runs out. The conversion cases
 * are written in little-endian order and run a second time with their bytes swapped, so one table
 * covers both orders. Byte order marks have a table of their own.
 */
#include "chars/utf16.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using utf16::ByteOrder;

// U+FFFD takes three UTF-8 bytes, although it may stand for a single odd input byte.
const std::string replacement = "\xEF\xBF\xBD";

// Swaps whole pairs and leaves an odd last byte where it is, so "x\0y" becomes "\0xy" and still
// ends in half a unit.
std::string littleToBig(std::string bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

struct ConversionCase {
  const char* title;
  // Inputs that hold a zero byte are built with an explicit length, as a plain literal would end
  // at its first NUL.
  std::string littleEndian;  // the input in little-endian order; the big-endian one is swapped
  bool inputEnds;
  std::string utf8;
  // Less than the input's size just where a character waits for more bytes.
  std::size_t consumed;
};

TEST(Utf16, ConvertsInEitherByteOrder) {
  const ConversionCase cases[] = {
      {"ASCII", std::string("A\0b\0", 4), true, "Ab", 4},
      {"two-byte UTF-8", std::string("\xE1\x00\xC9\x00", 4), true, "\xC3\xA1\xC3\x89", 4},
      {"double acute", std::string("\x71\x01", 2), true, "\xC5\xB1", 2},
      {"three-byte UTF-8", std::string("\x0B\x73", 2), true, "\xE7\x8C\x8B", 2},
      {"a surrogate pair", std::string("\x3D\xD8\x00\xDE", 4), true, "\xF0\x9F\x98\x80", 4},
      {"the last character", std::string("\xFF\xDB\xFF\xDF", 4), true, "\xF4\x8F\xBF\xBF", 4},
      {"a NUL and a Ctrl-Z stay bytes", std::string("\0\0\x1A\0", 4), true,
       std::string("\0\x1A", 2), 4},
      {"a lone low surrogate", std::string("\x00\xDCx\0", 4), true, replacement + "x", 4},
      {"a high surrogate before a letter", std::string("\x3D\xD8x\0", 4), true, replacement + "x",
       4},
      {"two high surrogates, then a low one", std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6), true,
       replacement + "\xF0\x9F\x98\x80", 6},
      {"a high surrogate at the end", std::string("x\0\x3D\xD8", 4), true, "x" + replacement, 4},
      {"a high surrogate and an odd byte at the end", std::string("\x3D\xD8x", 3), true,
       replacement + replacement, 3},
      {"an odd last byte", std::string("x\0y", 3), true, "x" + replacement, 3},
      {"nothing", "", true, "", 0},
      // More may follow: a character that is not whole yet waits.
      {"an odd byte waits", std::string("x\0y", 3), false, "x", 2},
      {"a high surrogate waits", std::string("x\0\x3D\xD8", 4), false, "x", 2},
      {"a high surrogate and an odd byte wait", std::string("\x3D\xD8\x00", 3), false, "", 0},
      {"a lone low surrogate does not wait", std::string("\x00\xDC", 2), false, replacement, 2},
  };
  for (const ConversionCase& c : cases) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
      SCOPED_TRACE(std::string(c.title) +
                   (order == ByteOrder::LittleEndian ? " (little-endian)" : " (big-endian)"));
      const std::string input =
          order == ByteOrder::LittleEndian ? c.littleEndian : littleToBig(c.littleEndian);
      // The longest result here is 7 bytes, so room never ends a conversion in this test.
      std::array<unsigned char, 32> out{};
      const utf16::Converted done =
          utf16::toUtf8(reinterpret_cast<const unsigned char*>(input.data()), input.size(), order,
                        c.inputEnds, out.data(), out.size());
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), done.produced), c.utf8);
      EXPECT_EQ(done.consumed, c.consumed);
    }
  }
}

// A character that does not fit the room left stays unconsumed, whole.
TEST(Utf16, StopsBeforeACharacterWithoutRoom) {
  const std::string input("a\0\xE1\x00\x3D\xD8\x00\xDE", 8);  // a, á, U+1F600
  // The three characters need 1, 2 and 4 bytes. With room for 6, the first two take 3, and the 3
  // left are too few for the last one, so its 4 input bytes stay unconsumed.
  const struct {
    std::size_t room;
    std::size_t produced;
    std::size_t consumed;
  } cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 3, 4}, {6, 3, 4}, {7, 7, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    std::array<unsigned char, 8> out{};
    const utf16::Converted done =
        utf16::toUtf8(reinterpret_cast<const unsigned char*>(input.data()), input.size(),
                      ByteOrder::LittleEndian, true, out.data(), c.room);
    EXPECT_EQ(done.produced, c.produced);
    EXPECT_EQ(done.consumed, c.consumed);
  }
}

TEST(Utf16, ByteOrderMarks) {
  // One byte is too short to name an order, even when it could begin a mark; bytes after the mark
  // make no difference.
  const struct {
    std::string start;
    std::optional<ByteOrder> order;
  } cases[] = {
      {"\xFF\xFE", ByteOrder::LittleEndian},
      {"\xFE\xFF", ByteOrder::BigEndian},
      {"\xFF\xFEx", ByteOrder::LittleEndian},
      {"\xFF", std::nullopt},
      {"\xEF\xBB\xBF", std::nullopt},  // UTF-8's mark
      {"\xFE\xFE", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(
        utf16::orderOfMark(reinterpret_cast<const unsigned char*>(c.start.data()), c.start.size()),
        c.order);
  }
}

}  // namespace
