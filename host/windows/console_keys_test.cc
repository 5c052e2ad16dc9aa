// Keys of the Windows console as the key decoder takes them.

#include "host/windows/console_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "chars/display_charset.h"
#include "console/key_decoder.h"

namespace {

// One key event and the result it must give. The table, the parameterized test and the single
// tests all go through this one description.
struct KeyCase {
  const char* name;
  bool down;
  WORD virtualKey;
  wchar_t character;
  DWORD state;
  // Compared together with its length, so an empty string demands a count of 0 and not merely
  // zeroed bytes.
  std::string bytes;  // what the key stands for
  bool isBreak;
};

// The names become test names, so they must be unique and hold only letters and digits. The first
// row must stay a key press, because AKeyHeldDownRepeats takes it by index; the release of Alt
// with a character would give a repeat of 1 whatever the record says.
const KeyCase keyCases[] = {
    {"Letter", true, 'A', L'a', 0, "a", false},
    {"CapitalLetter", true, 'A', L'A', SHIFT_PRESSED, "A", false},
    {"AccentedLetter", true, 0, L'\u00e1', 0, "\xc3\xa1", false},
    {"DoubleAcute", true, 0, L'\u0151', 0, "\xc5\x91", false},
    {"BoxDrawing", true, 0, L'\u2554', 0, "\xe2\x95\x94", false},
    {"Enter", true, VK_RETURN, L'\r', 0, "\r", false},
    {"Backspace", true, VK_BACK, L'\b', 0, "\b", false},
    {"CtrlA", true, 'A', L'\x01', LEFT_CTRL_PRESSED, "\x01", false},
    {"CtrlS", true, 'S', L'\x13', RIGHT_CTRL_PRESSED, "\x13", false},
    // Windows gives the Esc key its character; wine's console on a terminal gives it none.
    {"Escape", true, VK_ESCAPE, L'\x1b', 0, "\x1b", false},
    {"EscapeWithoutCharacter", true, VK_ESCAPE, 0, 0, "\x1b", false},
    {"CtrlC", true, 'C', L'\x03', LEFT_CTRL_PRESSED, "", true},
    {"CtrlCWithoutCharacter", true, 'C', 0, RIGHT_CTRL_PRESSED, "", true},
    // AltGr is Ctrl and Alt: it types characters of its own, Ctrl-C is no break then.
    {"AltGrCharacter", true, 'V', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, "@", false},
    {"AltGrC", true, 'C', L'&', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, "&", false},
    {"AltCombination", true, 'X', L'x', LEFT_ALT_PRESSED, "", false},
    {"ArrowUp", true, VK_UP, 0, ENHANCED_KEY, "", false},
    {"FunctionKey", true, VK_F1, 0, 0, "", false},
    {"Shift", true, VK_SHIFT, 0, SHIFT_PRESSED, "", false},
    {"Release", false, 'A', L'a', 0, "", false},
    {"AltKeypadCharacter", false, VK_MENU, L'\u0151', 0, "\xc5\x91", false},
    {"HalfOfAPair", true, 0, static_cast<wchar_t>(0xD83D), 0, "", false},
};

// Fills the fields that consoleKeyOf reads; the others, such as the scan code, stay zero.
INPUT_RECORD keyRecord(const KeyCase& c, WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = c.down;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualKeyCode = c.virtualKey;
  record.Event.KeyEvent.uChar.UnicodeChar = c.character;
  record.Event.KeyEvent.dwControlKeyState = c.state;
  return record;
}

// googletest finds this by the namespace of KeyCase, so it must stay beside the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeys, StandForTheBytesATerminalSends) {
  const KeyCase& c = GetParam();
  const ConsoleKey key = consoleKeyOf(keyRecord(c));
  // The array has no terminating zero, so the string is built from exactly count bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.bytes.data()), key.count), c.bytes);
  EXPECT_EQ(key.isBreak, c.isBreak);
}

// The prefix makes this suite WindowsConsole/ConsoleKeys, apart from the plain ConsoleKeys tests
// below.
INSTANTIATE_TEST_SUITE_P(WindowsConsole, ConsoleKeys, testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleKeys, AKeyHeldDownRepeats) {
  const ConsoleKey key = consoleKeyOf(keyRecord(keyCases[0], 3));
  EXPECT_EQ(key.repeat, 3);
}

TEST(ConsoleKeys, OtherEventsStandForNothing) {
  // Only the event type matters here: consoleKeyOf must return before it looks at the key part of
  // the union.
  INPUT_RECORD record{};
  record.EventType = WINDOW_BUFFER_SIZE_EVENT;
  EXPECT_EQ(consoleKeyOf(record).count, 0);
  record.EventType = FOCUS_EVENT;
  EXPECT_EQ(consoleKeyOf(record).count, 0);
}

// What the keyboard line gets: the key decoder on the console's bytes gives code page 852.
TEST(ConsoleKeys, TypedLettersReachTheLineAsCodePage852) {
  DisplayCharset charset;
  charset.useUtf8();
  // One decoder serves all four letters, so state left over from one would spoil the next.
  KeyDecoder decoder(charset);
  const wchar_t typed[] = {L'\u00e1', L'\u0151', L'\u0171', L'\u00c9'};
  // For example U+00E1 leaves consoleKeyOf as C3 A1, and the decoder turns those two bytes into
  // A0.
  const unsigned char expected[] = {0xA0, 0x8B, 0xFB, 0x90};
  for (std::size_t i = 0; i < std::size(typed); ++i) {
    const ConsoleKey key = consoleKeyOf(keyRecord({"", true, 0, typed[i], 0, "", false}));
    unsigned char code = 0;
    bool complete = false;
    // Each letter here takes two bytes, and complete keeps the answer to the last one. A key that
    // gave no bytes would leave it false and fail the check.
    for (std::size_t b = 0; b < key.count; ++b) complete = decoder.feed(key.bytes[b], code);
    EXPECT_TRUE(complete) << i;
    EXPECT_EQ(code, expected[i]) << i;
  }
}

}  // namespace
