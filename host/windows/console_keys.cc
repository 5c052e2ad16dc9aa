#include "host/windows/console_keys.h"

#include "chars/display_charset.h"

namespace {

constexpr DWORD CtrlKeys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD AltKeys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr unsigned char EscapeByte = 27;
constexpr wchar_t CtrlC = 3;

// The character in UTF-8; nothing for half of a pair, since no character of code page 852 lies
// beyond the first plane.
std::uint8_t utf8Of(wchar_t character, std::array<unsigned char, 4>& out) {
  const auto code = static_cast<char32_t>(character);
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return static_cast<std::uint8_t>(encodeUtf8(code, out.data()));
}

}  // namespace

ConsoleKey consoleKeyOf(const INPUT_RECORD& record) {
  ConsoleKey key;
  if (record.EventType != KEY_EVENT) return key;
  const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
  const wchar_t character = event.uChar.UnicodeChar;
  const DWORD state = event.dwControlKeyState;
  const bool ctrl = (state & CtrlKeys) != 0;
  const bool alt = (state & AltKeys) != 0;
  key.repeat = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  if (!event.bKeyDown) {
    // A character typed as Alt and its number on the keypad comes with the release of Alt.
    if (event.wVirtualKeyCode == VK_MENU && character != 0) {
      key.count = utf8Of(character, key.bytes);
      key.repeat = 1;
    }
    return key;
  }
  if (event.wVirtualKeyCode == VK_ESCAPE) {
    key.bytes[0] = EscapeByte;
    key.count = 1;
    return key;
  }
  if (character == CtrlC || (event.wVirtualKeyCode == 'C' && ctrl && !alt)) {
    key.isBreak = true;
    return key;
  }
  // AltGr is Ctrl and Alt together and types characters of its own (@ on a Hungarian keyboard);
  // Alt alone makes a combination, which a terminal sends as ESC and the key.
  if (character == 0 || (alt && !ctrl)) return key;
  key.count = utf8Of(character, key.bytes);
  return key;
}
