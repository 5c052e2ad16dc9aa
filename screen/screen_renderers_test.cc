// The two forms of the screen's output: on a terminal, and as plain lines.

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "chars/cp852.h"
#include "screen/line_renderer.h"
#include "screen/screen_frame.h"
#include "screen/terminal_renderer.h"

namespace {

enum class OutputForm : std::uint8_t { Terminal, Lines };

ScreenModel model;
TerminalRenderer terminalRenderer;
LineRenderer lineRenderer;
// The renderer of the form a test started.
struct StartedRenderer {
  OutputForm form = OutputForm::Terminal;
  void put(unsigned char byte) {
    if (form == OutputForm::Terminal)
      terminalRenderer.put(byte);
    else
      lineRenderer.put(byte);
  }
  void putText(const unsigned char* bytes, std::size_t count) {
    if (form == OutputForm::Terminal)
      terminalRenderer.putText(bytes, count);
    else
      lineRenderer.putText(bytes, count);
  }
  void flush() {
    if (form == OutputForm::Terminal)
      terminalRenderer.flush();
    else
      lineRenderer.flush();
  }
};
StartedRenderer started;
StartedRenderer* const renderer = &started;
DisplayCharset utf8;
std::vector<std::string> frames;  // what the sink got, one entry per call

void capture(const unsigned char* bytes, std::size_t count) {
  frames.emplace_back(reinterpret_cast<const char*>(bytes), count);
}

void startOn(int columns, int rows, OutputForm form, const DisplayCharset& charset = utf8) {
  model.reset(columns, rows);
  model.clear();
  if (form == OutputForm::Terminal) {
    terminalRenderer.start(model, charset, capture);
  } else {
    lineRenderer.start(charset, capture);
  }
  started.form = form;
  frames.clear();
}

// Puts the bytes as one statement and gives what reached the terminal.
std::string statement(const std::string& bytes) {
  for (char byte : bytes) renderer->put(static_cast<unsigned char>(byte));
  renderer->flush();
  std::string all;
  for (const std::string& frame : frames) all += frame;
  frames.clear();
  return all;
}

struct Case {
  const char* name;
  int columns;
  std::string bytes;
  std::string sent;
};

TEST(ScreenRenderer, TerminalBytesForScreenOutput) {
  const Case cases[] = {
      {"text and line end", 80, "Hi\r\n", "Hi\r\n"},
      {"wrap after the last column", 4, "ABCDE", "ABCD\r\nE"},
      {"full line then line end", 4, "ABCD\r\n", "ABCD\r\n\r\n"},
      {"lone line feed", 80, "A\nB", "A\nB"},
      {"backspace in column 0 sends nothing", 80, "\b", ""},
      {"backspace elsewhere", 80, "A\b", "A\b"},
      {"bell", 80, "\a", "\a"},
      {"code page 852 as UTF-8", 80, "\x8b\xa0", "\xC5\x91\xC3\xA1"},
      {"glyphs of control bytes", 80, std::string("\t\x01\0\x7f", 4),
       "\xE2\x97\x8B\xE2\x98\xBA \xE2\x8C\x82"},
      {"one column", 1, "AB", "A\r\nB\r\n"},
  };
  for (const Case& c : cases) {
    startOn(c.columns, 25, OutputForm::Terminal);
    EXPECT_EQ(statement(c.bytes), c.sent) << c.name;
  }
}

// The clear also puts back what an earlier program may have left: default attributes before the
// blanking (blanks take the attributes in force), insert mode off, origin mode off, the scroll
// region the whole screen, the cursor shown; autowrap is left alone.
TEST(ScreenRenderer, ClearBlanksTheScreenNotTheScrollBack) {
  startOn(80, 25, OutputForm::Terminal);
  renderer->put('A');
  terminalRenderer.clear();
  renderer->flush();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], "A\x1b[m\x1b[4l\x1b[?6l\x1b[r\x1b[H\x1b[2J\x1b[?25h");
  EXPECT_EQ(model.cursorColumn(), 0);
  EXPECT_EQ(model.cursorRow(), 0);
}

