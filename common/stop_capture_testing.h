#pragma once

// Test support for the runtime's own tests: a stop comes back to the test as an exception, and
// each test starts and ends with no failure pending.

#include <gtest/gtest.h>

#include <cstdint>

#include "common/failure.h"
#include "common/failure_testing.h"

// What `stopWithError` was called with.
struct Stopped {
  std::uint16_t number;
  std::uint16_t segment;
  std::uint16_t offset;
};

[[noreturn]] inline void throwStop(std::uint16_t number, std::uint16_t segment,
                                   std::uint16_t offset) {
  throw Stopped{number, segment, offset};
}

class StopCapturingTest : public testing::Test {
 protected:
  void SetUp() override {
    pendingFailure = 0;
    setStopHookForTesting(throwStop);
  }
  void TearDown() override {
    setStopHookForTesting(nullptr);
    pendingFailure = 0;
  }
};
