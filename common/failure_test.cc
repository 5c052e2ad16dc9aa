#include "common/failure.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/failure_testing.h"
#include "common/stop_capture_testing.h"

namespace {

// Stops at fixed places (defined at the end of this file under #line) so that the reports can be
// compared byte for byte: line 42 of this unit (segment 0), line 7 of a unit that the program
// does not list, and a line beyond what an offset holds.
[[noreturn]] void stopAtLine42(std::uint16_t number);
[[noreturn]] void stopInUnlistedUnit(std::uint16_t number);
[[noreturn]] void stopAtLine70000(std::uint16_t number);

using FailureTest = StopCapturingTest;

struct ChildRun {
  std::string output;
  int exitCode;
};

// Runs `stop` in a child process with standard output on a pipe and the real stop in place.
ChildRun runStopInChild(void (*stop)(std::uint16_t), std::uint16_t number) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {"no pipe", -1};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], 1);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    setStopHookForTesting(nullptr);
    stop(number);
  }
  ::close(pipeEnds[1]);
  ChildRun run{"", -1};
  char chunk[256];
  ssize_t got;
  while ((got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0) run.output.append(chunk, got);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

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

TEST(FailureReportTest, WritesTheReportAndExitsWithTheNumber) {
  for (const ReportCase& each : reports) {
    SCOPED_TRACE(each.report);
    const ChildRun run = runStopInChild(each.stop, each.number);
    EXPECT_EQ(run.output, each.report);
    EXPECT_EQ(run.exitCode, each.number);
  }
}

TEST_F(FailureTest, TheHookGetsTheNumberAndThePlace) {
  try {
    stopAtLine42(106);
  } catch (const Stopped& stopped) {
    EXPECT_EQ(stopped.number, 106);
    EXPECT_EQ(stopped.segment, 0);
    EXPECT_EQ(stopped.offset, 42);
    return;
  }
  FAIL() << "no stop";
}

TEST_F(FailureTest, NothingPendingLetsTheRunGoOn) {
  stopOnFailure();
  SUCCEED();
}

TEST_F(FailureTest, APendingFailureStopsAtTheFailureTest) {
  pendingFailure = failure::FileNotFound;
  const std::uint_least32_t line = SourcePlace::here().line + 2;
  try {
    stopOnFailure();
  } catch (const Stopped& stopped) {
    EXPECT_EQ(stopped.number, 2);
    EXPECT_EQ(stopped.segment, 0);
    EXPECT_EQ(stopped.offset, line);
    return;
  }
  FAIL() << "no stop";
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
    std::uint16_t stop = 0;
    Real quotient = 0;
    try {
      quotient = divideReal(each.dividend, each.divisor);
    } catch (const Stopped& stopped) {
      stop = stopped.number;
      EXPECT_EQ(stopped.segment, 0);
    }
    EXPECT_EQ(stop, each.stop);
    if (each.stop == 0) {
      EXPECT_EQ(quotient, each.dividend / each.divisor);
    }
  }
}

}  // namespace

// Everything below is numbered by hand; keep it at the end of the file, on one line each.
namespace {
// clang-format off
#line 42 "common/failure_test.cc"
void stopAtLine42(std::uint16_t number) { stopWithError(number); }
#line 7 "elsewhere/unlisted_unit.cc"
void stopInUnlistedUnit(std::uint16_t number) { stopWithError(number); }
#line 70000 "common/failure_test.cc"
void stopAtLine70000(std::uint16_t number) { stopWithError(number); }
// clang-format on
}  // namespace