TEST(ScreenRenderer, PlainLinesWithoutTerminal) {
  const Case cases[] = {
      {"line end is one line feed", 4, "AB\r\nC\r\n", "AB\nC\n"},
      {"nothing wraps", 4, "ABCDEFG", "ABCDEFG"},
      {"bell and backspace pass", 4, "\a\b", "\a\b"},
      {"lone carriage return passes", 80, "A\rB", "A\rB"},
      {"carriage return at the end of a statement", 80, "A\r", "A\r"},
      {"lone line feed", 80, "A\nB", "A\nB"},
      {"glyphs as on the terminal", 80, "\x8b\t", "\xC5\x91\xE2\x97\x8B"},
  };
  for (const Case& c : cases) {
    startOn(c.columns, 25, OutputForm::Lines);
    EXPECT_EQ(statement(c.bytes), c.sent) << c.name;
  }
}

TEST(ScreenRenderer, EightBitTerminal) {
  DisplayCharset latin2;
  ASSERT_TRUE(latin2.useEightBit("ISO-8859-2"));
  startOn(80, 25, OutputForm::Terminal, latin2);
  EXPECT_EQ(statement("\x8b\x01\r\n"), "\xF5?\r\n");
}

TEST(ScreenRenderer, OneWritePerStatementUnlessTheFrameOverflows) {
  startOn(80, 25, OutputForm::Terminal);
  for (int i = 0; i < 3; ++i) statement("Line\r\n");
  renderer->put('x');
  renderer->put('y');
  renderer->flush();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], "xy");
  frames.clear();
  renderer->flush();
  EXPECT_TRUE(frames.empty()) << "an empty frame is not written";

  // Three bytes a glyph: more than a frame holds goes out early, nothing lost or reordered.
  startOn(80, 25, OutputForm::Lines);
  std::string bytes;
  std::string sent;
  for (std::size_t i = 0; i < ScreenFrame::Capacity / 3 + 10; ++i) {
    bytes += static_cast<char>('\xb0' + i % 3);
    sent += i % 3 == 0 ? "\xE2\x96\x91" : i % 3 == 1 ? "\xE2\x96\x92" : "\xE2\x96\x93";
  }
  for (char byte : bytes) renderer->put(static_cast<unsigned char>(byte));
  renderer->flush();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_LE(frames[0].size(), ScreenFrame::Capacity);
  EXPECT_TRUE(frames[0] + frames[1] == sent);
}

// Writes each text as the console does, as one statement, and gives what reached the terminal.
std::string textStatement(const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    renderer->putText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  renderer->flush();
  std::string all;
  for (const std::string& frame : frames) all += frame;
  frames.clear();
  return all;
}

const std::string wide = "\xE4\xB8\x80";  // U+4E00, two columns
const std::string acute = "\xCC\x81";     // combining acute accent
const std::string replacement = "\xEF\xBF\xBD";

struct TextCase {
  const char* name;
  int columns;
  std::vector<std::string> texts;
  std::string sent;
};

TEST(ScreenRenderer, EachTextByItsOwnEncoding) {
  const TextCase cases[] = {
      {"UTF-8 name as itself",
       80,
       {"Kov\xC3\xA1"
        "cs"},
       "Kov\xC3\xA1"
       "cs"},
      {"code page 852 texts around a UTF-8 name",
       80,
       {"az 1. helyezett ",
        "Sz\xC5\xB1"
        "cs",
        " \xA0tlagsebess\x82gei."},
       "az 1. helyezett Sz\xC5\xB1"
       "cs \xC3\xA1tlagsebess\xC3\xA9gei."},
      {"ASCII shows the same", 80, {"Nagy", "\x8b"}, "Nagy\xC5\x91"},
      {"controls never raw",
       80,
       {"\xC3\xA1\x1b[31m\a\b\t\x7f"},
       "\xC3\xA1" + replacement + "[31m" + replacement + replacement + replacement + replacement},
      {"C1 controls", 80, {"\xC3\xA1\xC2\x9B\xC2\x85"}, "\xC3\xA1" + replacement + replacement},
      {"bidirectional controls",
       80,
       {"\xC3\xA1\xE2\x80\xAE\xE2\x80\xAC\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\xA8"},
       "\xC3\xA1" + replacement + replacement + replacement + replacement + replacement},
      {"code page 852 escape byte shows its glyph", 80, {"\x1b"}, "\xE2\x86\x90"},
      {"wide reaching the last column", 4, {"ab", wide}, "ab" + wide + "\r\n"},
      {"wide from the last column wraps first", 4, {"abc", wide}, "abc\r\n" + wide},
      {"mark joins the glyph before the wrap", 4, {"abce" + acute}, "abce" + acute + "\r\n"},
      {"mark with no glyph of its text before it", 80, {"a", acute + "b"}, "ab"},
      {"byte on a right half blanks the left", 80, {wide, "\b", "x"}, wide + "\b\b x"},
      {"byte on a left half blanks the right", 80, {wide, "\b\b", "x"}, wide + "\b\bx \x1b[2G"},
      {"mark before the blanking after",
       80,
       {wide, "\b\b", "\xC3\xA1" + acute},
       wide + "\b\b\xC3\xA1" + acute + " \x1b[2G"},
      {"one column: wide as U+FFFD", 1, {wide}, replacement + "\r\n"},
  };
  for (const TextCase& c : cases) {
    startOn(c.columns, 25, OutputForm::Terminal);
    EXPECT_EQ(textStatement(c.texts), c.sent) << c.name;
  }
}

