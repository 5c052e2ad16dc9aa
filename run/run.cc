// The start of the run, the failure test after each statement, the stop with its report, the
// end, and real division.

#include "run/run.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "console/console_device.h"
#include "host/host.h"
#include "text/file_statement.h"

namespace {

// The largest magnitude a real of the programs' 40-bit format holds.
constexpr Real LargestReal = 1.7014118346046923e38;
constexpr std::uint16_t UnlistedSegment = 0xFFFF;
constexpr std::uint16_t UnknownOffset = 0xFFFF;

// The running program's source files, in segment order, as it was started with.
std::span<const std::string_view> programUnits;

std::uint16_t segmentOf(std::string_view path) {
  // remove_prefix, not substr: nothing here can throw, so the programs carry no exception code.
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const auto found = std::find(programUnits.begin(), programUnits.end(), path);
  if (found == programUnits.end()) return UnlistedSegment;
  return static_cast<std::uint16_t>(std::min<std::ptrdiff_t>(found - programUnits.begin(), 0xFFFF));
}

std::uint16_t offsetOf(std::uint_least32_t line) {
  return static_cast<std::uint16_t>(std::min<std::uint_least32_t>(line, 0xFFFF));
}

class ReportText {
 public:
  void put(std::string_view text) {
    for (char c : text) bytes_[length_++] = c;
  }
  // At least three digits, leading zeros kept.
  void putNumber(std::uint16_t number) {
    std::array<char, 5> digits;
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0 || count < 3);
    while (count > 0) bytes_[length_++] = digits[--count];
  }
  void putHex(std::uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4)
      bytes_[length_++] = "0123456789ABCDEF"[(value >> shift) & 0xF];
  }
  std::string_view view() const { return {bytes_.data(), length_}; }
  // To standard output, and to standard error when standard output does not take it (full,
  // closed, or a pipe nobody reads): a failure there has no one left to report to.
  void writeOut() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
    if (host::writeAll(host::StandardOutput, bytes, length_) != 0)
      (void)host::writeAll(host::StandardError, bytes, length_);
  }

 private:
  std::array<char, 48> bytes_{};
  std::size_t length_ = 0;
};

// The report line: "Runtime error NNN at SSSS:OOOO." and CR LF, built in place.
ReportText reportOf(std::uint16_t number, std::uint16_t segment, std::uint16_t offset) {
  ReportText report;
  report.put("Runtime error ");
  report.putNumber(number);
  report.put(" at ");
  report.putHex(segment);
  report.put(":");
  report.putHex(offset);
  report.put(".\r\n");
  return report;
}

// The report of a stack overflow, made at start for the fault handler: the faulting statement
// is not known there, and FFFF:FFFF, a line of no listed source file, names no statement.
ReportText overflowReport;

console::ScreenTarget screenTarget = console::ScreenTarget::TerminalIfAny;

}  // namespace

void runWithoutTerminal() {
  screenTarget = console::ScreenTarget::PlainLines;
}

void startProgram(std::span<const std::string_view> units) {
  programUnits = units;
  pendingFailure = 0;
  overflowReport = reportOf(failure::StackOverflow, UnlistedSegment, UnknownOffset);
  console::start(overflowReport.view(), failure::StackOverflow, endProgram, screenTarget);
  startTextFiles({console::showBytes, console::stopOnBreak});
}

namespace {

// The end of a statement that wrote something or failed.
[[gnu::noinline]] void endWrittenOrFailedStatement(SourcePlace where) {
  if (textWrittenThisStatement) {
    textWrittenThisStatement = false;
    handOverDeviceOutput();
    console::finishStatement();
  }
  if (pendingFailure != 0) stopWithError(pendingFailure, where);
}

}  // namespace

void stopOnFailure(SourcePlace where) {
  // Most statements neither write nor fail: they cost the two tests. With the work in a
  // function of its own, these need no registers saved (the figure is in bench/RESULTS.md).
  if (textWrittenThisStatement || pendingFailure != 0) endWrittenOrFailedStatement(where);
}

void stopWithError(std::uint16_t number, SourcePlace where) {
  const std::uint16_t segment = segmentOf(where.fileName);
  const std::uint16_t offset = offsetOf(where.line);
  // A terminal left in the run's modes already makes the run a failure; the report tells which.
  (void)console::shutDown();
  reportOf(number, segment, offset).writeOut();
  host::endProcess(number);
}

void endProgram(std::uint8_t exitCode) {
  // A terminal that refused its modes back is left unusable: no success then.
  if (!console::shutDown()) host::endProcess(255);
  host::endProcess(exitCode);
}

Real divideReal(Real dividend, Real divisor, SourcePlace where) {
  if (divisor == 0) stopWithError(failure::DivisionByZero, where);
  const Real quotient = dividend / divisor;
  if (!std::isfinite(quotient) || std::fabs(quotient) > LargestReal)
    stopWithError(failure::FloatingOverflow, where);
  return quotient;
}
