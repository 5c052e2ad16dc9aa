// The Windows host's console: its input and output opened by name, their modes saved and set for
// the run and put back, its size, keys from its input events, text shown as UTF-16, and the wait
// for a key.

#include <windows.h>

#include <array>
#include <cerrno>
#include <iterator>

#include "host/host.h"
#include "host/windows/console_keys.h"
#include "host/windows/windows_host.h"

namespace {

constexpr int DefaultColumns = 80;
constexpr int DefaultRows = 25;

HANDLE consoleInput = INVALID_HANDLE_VALUE;
HANDLE consoleOutput = INVALID_HANDLE_VALUE;
DWORD savedInputMode = 0;
DWORD savedOutputMode = 0;
// 1 while the console is in the run's modes; whoever takes it back to 0 puts the saved modes
// back, once, from any thread (the main flow, the window's closing, a crash).
volatile LONG modesHeld = 0;
// The console's cursor stands past the start of its line: a run ended by the closing of the
// window, a logoff or a shutdown ends the line first.
volatile LONG lineOpen = 0;

HANDLE openConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void closeConsole(HANDLE& handle) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

// The bytes of the last key read that the reader has not taken yet.
struct KeyBytes {
  std::array<unsigned char, 64> bytes{};
  std::size_t count = 0;
  std::size_t start = 0;
};
KeyBytes keyBytesLeft;

// Drops the events ahead in the input that stand for no key (releases, arrows, focus, mouse,
// size); true when a key is left at the front.
bool keyAhead() {
  while (true) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!PeekConsoleInputW(consoleInput, &record, 1, &got) || got == 0) return false;
    const ConsoleKey key = consoleKeyOf(record);
    if (key.count > 0 || key.isBreak) return true;
    if (!ReadConsoleInputW(consoleInput, &record, 1, &got)) return false;
  }
}

// Waits for a key or the break; a negative `timeoutMs` waits without end.
host::Wait waitForKey(int timeoutMs) {
  if (keyBytesLeft.start < keyBytesLeft.count) return host::Wait::Ready;
  const ULONGLONG start = GetTickCount64();
  HANDLE watched[2] = {windows_host::breakEvent(), consoleInput};
  // The break first: a break and keys that come together count as the break.
  const DWORD first = watched[0] == nullptr ? 1 : 0;
  while (true) {
    DWORD wait = INFINITE;
    if (timeoutMs >= 0) {
      const ULONGLONG passed = GetTickCount64() - start;
      wait =
          passed >= static_cast<ULONGLONG>(timeoutMs) ? 0 : static_cast<DWORD>(timeoutMs - passed);
    }
    const DWORD result = WaitForMultipleObjects(2 - first, watched + first, FALSE, wait);
    if (result == WAIT_TIMEOUT) return host::Wait::TimedOut;
    if (result == WAIT_OBJECT_0 + (1 - first)) {
      if (keyAhead()) return host::Wait::Ready;
      continue;
    }
    if (result == WAIT_OBJECT_0 && first == 0) return host::Wait::Break;
    return host::Wait::Closed;
  }
}

// Where a text of UTF-8 may be cut: before the lead byte of a character that is not whole.
std::size_t wholeCharacters(const unsigned char* bytes, std::size_t count) {
  std::size_t back = 0;
  while (back < 3 && back < count && (bytes[count - 1 - back] & 0xC0) == 0x80) ++back;
  if (back == count) return count;
  const unsigned char lead = bytes[count - 1 - back];
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return back + 1 < length ? count - 1 - back : count;
}

// Bytes of a character cut off at the end of the last write, for the next one.
std::array<unsigned char, 4> heldBytes{};
std::size_t heldCount = 0;

int writeWide(HANDLE output, const wchar_t* characters, DWORD count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(output, characters, count, &written, nullptr))
      return windows_host::errnoOf(GetLastError());
    if (written == 0) return EIO;
    characters += written;
    count -= written;
  }
  return 0;
}

// Wine's console on a terminal delivers Ctrl-C as an event from a thread of its own, which may
// come a moment after the keys typed behind it; a real console gives it in its place among the
// keys. Before Enter ends the line, a break already on its way is given that moment, so that the
// keys after the interrupt key are not taken.
constexpr DWORD BreakBehindEnterMs = 50;

void awaitBreakBehindEnter() {
  HANDLE signal = windows_host::breakEvent();
  if (signal != nullptr && WaitForSingleObject(signal, BreakBehindEnterMs) == WAIT_OBJECT_0)
    SetEvent(signal);  // still set for the wait that follows
}

