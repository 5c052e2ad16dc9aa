#pragma once

// A program's run: its start, the end of each statement with its failure test, the stop with a
// run-time report, and its end. The report names the failing statement: the segment is the number
// of its source file in the program's list (see startProgram), the offset its line, both as four
// upper-case hexadecimal digits.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "base/failure.h"
#include "base/real.h"

// Where a statement stands in the program's source. Left out as an argument, it is the caller's
// file and line (the builtins serve both g++ and clang, which lacks std::source_location here).
struct SourcePlace {
  const char* fileName;
  std::uint32_t line;
  static constexpr SourcePlace here(const char* fileName = __builtin_FILE(),
                                    std::uint32_t line = __builtin_LINE()) {
    return {fileName, line};
  }
};

// Program start-up: console set up, `screen` open, failure handlers installed, no failure
// pending; nothing is shown. `units` are the running program's source files, by base name, in
// segment order (0000 first); a file that is not listed reports segment FFFF. They must stay for
// the whole run.
void startProgram(std::span<const std::string_view> units);

// The failure test after every statement, which is also the statement's end: its screen output
// shown, a character device given its bytes, a pending break acted on; then a pending failure
// stops the run with the report.
void stopOnFailure(SourcePlace where = SourcePlace::here());

// Stops the run: screen output shown, terminal given back, the report on standard output, the
// number as exit code.
[[noreturn]] void stopWithError(std::uint16_t number, SourcePlace where = SourcePlace::here());

// Makes the run one without a terminal, whether the process has one or not: the screen text
// goes to standard output as plain lines, the closing line is read from standard input, and the
// terminal is never opened, so its modes stay as they are. Called before `startProgram`.
void runWithoutTerminal();

// Shows what is held, gives the terminal back as it was at start and ends the process.
[[noreturn]] void endProgram(std::uint8_t exitCode);

// Real division: a zero divisor stops with 200, a quotient beyond the range of reals with 205.
Real divideReal(Real dividend, Real divisor, SourcePlace where = SourcePlace::here());

// The value as the narrower type; a value outside its range stops with 201.
template <typename Narrow>
Narrow keepInRange(std::int32_t value, SourcePlace where = SourcePlace::here()) {
  if (value < std::numeric_limits<Narrow>::min() || value > std::numeric_limits<Narrow>::max())
    stopWithError(failure::RangeCheck, where);
  return static_cast<Narrow>(value);
}
