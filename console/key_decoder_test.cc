/*
 * Feeds the decoder byte strings and compares the keys that come out, for UTF-8 and for two 8-bit
 * sets. The helper hands over one byte at a time and calls timeOut itself, so no test waits in
 * real time. Each call has a new decoder, so a sequence left open by one case cannot reach the
 * next.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The keys the bytes give, each read apart from the next as a terminal may deliver them; "|" in
// the input stands for the escape wait running out.
std::string keysOf(const DisplayCharset& charset, const std::string& input) {
  KeyDecoder decoder(charset);
  std::string keys;
  unsigned char key = 0;
  for (char c : input) {
    if (c == '|') {
      // Gives a key only right after an ESC; in any other state the bar adds nothing.
      if (decoder.timeOut(key)) keys += static_cast<char>(key);
    } else if (decoder.feed(static_cast<unsigned char>(c), key)) {
      keys += static_cast<char>(key);
    }
  }
  return keys;
}

struct Case {
  const char* name;
  // Built from a C literal, so a zero byte would end the input early.
  std::string input;
  std::string keys;
};

TEST(KeyDecoder, TerminalBytesToKeys) {
  // A hex escape takes in every hex digit after it, so a literal is split where a letter such as b
  // follows one. For the values: C5 91 gives 5 * 64 + 17 = 0x151, which maps to byte 0x8B; E0 80
  // AF gives 0x2F, below the 0x800 that three bytes must reach, and is dropped.
  const Case cases[] = {
      {"plain characters", "ab 1", "ab 1"},
      {"arrow keys are dropped whole", "a\x1b[A\x1b[Db", "ab"},
      {"sequence with parameters", "\x1b[1;5Cx", "x"},
      {"a terminal's answer with a private marker", "\x1b[?1;2cx", "x"},
      {"function keys", "\x1b[15~\x1b[24~x", "x"},
      {"keypad in application mode", "\x1bOPx\x1bOMy", "xy"},
      {"function keys of the Linux console", "\x1b[[Ax", "x"},
      {"lone Esc after the wait", "ab\x1b|", "ab\x1b"},
      {"no Esc while the wait runs", "\x1b", ""},
      {"Alt combination is dropped",
       "\x1b"
       "xy",
       "y"},
      {"double Esc, then a sequence", "\x1b\x1b[Ax", "x"},
      {"double Esc alone is one Esc", "\x1b\x1b|", "\x1b"},
      {"sequence broken by Enter", "\x1b[1\r", "\r"},
      {"wait after a sequence is nothing", "\x1b[A|", ""},
      {"Delete and BS are Backspace", "\x7f\b", "\b\b"},
      {"CR and LF are Enter", "\r\n", "\r\r"},
      {"Ctrl keys pass", "\x01\x04\x06\x13\x1a\x03", "\x01\x04\x06\x13\x1a\x03"},
      {"UTF-8 character to its code page 852 byte", "\xC5\x91\xC3\xA1", "\x8b\xa0"},
      {"three-byte UTF-8", "\xE2\x96\x91", "\xb0"},
      {"character that code page 852 lacks",
       "a\xE2\x82\xAC"
       "b",
       "ab"},
      {"four-byte character", "\xF0\x9F\x98\x80x", "x"},
      {"stray continuation byte", "\x91x", "x"},
      {"broken sequence: the byte counts afresh", "\xC5x\xC5\r", "x\r"},
      {"overlong form", "\xC0\xAF\xE0\x80\xAFx", "x"},
      {"surrogate", "\xED\xA0\x80x", "x"},
      {"beyond Unicode", "\xF4\x90\x80\x80\xF5x", "x"},
      {"house glyph types byte 127", "\xE2\x8C\x82", "\x7f"},
  };
  DisplayCharset utf8;
  for (const Case& c : cases) EXPECT_EQ(keysOf(utf8, c.input), c.keys) << c.name;
}

TEST(KeyDecoder, WaitsForTheRestOfAnEscapeOnlyAfterEsc) {
  DisplayCharset utf8;
  KeyDecoder decoder(utf8);
  unsigned char key = 0;
  EXPECT_FALSE(decoder.awaitsEscapeEnd());
  decoder.feed(0x1b, key);
  EXPECT_TRUE(decoder.awaitsEscapeEnd());
  // The bracket shows that a sequence has begun, so a pause from here on no longer counts as the
  // Esc key.
  decoder.feed('[', key);
  EXPECT_FALSE(decoder.awaitsEscapeEnd());
  decoder.feed('A', key);
  // The final byte A has put the decoder back in its ground state, where a timeout yields nothing.
  EXPECT_FALSE(decoder.timeOut(key));
  // An unfinished UTF-8 character also waits for more bytes, but without a time limit.
  decoder.feed(0xC5, key);
  EXPECT_FALSE(decoder.awaitsEscapeEnd());
}

TEST(KeyDecoder, EightBitTerminal) {
  DisplayCharset latin2;
  // Asserted, because the cases below mean nothing unless the 8-bit table is in use: as UTF-8, F5
  // is no lead byte and would be dropped.
  ASSERT_TRUE(latin2.useEightBit("ISO-8859-2"));
  const Case cases[] = {
      {"characters through the table",
       "\xF5\xE1"
       "a",
       "\x8b\xa0"
       "a"},
      {"editing keys as in UTF-8", "\x7f\x1b[A\x1b|\r", "\b\x1b\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(latin2, c.input), c.keys) << c.name;

  DisplayCharset latin1;
  ASSERT_TRUE(latin1.useEightBit("ISO-8859-1"));
  EXPECT_EQ(keysOf(latin1, "\xAE\xE9"), "\x82") << "registered sign lacking, e acute kept";
}

}  // namespace
