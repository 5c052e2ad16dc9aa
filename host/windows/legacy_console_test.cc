// The Windows host on a console that takes no terminal sequences (a console before Windows 10):
// the mode call that asks for them fails. The run's modes are then refused and the console's
// modes stay as they were, so the run shows its report as plain lines, which the console shows
// as written. Run on a console of the test's own (wine's console on a terminal,
// cmake/windows.cmake); the failing mode call replaces the system's in the test's import table.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/host.h"

// The import table's entry for SetConsoleMode, through which the host calls it; the name is the
// one the linker gives it.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" BOOL(WINAPI* __imp_SetConsoleMode)(HANDLE, DWORD);

namespace {

BOOL(WINAPI* systemSetConsoleMode)(HANDLE, DWORD) = nullptr;

// A console of before Windows 10: no terminal sequences on its output.
BOOL WINAPI refuseTerminalSequences(HANDLE console, DWORD mode) {
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return systemSetConsoleMode(console, mode);
}

HANDLE openConsole(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// The text of the console's row `row`, blanks at its end cut.
std::wstring consoleRow(HANDLE output, SHORT row, SHORT width) {
  std::wstring text(width, L' ');
  DWORD got = 0;
  ReadConsoleOutputCharacterW(output, text.data(), width, COORD{0, row}, &got);
  text.resize(got);
  text.erase(text.find_last_not_of(L' ') + 1);
  return text;
}

TEST(LegacyConsole, RefusesTheRunsModesLeavesItsOwnAndShowsPlainLines) {
  HANDLE input = openConsole(L"CONIN$");
  HANDLE output = openConsole(L"CONOUT$");
  ASSERT_NE(output, INVALID_HANDLE_VALUE) << "the test needs a console of its own";
  DWORD inputBefore = 0;
  DWORD outputBefore = 0;
  ASSERT_TRUE(GetConsoleMode(input, &inputBefore) && GetConsoleMode(output, &outputBefore));

  DWORD protection = 0;
  ASSERT_TRUE(VirtualProtect(reinterpret_cast<void*>(&__imp_SetConsoleMode),
                             sizeof __imp_SetConsoleMode, PAGE_READWRITE, &protection));
  systemSetConsoleMode = __imp_SetConsoleMode;
  __imp_SetConsoleMode = refuseTerminalSequences;
  const int console = host::openControllingTerminal();
  ASSERT_GE(console, 0);
  const bool entered = host::enterProgramModes(console);
  host::closeTerminal(console);
  __imp_SetConsoleMode = systemSetConsoleMode;

  EXPECT_FALSE(entered) << "no run's modes on a console without terminal sequences";
  DWORD inputAfter = 0;
  DWORD outputAfter = 0;
  ASSERT_TRUE(GetConsoleMode(input, &inputAfter) && GetConsoleMode(output, &outputAfter));
  EXPECT_EQ(inputAfter, inputBefore);
  EXPECT_EQ(outputAfter, outputBefore);

  // The plain lines of a run without the screen, and its report, on standard output: the
  // console, which shows them as written.
  static constexpr std::string_view lines =
      "1. helyezett: Versenyz\xC5\x91 B\r\nRuntime error 002 at 0001:003E.\r\n";
  CONSOLE_SCREEN_BUFFER_INFO information;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(output, &information));
  const SHORT row = information.dwCursorPosition.Y;
  const SHORT width = information.dwSize.X;
  ASSERT_EQ(host::writeAll(host::StandardOutput,
                           reinterpret_cast<const unsigned char*>(lines.data()), lines.size()),
            0);
  ASSERT_TRUE(GetConsoleScreenBufferInfo(output, &information));
  const SHORT rowAfter = information.dwCursorPosition.Y;
  // The two lines end where the cursor stands now (the screen may have scrolled under them).
  const SHORT first = rowAfter >= 2 ? static_cast<SHORT>(rowAfter - 2) : row;
  EXPECT_EQ(consoleRow(output, first, width), L"1. helyezett: Versenyz\x0151 B");
  EXPECT_EQ(consoleRow(output, static_cast<SHORT>(first + 1), width),
            L"Runtime error 002 at 0001:003E.");
  CloseHandle(input);
  CloseHandle(output);
}

}  // namespace
