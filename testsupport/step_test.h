#pragma once

// The fixture of the in-process tests of program steps.

#include <gtest/gtest.h>

#include "testsupport/program_run.h"

// Each test starts a run on a blank 80 x 25 terminal screen of the tests' host, with no failure
// pending; a stop comes back as the RunEnd of endOf.
class StepTest : public ::testing::Test {
 protected:
  void SetUp() override { startRun(); }
};
