/*
 * Checks how a text is told to be UTF-8 or code page 852, how its characters are read, and how a
 * character cut at the end is recognised. The verdict is tried on chosen strings, on Hungarian
 * letters placed after each printable ASCII byte, and on the lines of the sample files. Those
 * files are read from disk, so that test needs the examples directory.
 */
#include "chars/utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct VerdictCase {
  const char* title;
  std::string text;
  bool utf8;
};

TEST(Utf8Text, VerdictOfAWholeText) {
  // Some literals are split because a hex escape takes in as many hex digits as follow it:
  // "\xA1cs" would read the c as part of the escape. D6 B5 alone counts as UTF-8, since it forms
  // U+05B5, but inside a longer name the A0 after a plain letter decides against it.
  const VerdictCase cases[] = {
      {"accents",
       "Kov\xC3\xA1"
       "cs \xC3\x96"
       "d\xC3\xB6n",
       true},
      {"double acute",
       "Sz\xC5\xB1"
       "cs \xC3\x89va",
       true},
      {"CJK", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", true},
      {"four bytes, the last character", "a\xF4\x8F\xBF\xBF", true},
      {"first three-byte character", "\xE0\xA0\x80", true},
      {"two code page 852 capitals that happen to form one", "\xD6\xB5", true},
      {"ASCII: either, and shown the same", "Versenyzo A", false},
      {"empty", "", false},
      {"code page 852 sample name", "Versenyz\x8B A", false},
      {"code page 852 accents",
       "Kov\xA0"
       "cs \x99"
       "d\x94n",
       false},
      {"overlong two bytes", "a\xC0\xAF", false},
      {"overlong two bytes from C1", "a\xC1\xBF", false},
      {"overlong three bytes", "a\xE0\x80\xAF", false},
      {"overlong four bytes", "a\xF0\x80\x80\xAF", false},
      {"surrogate", "a\xED\xA0\x80", false},
      {"above U+10FFFF", "a\xF4\x90\x80\x80", false},
      {"F5 and up are never used", "a\xF5\x80\x80\x80", false},
      {"truncated in the middle",
       "Kov\xC3"
       "cs \xC3\x96"
       "d\xC3\xB6n",
       false},
      {"truncated at the end",
       "Kov\xC3\xA1"
       "cs \xE7\x8E",
       false},
      {"lone continuation byte",
       "\xA1"
       "cs \xC3\x96",
       false},
      {"D6 B5 inside a longer code page 852 name",
       "N\xA0gy \xD6\xB5rp\xA0"
       "d",
       false},
      {"UTF-8 beside a code page 852 letter",
       "Kov\xC3\xA1"
       "cs \x99",
       false},
  };
  for (const VerdictCase& c : cases) EXPECT_EQ(utf8::isUtf8Text(c.text), c.utf8) << c.title;
}

// The Hungarian letters of code page 852. The lower-case ones, and the capitals Á, É, Ö, Ő and Ü,
// are bytes that can only continue a UTF-8 character (ű is FB, which UTF-8 never uses): after an
// ASCII byte they are never UTF-8, whatever follows.
constexpr const char* continuingLetters[] = {
    "\xA0", "\x82", "\xA1", "\xA2", "\x94", "\x8B", "\xA3", "\x81", "\xFB",  // áéíóöőúüű
    "\xB5", "\x90", "\x99", "\x8A", "\x9A",                                  // ÁÉÖŐÜ
};
// Í, Ó, Ú and Ű start a UTF-8 character, which needs continuation bytes: an ASCII byte or the end
// after them breaks it.
constexpr const char* leadingCapitals[] = {"\xD6", "\xE0", "\xE9", "\xEB"};

TEST(Utf8Text, EveryHungarianLetterAfterAnAsciiOneIsCodePage852) {
  // The last rest is itself valid UTF-8: a well-formed character later on must not outweigh the
  // broken byte before it.
  const std::string anyRest[] = {"", "s", " Nagy", "\xA0", "\x82z", "\xD6\xB5"};
  // Kept to ASCII because these capitals may be followed by a continuation byte: D6 and then B5
  // would be a valid character.
  const std::string asciiRest[] = {"", "s", " Nagy", "-Kiss"};
  for (int ascii = ' '; ascii < 127; ++ascii) {
    const std::string before(1, static_cast<char>(ascii));
    for (const char* letter : continuingLetters)
      for (const std::string& rest : anyRest) {
        std::string name = before;
        (name += letter) += rest;
        // The mask keeps a byte from 80 up from printing as a negative number where char is
        // signed.
        EXPECT_FALSE(utf8::isUtf8Text(name)) << ascii << " " << int{letter[0] & 0xFF} << rest;
      }
    for (const char* capital : leadingCapitals)
      for (const std::string& rest : asciiRest) {
        std::string name = before;
        (name += capital) += rest;
        EXPECT_FALSE(utf8::isUtf8Text(name)) << ascii << " " << int{capital[0] & 0xFF} << rest;
      }
  }
}

// Splits at runs of CR and LF, so a CR LF pair is one break and blank lines vanish. A file that
// cannot be opened gives no lines, which the caller's check for emptiness reports.
std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    // Jumps over the whole run of line ends; npos means that nothing but line ends was left.
    start = bytes.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return lines;
}