TEST(ScreenRenderer, UnicodeTextsOnAnEightBitTerminal) {
  DisplayCharset latin2;
  ASSERT_TRUE(latin2.useEightBit("ISO-8859-2"));
  startOn(80, 25, OutputForm::Terminal, latin2);
  EXPECT_EQ(textStatement({"Sz\xC5\xB1"
                           "cs \xC3\x89va",
                           " ", wide + wide, "\xC3\xA1\x1b"}),
            "Sz\xFB"
            "cs \xC9va ??\xE1?");
  EXPECT_EQ(model.cursorColumn(), 14) << "each character one column";
}

TEST(ScreenRenderer, UnicodeTextsAsPlainLines) {
  const TextCase cases[] = {
      {"name and line end",
       4,
       {"Sz\xC5\xB1"
        "cs",
        "\r\n"},
       "Sz\xC5\xB1"
       "cs\n"},
      {"nothing wraps", 2, {wide + wide}, wide + wide},
      {"no screen width limits a wide character", 1, {wide}, wide},
      {"controls never raw", 80, {"\xC3\xA1\x1b\r"}, "\xC3\xA1" + replacement + replacement},
      {"a held carriage return goes first", 80, {"A\r", "\xC3\xA1"}, "A\r\xC3\xA1"},
  };
  for (const TextCase& c : cases) {
    startOn(c.columns, 25, OutputForm::Lines);
    EXPECT_EQ(textStatement(c.texts), c.sent) << c.name;
  }
}

TEST(ScreenRenderer, AUnicodeTextGoesOutInOneFrame) {
  startOn(80, 25, OutputForm::Lines);
  const std::string filler(ScreenFrame::Capacity - 100, 'x');
  std::string name;
  while (name.size() + acute.size() + 1 <= 255) name += "e" + acute;
  renderer->putText(reinterpret_cast<const unsigned char*>(filler.data()), filler.size());
  renderer->putText(reinterpret_cast<const unsigned char*>(name.data()), name.size());
  renderer->flush();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].find('x'), std::string::npos) << "the name starts the second frame";
  EXPECT_EQ(frames[1], name);
}

// Every byte below 32 and 127, inside a code page 852 text with and without a byte beyond
// ASCII, and inside a UTF-8 text, in both forms: only BEL, BS, LF and CR act as controls, and
// only outside a UTF-8 text; every other byte shows its glyph, and in a UTF-8 text every one of
// them shows U+FFFD.
std::string utf8Of(char32_t character) {
  unsigned char bytes[DisplayCharset::MaxGlyphBytes];
  return {reinterpret_cast<const char*>(bytes), encodeUtf8(character, bytes)};
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string all;
  for (const std::string_view part : parts) all += part;
  return all;
}

