#include "run/run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/textfile.h"
#include "testsupport/program_run.h"

namespace {

// Stops at fixed places (defined at the end of this file under #line) so that the reports can be
// compared byte for byte: line 42 of this unit (segment 0), line 7 of a unit that the program
// does not list, and a line beyond what an offset holds.
[[noreturn]] void stopAtLine42(std::uint16_t number);
[[noreturn]] void stopInUnlistedUnit(std::uint16_t number);
[[noreturn]] void stopAtLine70000(std::uint16_t number);

// Each test starts a run on the tests' host.
class FailureTest : public testing::Test {
 protected:
  void SetUp() override { startRun(); }
};

struct ReportCase {
  void (*stop)(std::uint16_t);
  std::uint16_t number;
  std::string report;
};

const ReportCase reports[] = {
    {stopAtLine42, 106, "Runtime error 106 at 0000:002A.\r\n"},
    {stopAtLine42, 2, "Runtime error 002 at 0000:002A.\r\n"},
    {stopAtLine42, 205, "Runtime error 205 at 0000:002A.\r\n"},
    {stopInUnlistedUnit, 200, "Runtime error 200 at FFFF:0007.\r\n"},
    {stopAtLine70000, 101, "Runtime error 101 at 0000:FFFF.\r\n"},
};

TEST_F(FailureTest, WritesTheReportAndExitsWithTheNumber) {
  for (const ReportCase& each : reports) {
    SCOPED_TRACE(each.report);
    startRun();
    const RunEnd end = endOf([&] { each.stop(each.number); });
    EXPECT_EQ(fake_host::standardOutput(), each.report);
    EXPECT_EQ(end.status, each.number);
    EXPECT_FALSE(fake_host::inProgramModes()) << "the terminal is given back";
  }
}

TEST_F(FailureTest, TheStopShowsTheStatementsScreenOutputFirst) {
  writeText(screen, "shown");
  const RunEnd end = endOf([] { stopAtLine42(2); });
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(screenRow(0), "shown");
}

TEST_F(FailureTest, NothingPendingLetsTheRunGoOn) {
  EXPECT_FALSE(endOf([] { stopOnFailure(); }).ended);
}

TEST_F(FailureTest, APendingFailureStopsAtTheFailureTest) {
  pendingFailure = failure::FileNotFound;
  const std::uint_least32_t line = SourcePlace::here().line + 1;
  const RunEnd stopped = endOf([] { stopOnFailure(); });
  ASSERT_TRUE(stopped.reported);
  EXPECT_EQ(stopped.status, 2);
  EXPECT_EQ(stopped.segment, 0);
  EXPECT_EQ(stopped.offset, line);
}

struct DivisionCase {
  Real dividend;
  Real divisor;
  std::uint16_t stop;  // 0: the quotient comes back
};

const DivisionCase divisions[] = {
    {5400, 40000, 0},
    {144000, 1, 0},
    {1.7e38, 1, 0},
    {-1.7e38, 1, 0},
    {0, 5, 0},
    {5400, 0, failure::DivisionByZero},
    {0, 0, failure::DivisionByZero},
    {1, -0.0, failure::DivisionByZero},
    {1.8e38, 1, failure::FloatingOverflow},
    {-1.8e38, 1, failure::FloatingOverflow},
    {1e300, 1e-300, failure::FloatingOverflow},
    {std::numeric_limits<Real>::infinity(), 1, failure::FloatingOverflow},
    {std::numeric_limits<Real>::quiet_NaN(), 1, failure::FloatingOverflow},
};

TEST_F(FailureTest, RealDivisionStopsOnZeroAndOutOfRange) {
  for (const DivisionCase& each : divisions) {
    SCOPED_TRACE(testing::Message() << each.dividend << " / " << each.divisor);
    startRun();
    Real quotient = 0;
    const RunEnd stopped = endOf([&] { quotient = divideReal(each.dividend, each.divisor); });
    EXPECT_EQ(stopped.status, each.stop);
    if (stopped.ended) {
      EXPECT_TRUE(stopped.reported);
      EXPECT_EQ(stopped.segment, 0);
    }
    if (each.stop == 0) {
      EXPECT_EQ(quotient, each.dividend / each.divisor);
    }
  }
}

}  // namespace

// Everything below is numbered by hand; keep it at the end of the file, on one line each.
namespace {
// clang-format off
#line 42 "run/run_test.cc"
void stopAtLine42(std::uint16_t number) { stopWithError(number); }
#line 7 "elsewhere/unlisted_unit.cc"
void stopInUnlistedUnit(std::uint16_t number) { stopWithError(number); }
#line 70000 "run/run_test.cc"
void stopAtLine70000(std::uint16_t number) { stopWithError(number); }
// clang-format on
}  // namespace