TEST(Utf8Text, EveryLineOfTheSampleDataIsCodePage852) {
  const char* files[] = {"triathlon/triatlon.be", "ninepins/eredm1.txt", "ninepins/eredm2.txt",
                         "ninepins/eredm3.txt", "ninepins/eredm4.txt"};
  // Plain ASCII lines also give false, so the verdicts alone would pass on files without accents.
  // This flag proves that at least one byte beyond ASCII was really judged.
  bool accented = false;
  for (const char* file : files) {
    // The macro must expand to a string literal, as it is joined to the "/" beside it.
    const std::vector<std::string> lines = linesOf(std::string(SPORTRESULTS_EXAMPLES "/") + file);
    ASSERT_FALSE(lines.empty()) << file;
    for (const std::string& line : lines) {
      EXPECT_FALSE(utf8::isUtf8Text(line)) << file << ": " << line;
      for (char byte : line) accented = accented || (byte & 0x80) != 0;
    }
  }
  EXPECT_TRUE(accented) << "the sample names hold code page 852 letters";
}

TEST(Utf8Text, CharactersOneByOne) {
  // Characters of 1, 2, 3, 4, 4 and 1 bytes. E7 8E 8B gives 7, 0E and 0B, put together as 7 << 12
  // | 0E << 6 | 0B = 738B.
  const std::string text = "a\xC3\xA1\xE7\x8E\x8B\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\x7F";
  const std::vector<char32_t> expected = {U'a', 0xE1, 0x738B, 0x1F600, 0x10FFFF, 0x7F};
  std::vector<char32_t> seen;
  std::size_t position = 0;
  while (position < text.size()) seen.push_back(utf8::nextCharacter(text, position));
  EXPECT_EQ(seen, expected);
  // The position must land exactly on the end: a wrong step could pass over it.
  EXPECT_EQ(position, text.size());
}

TEST(Utf8Text, StartOfACharacterLeftByACut) {
  struct Case {
    const char* title;
    std::string kept;
    unsigned char next;
    // How many bytes at the end of `kept` belong to the unfinished character; 0 when there is none
    // that `next` goes on with.
    std::size_t length;
  };
  // After E0 the second byte must be A0 to BF, so 80 does not continue it, though it would
  // continue most other lead bytes. An A0 after a plain letter spoils the text before the cut, and
  // the C3 at its end then no longer counts.
  const Case cases[] = {
      {"two-byte letter cut after its first byte", "Kov\xC3", 0xA1, 1},
      {"three bytes cut after one", "a\xE7", 0x8E, 1},
      {"three bytes cut after two", "a\xE7\x8E", 0x8B, 2},
      {"four bytes cut after three", "a\xF0\x9F\x98", 0x80, 3},
      {"ASCII before the cut character", "abc\xC3", 0xA1, 1},
      {"a whole character at the end", "Kov\xC3\xA1", 'c', 0},
      {"next byte does not continue", "Kov\xC3", 'c', 0},
      {"next byte out of the second byte's range", "a\xE0", 0x80, 0},
      {"code page 852 before the cut",
       "Kov\xA0"
       "cs \xC3",
       0xA1, 0},
      {"code page 852 lead byte, then a letter", "N\xA0gy \xD6", 0xB5, 0},
      {"nothing kept", "", 0xA1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(utf8::cutCharacterLength(c.kept, c.next), c.length) << c.title;
}

}  // namespace