TEST(ScreenRenderer, EveryControlByteInEveryKindOfText) {
  const std::string_view oGlyph = "\xC5\x91";  // code page 852 8B, not UTF-8 text
  // 0 to 31, then 127.
  for (int code = 0; code <= 32; ++code) {
    const auto control = static_cast<unsigned char>(code == 32 ? 127 : code);
    const std::string glyph = utf8Of(cp852::glyphOf(control));
    std::string onTerminal = glyph;
    std::string inLines = glyph;
    switch (control) {
      case '\a':
      case '\b':
      case '\n':
      case '\r':
        onTerminal = inLines = std::string(1, static_cast<char>(control));
        break;
      default:
        break;
    }
    const std::string byte(1, static_cast<char>(control));
    const struct {
      const char* kind;
      std::string text;
      std::string onTerminal;
      std::string inLines;
    } cases[] = {
        {"ASCII", joined({"a", byte, "b"}), joined({"a", onTerminal, "b"}),
         joined({"a", inLines, "b"})},
        {"code page 852", joined({"a", byte, "\x8b"}), joined({"a", onTerminal, oGlyph}),
         joined({"a", inLines, oGlyph})},
        {"UTF-8", joined({"\xC3\xA1", byte, "b"}), joined({"\xC3\xA1", replacement, "b"}),
         joined({"\xC3\xA1", replacement, "b"})},
    };
    for (const auto& c : cases) {
      startOn(80, 25, OutputForm::Terminal);
      EXPECT_EQ(textStatement({c.text}), c.onTerminal) << c.kind << " " << int{control};
      startOn(80, 25, OutputForm::Lines);
      EXPECT_EQ(textStatement({c.text}), c.inLines) << c.kind << " " << int{control};
    }
  }
}

// What a statement left: the terminal's bytes, the cursor and every cell of the model.
struct ScreenState {
  std::string sent;
  int column = 0;
  int row = 0;
  std::vector<std::pair<ScreenCell::Holds, char32_t>> cells;
  bool operator==(const ScreenState&) const = default;
};

ScreenState stateAfter(const std::string& before, const std::string& text, bool byteByByte,
                       int columns) {
  startOn(columns, 3, OutputForm::Terminal);
  renderer->putText(reinterpret_cast<const unsigned char*>(before.data()), before.size());
  if (byteByByte) {
    for (char byte : text) renderer->put(static_cast<unsigned char>(byte));
  } else {
    renderer->putText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  renderer->flush();
  ScreenState state;
  for (const std::string& frame : frames) state.sent += frame;
  state.column = model.cursorColumn();
  state.row = model.cursorRow();
  for (int row = 0; row < model.rows(); ++row)
    for (int column = 0; column < model.columns(); ++column)
      state.cells.emplace_back(model.cellAt(column, row).holds, model.cellAt(column, row).code);
  return state;
}

// A code page 852 text on a terminal takes a shorter way through the renderer than `put` (runs
// of glyph bytes in a row's fresh cells); it must end in the same terminal bytes, cursor and
// cells as its bytes put one by one. Random texts of glyphs, controls and code page 852 bytes
// that are never UTF-8, after what leaves half of a wide character or held cells at the cursor,
// on screens narrow enough for every run to meet a row's end.
TEST(ScreenRenderer, ATextOnATerminalEndsAsItsBytesOneByOne) {
  const struct {
    const char* name;
    std::string before;
  } starts[] = {
      {"a blank row", ""},
      {"the cursor on a wide character's right half", wide + "\b"},
      {"the cursor on a wide character's left half", wide + "\b\b"},
      {"the cursor inside a written row", "abcd\r"},
      {"the cursor behind a wide character", "a" + wide},
  };
  const std::string alphabet = std::string("ab ~\x7f\x01\x1b\xb0\xfb") + "\a\b\n\r";
  // The same texts in every run, so that a failure shows again.
  std::mt19937 random(17);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  for (const int columns : {1, 2, 3, 4, 7, 80}) {
    for (const auto& start : starts) {
      for (int round = 0; round < 200; ++round) {
        std::string text;
        const auto length = std::uniform_int_distribution<int>(1, 3 * columns + 4)(random);
        for (int i = 0; i < length; ++i)
          text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(
              random)];
        ASSERT_TRUE(stateAfter(start.before, text, false, columns) ==
                    stateAfter(start.before, text, true, columns))
            << start.name << ", " << columns << " columns, text " << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
