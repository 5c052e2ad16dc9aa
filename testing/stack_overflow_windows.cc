// A run that overflows its stack on the Windows host, for the test that it still ends with the
// report of 202 and no crash dialog (cmake/windows.cmake). Built only for the tests.

#include <array>
#include <span>
#include <string_view>

#include "run/run.h"

namespace {
constexpr std::array<std::string_view, 1> units = {"stack_overflow_windows.cc"};

volatile int sink = 0;

// Each call keeps a page of its own, so the recursion reaches the end of the stack at once.
int deeper(int depth) {
  volatile unsigned char page[4096];
  page[0] = static_cast<unsigned char>(depth);
  sink = page[0];
  return depth < 0 ? 0 : deeper(depth + 1) + page[0];
}
}  // namespace

int main() {
  startProgram(units);
  sink = deeper(1);
  endProgram(0);
}
