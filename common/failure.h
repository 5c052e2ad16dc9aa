#pragma once

// Failure numbers and the stop with a run-time report. The report names the failing statement:
// the segment is the number of its source file in the program's `sourceUnits`, the offset its
// line, both as four upper-case hexadecimal digits.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "common/textio.h"

// The failure number recorded by the last failing operation; 0 while none is pending.
extern std::uint16_t pendingFailure;

// The running program's source files, by base name, in segment order (0000 first). Each program
// (and each test executable) defines it; a file that is not listed reports segment FFFF.
extern const std::span<const std::string_view> sourceUnits;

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

namespace failure {
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyOpenFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t DiskWrite = 101;
inline constexpr std::uint16_t FileNotOpen = 103;
inline constexpr std::uint16_t NotOpenForInput = 104;
inline constexpr std::uint16_t NotOpenForOutput = 105;
inline constexpr std::uint16_t InvalidNumber = 106;
inline constexpr std::uint16_t WriteProtected = 150;
inline constexpr std::uint16_t WriteFault = 160;
inline constexpr std::uint16_t ReadFault = 161;
inline constexpr std::uint16_t GeneralFailure = 162;
inline constexpr std::uint16_t DivisionByZero = 200;
inline constexpr std::uint16_t RangeCheck = 201;
inline constexpr std::uint16_t StackOverflow = 202;
inline constexpr std::uint16_t FloatingOverflow = 205;
}  // namespace failure

// Ends the statement (its screen output is shown, a pending break acted on), then stops the run
// with the report if a failure is pending.
void stopOnFailure(SourcePlace where = SourcePlace::here());

// Stops the run: screen output shown, terminal given back, the report on standard output, the
// number as exit code.
[[noreturn]] void stopWithError(std::uint16_t number, SourcePlace where = SourcePlace::here());

// Stops the run from a fault handler, with async-signal-safe calls only: the report of `number`
// at FFFF:FFFF (no statement can be named there) on standard output, then the process ends at
// once with the number. The handler has given the terminal back first.
[[noreturn]] void stopFromFaultHandler(std::uint16_t number);

// Real division: a zero divisor stops with 200, a quotient beyond the range of reals with 205.
Real divideReal(Real dividend, Real divisor, SourcePlace where = SourcePlace::here());

// The value as the narrower type; a value outside its range stops with 201.
template <typename Narrow>
Narrow keepInRange(std::int32_t value, SourcePlace where = SourcePlace::here()) {
  if (value < std::numeric_limits<Narrow>::min() || value > std::numeric_limits<Narrow>::max())
    stopWithError(failure::RangeCheck, where);
  return static_cast<Narrow>(value);
}
