/*
 * Lets tests run single steps of the program inside the test process. SetUp swaps in a memory
 * screen and a stop hook that throws, so a stopping step unwinds to stopNumberOf instead of ending
 * the process. The hook and pendingFailure are shared state, which TearDown puts back.
 */
#include "triathlon/step_testing.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/console_testing.h"
#include "common/failure.h"
#include "common/failure_testing.h"

namespace {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// A stop must not return to the failing step; throwing keeps that promise and also runs the
// destructors on the way out.
[[noreturn]] void throwStop(std::uint16_t number, std::uint16_t segment, std::uint16_t offset) {
  throw RunStopped{number, segment, offset};
}

}  // namespace

void StepTest::SetUp() {
  startMemoryConsoleForTesting(ScreenColumns, ScreenRows);
  setStopHookForTesting(throwStop);
  pendingFailure = 0;
}

void StepTest::TearDown() {
  setStopHookForTesting(nullptr);
  pendingFailure = 0;
}

std::uint16_t segmentOf(std::string_view unit) {
  // An unknown name gives the number of units, 7, which is no file's index.
  auto found = std::find(sourceUnits.begin(), sourceUnits.end(), unit);
  return static_cast<std::uint16_t>(found - sourceUnits.begin());
}

Competitor competitor(std::string_view name, std::uint16_t swimSeconds, std::uint16_t bikeSeconds,
                      std::uint16_t runSeconds, std::int32_t totalSeconds) {
  return Competitor{Text(name), swimSeconds, bikeSeconds, runSeconds, totalSeconds};
}

CompetitorTable tableOf(std::initializer_list<Competitor> competitors) {
  CompetitorTable table;
  // Filling starts at 1, as the program counts positions; the list must fit the table.
  std::uint8_t position = 1;
  for (const Competitor& each : competitors) table[position++] = each;
  return table;
}

std::string memoryScreenText() {
  std::string text;
  // Stays -1 on a blank screen, which gives an empty text. Blank rows above the last filled one
  // are kept as empty lines.
  int lastFilled = -1;
  for (int row = 0; row < ScreenRows; ++row)
    if (!memoryScreenRow(row).empty()) lastFilled = row;
  for (int row = 0; row <= lastFilled; ++row) text += memoryScreenRow(row) + "\n";
  return text;
}

InScratchDirectory::InScratchDirectory() {
  char here[PATH_MAX];
  // Must be read before the chdir, since the destructor returns to it.
  if (::getcwd(here, sizeof here) != nullptr) previous_ = here;
  if (::chdir(scratch_.path().c_str()) != 0) ADD_FAILURE() << "cannot enter " << scratch_.path();
}

InScratchDirectory::~InScratchDirectory() {
  // The body runs before scratch_ is destroyed, so the directory is left first.
  if (::chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_;
}

void expectResultFiles(std::string_view name, ResultFileWriter write,
                       std::span<const ResultFileCase> cases) {
  for (const ResultFileCase& each : cases) {
    SCOPED_TRACE(each.title);
    InScratchDirectory scratch;
    // Leftover content shows that the writer replaces the file rather than appending to it.
    scratch.directory().write(name, "an older file of results\r\n");
    write(each.count, each.table);
    EXPECT_EQ(scratch.directory().read(name), each.file);
  }
}
