// A run that overflows its stack, for the tests that it still ends with the report of 202 and
// nothing else: no crash dialog on the Windows host (cmake/windows.cmake), no page error on the
// browser host (host/web/web_host_test.js). Built only for those tests.

#include <array>
#include <span>
#include <string_view>

#include "run/run.h"

namespace {
constexpr std::array<std::string_view, 1> units = {"stack_overflow.cc"};

volatile int sink = 0;
// Where the last page is: with its address taken, every page is kept whole on the stack.
volatile unsigned char* volatile lastPage = nullptr;

// Each call keeps a page of its own, so the recursion reaches the end of the stack at once.
int deeper(int depth) {
  volatile unsigned char page[4096];
  page[0] = static_cast<unsigned char>(depth);
  lastPage = page;
  sink = page[0];
  return depth < 0 ? 0 : deeper(depth + 1) + page[0];
}
}  // namespace

int main() {
  startProgram(units);
  sink = deeper(1);
  endProgram(0);
}
