#pragma once

// Program steps run in-process on the tests' host: a run started on a fresh fake terminal, and
// the end that a stop or the program's end brings, caught with what the report said.

#include <cstdint>
#include <span>
#include <string>

#include "testsupport/fake_host.h"

// The source files of the program under test, in segment order, as the run is started with: each
// test executable links its program's list, or testsupport/test_source_units.cc.
extern const std::span<const std::string_view> sourceUnits;

// A fresh host with a blank UTF-8 terminal of the given size (or the setup given), then the
// program's start-up and a cleared screen, as every run begins.
void startRun(int columns = 80, int rows = 25);
void startRun(const fake_host::Setup& setup);

// How the steps ended.
struct RunEnd {
  bool ended = false;  // false: the steps returned
  int status = 0;      // the exit status
  // After a stop with a run-time report on standard output: its segment and offset.
  bool reported = false;
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// What the last line of standard output reports, if it is a run-time report.
RunEnd endWithStatus(int status);

// Runs `steps`; how they ended.
template <typename Steps>
RunEnd endOf(Steps steps) {
  try {
    steps();
  } catch (const fake_host::ProcessEnd& end) {
    return endWithStatus(end.status);
  }
  return {};
}

// The number the steps stopped the run with, or 0 when they returned.
template <typename Steps>
int stopNumberOf(Steps steps) {
  return endOf(steps).status;
}

// The segment that a report names for the source file `unit` of the program's `sourceUnits`.
std::uint16_t segmentOf(std::string_view unit);

// The screen's rows and cursor, as fake_host::screen() has them.
inline std::string screenRow(int row) {
  return fake_host::screen().row(row);
}
inline std::string screenText() {
  return fake_host::screen().text();
}
