/*
 * Feeds strings of key codes to a fresh `LineEditor` and compares the line left, the echo of all
 * the keys joined together and the answer to the last key.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Outcome {
  std::string line;
  std::string echo;  // of all the keys together
  // Overwritten at each key, so an Enter shows here only as the last key of a case.
  bool ended = false;
};

Outcome typeKeys(const std::string& keys) {
  LineEditor editor;
  editor.reset();
  Outcome outcome;
  // One echo serves every key, so `press` has to set `count` even for a key that shows nothing; a
  // stale count would append the previous key's bytes again.
  LineEditor::Echo echo;
  for (char key : keys) {
    outcome.ended = editor.press(static_cast<unsigned char>(key), echo);
    outcome.echo.append(reinterpret_cast<const char*>(echo.bytes.data()), echo.count);
  }
  outcome.line = std::string(editor.line());
  return outcome;
}

const std::string Erase = "\b \b";

struct Case {
  const char* name;
  // A string rather than a `const char*`, so that a key of code 0 can be among them, given an
  // explicit length.
  std::string keys;
  std::string line;
  std::string echo;
  bool ended;
};

TEST(LineEditor, EditingKeys) {
  const Case cases[] = {
      {"characters are appended and echoed", "ab \x8b\xff\x7f", "ab \x8b\xff\x7f",
       "ab \x8b\xff\x7f", false},
      {"Backspace removes the last", "abc\b", "ab", "abc" + Erase, false},
      {"Ctrl-S removes the last", "abc\x13", "ab", "abc" + Erase, false},
      {"Backspace on an empty line", "\b\x13", "", "", false},
      {"Esc removes all", "abc\x1b", "", "abc" + Erase + Erase + Erase, false},
      {"Ctrl-A removes all", "ab\x01", "", "ab" + Erase + Erase, false},
      {"Ctrl-D brings back one", "abc\b\b\x04", "ab", "abc" + Erase + Erase + "b", false},
      {"Ctrl-F brings back all", "abc\x1b\x06", "abc", "abc" + Erase + Erase + Erase + "abc",
       false},
      {"nothing to bring back at the longest", "abc\x04\x06", "abc", "abc", false},
      {"typing over keeps what lies beyond", "abc\b\bx\x06", "axc", "abc" + Erase + Erase + "xc",
       false},
      {"a longer line is the new longest", "ab\bxyz\b\b\x06", "axyz",
       "ab" + Erase + "xyz" + Erase + Erase + "yz", false},
      {"Enter echoes CR LF and ends", "ab\r", "ab", "ab\r\n", true},
      {"other control keys are ignored", std::string("a\x1a\x03\t\x02\0", 6), "a", "a", false},
  };
  for (const Case& c : cases) {
    Outcome outcome = typeKeys(c.keys);
    EXPECT_EQ(outcome.line, c.line) << c.name;
    EXPECT_EQ(outcome.echo, c.echo) << c.name;
    EXPECT_EQ(outcome.ended, c.ended) << c.name;
  }
}

TEST(LineEditor, HoldsAtMost126Characters) {
  std::string full(LineEditor::MaxCharacters, 'x');
  Outcome outcome = typeKeys(full + "yz");
  EXPECT_EQ(outcome.line, full);
  EXPECT_EQ(outcome.echo, full) << "a key beyond the limit shows nothing";

  // Backspace takes the count from 126 to 125, which leaves room for just the "y"; as all the
  // characters are alike, dropping the first equals dropping the last.
  outcome = typeKeys(full + "\by");
  EXPECT_EQ(outcome.line, full.substr(1) + "y");

  // 126 characters of three bytes each make 378, exactly the size of `Echo::bytes`: the largest
  // echo there can be.
  std::string erased;
  for (std::size_t i = 0; i < LineEditor::MaxCharacters; ++i) erased += Erase;
  outcome = typeKeys(full + "\x1b\x06");
  EXPECT_EQ(outcome.line, full);
  EXPECT_EQ(outcome.echo, full + erased + full);
}

}  // namespace
