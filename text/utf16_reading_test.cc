// Input files in UTF-16 with a byte order mark: read as the same text in UTF-8 is, whatever the
// byte order and wherever a character falls against the blocks read.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "testsupport/bytes_file.h"
#include "testsupport/utf16_bytes.h"
#include "text/textfile.h"

namespace {

// What reading a file of `bytes` gives: each line read by `readTextLine`, or by
// `readIntegerLine` for the lines `numbers` marks, until `atEndOfFile`.
std::vector<std::string> read(const std::string& bytes, const std::vector<bool>& numbers = {}) {
  const BytesFile input(bytes);
  pendingFailure = 0;
  TextFile file;
  openForReading(file, input.name());
  std::vector<std::string> got;
  while (!atEndOfFile(file) && got.size() < 20) {
    const bool number = got.size() < numbers.size() && numbers[got.size()];
    got.push_back(number ? std::to_string(readIntegerLine(file))
                         : std::string(readTextLine(file).view()));
  }
  if (pendingFailure != 0) got.push_back("failure " + std::to_string(pendingFailure));
  pendingFailure = 0;
  closeFile(file);
  return got;
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

struct SameTextCase {
  const char* title;
  std::string utf8;
  std::vector<bool> numbers;
};

TEST(Utf16Reading, GivesWhatTheSameTextInUtf8Gives) {
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
  const std::string cjk = "\xE4\xB8\x80";
  const SameTextCase cases[] = {
      {"a competitor",
       "Kov\xC3\xA1"
       "cs \xC3\x96"
       "d\xC3\xB6n\r\n1500\r\n3900\r\n2700\r\n",
       {false, true, true, true}},
      {"LF line ends",
       "Sz\xC5\xB1"
       "cs \xC3\x89va\n1380\n",
       {false, true}},
      {"a number and what follows it", "  -17\x01rest\n$1F\n", {true, true}},
      {"a malformed number", "12\xC3\xA1\n", {true}},
      {"a Ctrl-Z ends the content",
       "A\r\nB\x1A"
       "C\r\n",
       {}},
      {"a name cut at 255 bytes inside a two-byte letter",
       std::string(254, 'a') + "\xC3\xA1"
                               "b\nnext\n",
       {}},
      {"a name cut inside a three-byte character", std::string(253, 'a') + cjk + "\nnext\n", {}},
      {"a name cut inside a surrogate pair", std::string(252, 'a') + grin + "\nnext\n", {}},
      {"more text than a block holds", repeated("\xC3\xA1", 200) + "\n" + repeated(cjk, 90), {}},
      // Each start moves the pairs against the block boundaries by one unit.
      {"pairs across blocks, even", repeated(grin, 70) + "\n", {}},
      {"pairs across blocks, odd", std::string("x") + repeated(grin, 70) + "\n", {}},
      {"pairs across blocks, two before", std::string("xy") + repeated(grin, 70) + "\n", {}},
      {"three-byte characters across blocks", std::string("x") + repeated(cjk, 100) + "\n", {}},
      {"nothing after the mark", "", {}},
  };
  for (const SameTextCase& c : cases) {
    const std::vector<std::string> expected = read(c.utf8, c.numbers);
    for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian}) {
      SCOPED_TRACE(std::string(c.title) +
                   (order == Utf16Order::LittleEndian ? ", little" : ", big"));
      EXPECT_EQ(read(utf16File(c.utf8, order), c.numbers), expected);
    }
  }
}

struct BrokenCase {
  const char* title;
  std::string littleEndian;  // after the mark FF FE
  std::vector<std::string> lines;
};

// A lone surrogate and an odd last byte each become U+FFFD; the text stays valid UTF-8.
TEST(Utf16Reading, BrokenUnitsBecomeTheReplacementCharacter) {
  const std::string replacement = "\xEF\xBF\xBD";
  const BrokenCase cases[] = {
      {"a lone high surrogate",
       std::string("A\0\x00\xD8"
                   "B\0\n\0",
                   8),
       {"A" + replacement + "B"}},
      {"a lone low surrogate", std::string("A\0\x00\xDC\n\0", 6), {"A" + replacement}},
      {"a high surrogate at the end", std::string("A\0\x00\xD8", 4), {"A" + replacement}},
      {"an odd last byte", std::string("A\0\n\0B", 5), {"A", replacement}},
      {"an odd byte after a high surrogate",
       std::string("\x00\xD8"
                   "B",
                   3),
       {replacement + replacement}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(read("\xFF\xFE" + c.littleEndian), c.lines);
  }
}

// Without a byte order mark nothing is guessed: the bytes are the text.
TEST(Utf16Reading, NoMarkNoConversion) {
  EXPECT_EQ(read(std::string("A\0B\0\n\0", 6)),
            (std::vector<std::string>{std::string("A\0B\0", 4), std::string(1, '\0')}));
  EXPECT_EQ(read(std::string("\xFF\n", 2)), std::vector<std::string>{"\xFF"});
}

}  // namespace
