// Test driver for the console: starts like the programs do, clears the screen, performs the
// scenario named by its first argument with the programs' own writes and failure tests, then
// waits at the closing keyboard line and ends with 0. An unknown scenario ends at once with 64.

#include <array>
#include <csignal>
#include <cstdio>
#include <limits>
#include <span>
#include <string_view>

#include "console/console.h"
#include "run/run.h"
#include "text/textfile.h"

namespace {
constexpr std::array<std::string_view, 1> units = {"console_driver.cc"};
}

const std::span<const std::string_view> sourceUnits{units};

namespace {

// One screen statement: the text and a line end.
void showLine(std::string_view text) {
  writeText(screen, text);
  endLine(screen);
  stopOnFailure();
}

// 26 letters and 4 digits: wraps on a screen narrower than 30 columns.
void lineThatWraps() {
  showLine("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  showLine("next");
}

// Exactly 20 columns: on a 20-column screen the cursor wraps and the line end adds a row.
void lineOfTheWidth() {
  showLine("12345678901234567890");
  showLine("after");
}

void bareLineFeed() {
  showLine("ab\ncd");
}

void backspace() {
  showLine("abc\bX");
  showLine("\bZ");  // at column 0 the cursor stays
}

void bell() {
  showLine("a\ab");
}

// Twelve numbered lines: on a 10-row screen the first three scroll away.
void scrolling() {
  for (int number = 1; number <= 12; ++number) {
    writeText(screen, "line ");
    writeInteger(screen, number);
    endLine(screen);
    stopOnFailure();
  }
}

// Hungarian letters and the glyphs of control bytes: o with double acute, e and a with acute,
// the face of 1, the circle of tab, the house of 127.
void codePageText() {
  showLine("\x8b\x82\xa0|\x01\x09\x7f|");
}

// Every byte but BEL, BS, LF and CR, 32 to a line between brackets: each is a glyph of one cell.
void everyByte() {
  for (int first = 0; first < 256; first += 32) {
    writeText(screen, "[");
    for (int byte = first; byte < first + 32; ++byte) {
      if (byte == 7 || byte == 8 || byte == 10 || byte == 13) continue;
      char glyph = static_cast<char>(byte);
      writeText(screen, std::string_view(&glyph, 1));
    }
    writeText(screen, "]");
    endLine(screen);
    stopOnFailure();
  }
}

// Three thousand numbered lines, one statement each: time to interrupt the run midway.
void manyLines() {
  for (int number = 1; number <= 3000; ++number) {
    writeText(screen, "line ");
    writeInteger(screen, number);
    endLine(screen);
    stopOnFailure();
  }
}

// Recursion without end, each level holding a kilobyte of its own: the stack runs out.
int descend(int depth) {
  if (depth == std::numeric_limits<int>::max()) return 0;  // never reached: the stack ends first
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return descend(depth + 1) + frame[0];
}

void stackOverflow() {
  showLine("deep");
  std::printf("%d", descend(0));
}

// A fault of the program's own code after some output.
void crash() {
  showLine("crash");
  (void)std::raise(SIGSEGV);
}

// A write through a null pointer: a fault far from the stack. It must reach the runtime as the
// hardware fault it is, so a checked build does not test the pointer first.
__attribute__((no_sanitize("null"))) void nullPointer() {
  showLine("null");
  volatile int* volatile nowhere = nullptr;
  // The fault is the point of the scenario.
  // cppcheck-suppress nullPointer
  *nowhere = 1;  // NOLINT(clang-analyzer-core.NullDereference)
}

// One statement of 300 bytes: more than the screen's 128-byte buffer holds.
void longStatement() {
  for (int block = 0; block < 10; ++block) writeText(screen, "0123456789abcdefghijklmnopqrst");
  endLine(screen);
  stopOnFailure();
}

// The closing line right after text that ends without a line end.
void prompt() {
  writeText(screen, "> ");
  stopOnFailure();
}

// A break that came just before the closing line, while the console held it: the wait finds the
// line typed after it ready and the signal still pending.
void breakHeldBeforeTheLine() {
  showLine("held");
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, nullptr);
  (void)std::raise(SIGINT);
}

void missingFile() {
  showLine("before");
  TextFile input;
  openForReading(input, "missing.txt");
  stopOnFailure();
  showLine("not shown");
}

struct Scenario {
  std::string_view name;
  void (*perform)();
};

constexpr Scenario scenarios[] = {
    {"wrap", lineThatWraps},
    {"exact", lineOfTheWidth},
    {"linefeed", bareLineFeed},
    {"backspace", backspace},
    {"bell", bell},
    {"scroll", scrolling},
    {"codepage", codePageText},
    {"bytes", everyByte},
    {"many", manyLines},
    {"overflow", stackOverflow},
    {"crash", crash},
    {"null", nullPointer},
    {"long", longStatement},
    {"prompt", prompt},
    {"failure", missingFile},
    {"held", breakHeldBeforeTheLine},
    {"close", [] {}},
};

}  // namespace

int main(int argc, char** argv) {
  const Scenario* chosen = nullptr;
  std::string_view name = argc > 1 ? argv[1] : "";
  for (const Scenario& scenario : scenarios)
    if (scenario.name == name) chosen = &scenario;
  if (chosen == nullptr) {
    (void)std::fputs("usage: console_driver SCENARIO\n", stderr);
    return 64;
  }

  startProgram(sourceUnits);
  clearScreen();
  stopOnFailure();
  chosen->perform();
  waitForEnter();
  stopOnFailure();
  endProgram(0);
}