// A console window of this process alone: the one that Explorer opens for a double click. Where
// others share the console, its list names them too (the shell, or Windows Terminal's host);
// without a console the list is empty; a console without a window (made for a process started
// with none) shows nothing to keep open.
bool consoleWindowIsOwn() {
  std::array<DWORD, 2> processes{};
  return GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) == 1 &&
         GetConsoleWindow() != nullptr;
}

// A key pressed, not a modifier alone (Shift, Ctrl, Alt, the Windows keys, the locks).
bool isKeyPress(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return false;
    default:
      return true;
  }
}

volatile LONG statusHeldOpen = -1;

constexpr wchar_t KeepOpenLine[] =
    L"A bezáráshoz nyomjon le egy billentyűt (press a key to close).";

// Waits for a key press in `input`, or the break; gives up when the input cannot be read.
void awaitKeyPress(HANDLE input) {
  HANDLE watched[2] = {input, windows_host::breakEvent()};
  const DWORD count = watched[1] == nullptr ? 1 : 2;
  while (true) {
    const DWORD result = WaitForMultipleObjects(count, watched, FALSE, INFINITE);
    if (result != WAIT_OBJECT_0) return;  // the break, or a failed wait
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) return;
    if (isKeyPress(record)) return;
  }
}

}  // namespace

namespace windows_host {

void keepOwnWindowOpen(int status) {
  if (!consoleWindowIsOwn()) return;
  HANDLE input = openConsole(L"CONIN$");
  HANDLE output = openConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO information;
  // On a line of its own, after the report.
  const bool lineStarted =
      GetConsoleScreenBufferInfo(output, &information) != 0 && information.dwCursorPosition.X != 0;
  static constexpr wchar_t lineEnd[] = {L'\r', L'\n'};
  const bool shown = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
                     (!lineStarted || writeWide(output, lineEnd, 2) == 0) &&
                     writeWide(output, KeepOpenLine, std::size(KeepOpenLine) - 1) == 0;
  if (shown) {
    // Only a key pressed from now on: not one typed while the run went.
    FlushConsoleInputBuffer(input);
    host::clearBreak();
    InterlockedExchange(&statusHeldOpen, status);
    awaitKeyPress(input);
    InterlockedExchange(&statusHeldOpen, -1);
    writeWide(output, lineEnd, 2);
  }
  closeConsole(input);
  closeConsole(output);
}

int statusKeptOpen() {
  return static_cast<int>(statusHeldOpen);
}

long readConsoleKeys(unsigned char* bytes, std::size_t capacity) {
  std::size_t produced = 0;
  // What is left of the last key first: a key's bytes may be taken one at a time.
  while (produced < capacity && keyBytesLeft.start < keyBytesLeft.count)
    bytes[produced++] = keyBytesLeft.bytes[keyBytesLeft.start++];
  while (produced == 0) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(consoleInput, &waiting)) return -EIO;
    if (waiting == 0) {
      // Nothing yet: the first key, or the break.
      const host::Wait waited = waitForKey(-1);
      if (waited == host::Wait::Break) return -host::BreakEnded;
      if (waited == host::Wait::Closed) return -EIO;
      continue;
    }
    // One key a call, taken from the input only when it is read: the keys after Enter, and
    // those after the interrupt key, stay there.
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(consoleInput, &record, 1, &got) || got == 0) return -EIO;
    const ConsoleKey key = consoleKeyOf(record);
    if (key.isBreak) {
      noteBreak();
      return -host::BreakEnded;
    }
    keyBytesLeft = {};
    for (std::size_t i = 0; i < key.repeat; ++i)
      for (std::size_t b = 0; b < key.count && keyBytesLeft.count < keyBytesLeft.bytes.size(); ++b)
        keyBytesLeft.bytes[keyBytesLeft.count++] = key.bytes[b];
    while (produced < capacity && keyBytesLeft.start < keyBytesLeft.count)
      bytes[produced++] = keyBytesLeft.bytes[keyBytesLeft.start++];
    if (key.count == 1 && key.bytes[0] == '\r') awaitBreakBehindEnter();
  }
  return static_cast<long>(produced);
}

int writeConsoleText(HANDLE output, const unsigned char* bytes, std::size_t count) {
  if (output == nullptr) output = consoleOutput;
  // In pieces through a buffer of fixed size; a character cut by a piece's end waits for the
  // next piece, or the next write.
  constexpr std::size_t Piece = 1024;
  std::array<unsigned char, Piece + 4> pending;
  std::array<wchar_t, Piece + 4> characters;
  while (count > 0 || heldCount > 0) {
    std::size_t used = heldCount;
    for (std::size_t i = 0; i < heldCount; ++i) pending[i] = heldBytes[i];
    const std::size_t taken = count < Piece ? count : Piece;
    for (std::size_t i = 0; i < taken; ++i) pending[used++] = bytes[i];
    bytes += taken;
    count -= taken;
    const std::size_t whole = wholeCharacters(pending.data(), used);
    heldCount = used - whole;
    for (std::size_t i = 0; i < heldCount; ++i) heldBytes[i] = pending[whole + i];
    if (whole == 0) return 0;
    const int length = MultiByteToWideChar(
        CP_UTF8, 0, reinterpret_cast<const char*>(pending.data()), static_cast<int>(whole),
        characters.data(), static_cast<int>(characters.size()));
    if (length <= 0) return EIO;
    const int error = writeWide(output, characters.data(), static_cast<DWORD>(length));
    if (error != 0) return error;
  }
  return 0;
}

void endOpenLine() {
  if (lineOpen == 0 || consoleOutput == INVALID_HANDLE_VALUE) return;
  static constexpr wchar_t lineEnd[] = {L'\r', L'\n'};
  writeWide(consoleOutput, lineEnd, 2);
}

bool consoleHoldsBreakKey() {
  if (modesHeld == 0) return false;
  std::array<INPUT_RECORD, 64> records;
  DWORD got = 0;
  if (!PeekConsoleInputW(consoleInput, records.data(), records.size(), &got)) return false;
  for (DWORD i = 0; i < got; ++i)
    if (consoleKeyOf(records[i]).isBreak) return true;
  return false;
}

}  // namespace windows_host

namespace host {

int openControllingTerminal() {
  // The console of the process by its own names, whatever the standard handles were made.
  consoleInput = openConsole(L"CONIN$");
  consoleOutput = openConsole(L"CONOUT$");
  if (consoleInput == INVALID_HANDLE_VALUE || consoleOutput == INVALID_HANDLE_VALUE) {
    closeConsole(consoleInput);
    closeConsole(consoleOutput);
    return -1;
  }
  return windows_host::ConsoleHandle;
}

void readSize(int fd, int& columns, int& rows) {
  HANDLE output =
      fd == windows_host::ConsoleHandle ? consoleOutput : windows_host::systemHandleOf(fd);
  CONSOLE_SCREEN_BUFFER_INFO information;
  columns = DefaultColumns;
  rows = DefaultRows;
  if (output == nullptr || !GetConsoleScreenBufferInfo(output, &information)) return;
  const int width = information.srWindow.Right - information.srWindow.Left + 1;
  const int height = information.srWindow.Bottom - information.srWindow.Top + 1;
  if (width > 0) columns = width;
  if (height > 0) rows = height;
}

bool enterProgramModes(int fd) {
  if (fd != windows_host::ConsoleHandle) return false;
  if (!GetConsoleMode(consoleInput, &savedInputMode) ||
      !GetConsoleMode(consoleOutput, &savedOutputMode))
    return false;
  // Keys one at a time, not echoed; Ctrl-C comes as a key in its place among the others (the
  // break); no mouse or window events. The screen's frames are terminal sequences, and a lone
  // LF keeps its column.
  const DWORD inputMode =
      savedInputMode &
      ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                          ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  const DWORD outputMode = savedOutputMode | ENABLE_PROCESSED_OUTPUT |
                           ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
  // A console without terminal sequences (before Windows 10) gets plain lines instead.
  if (!SetConsoleMode(consoleOutput, outputMode)) return false;
  InterlockedExchange(&modesHeld, 1);
  SetConsoleMode(consoleInput, inputMode);
  return true;
}

bool restoreModes() {
  if (InterlockedExchange(&modesHeld, 0) == 0) return true;
  const DWORD savedError = GetLastError();
  const bool inputBack = SetConsoleMode(consoleInput, savedInputMode) != 0;
  const bool outputBack = SetConsoleMode(consoleOutput, savedOutputMode) != 0;
  SetLastError(savedError);
  return inputBack && outputBack;
}

void markLineOpen(bool open) {
  InterlockedExchange(&lineOpen, open ? 1 : 0);
}

void discardTypeAhead(int fd) {
  if (fd != windows_host::ConsoleHandle) return;
  keyBytesLeft = {};
  FlushConsoleInputBuffer(consoleInput);
}

void closeTerminal(int fd) {
  if (fd != windows_host::ConsoleHandle) return;
  closeConsole(consoleInput);
  closeConsole(consoleOutput);
}

Wait waitForInput(int fd, int timeoutMs) {
  if (fd == windows_host::ConsoleHandle) return waitForKey(timeoutMs);
  HANDLE input = windows_host::systemHandleOf(fd);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return Wait::Closed;
  // A file or a pipe: the read itself waits.
  return Wait::Ready;
}

}  // namespace host
