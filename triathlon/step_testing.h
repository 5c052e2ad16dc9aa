#pragma once

// Test support for running the program's steps in-process: an in-memory screen, a stop that
// comes back to the test as an exception, small tables of competitors, and a scratch working
// directory for the result files.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "testing/terminal_session.h"
#include "triathlon/competitor.h"

// What `stopWithError` was called with.
struct RunStopped {
  std::uint16_t number;
  std::uint16_t segment;
  std::uint16_t offset;
};

// Each test starts on a blank 80 x 25 memory screen with no failure pending; a stop throws
// RunStopped.
class StepTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Runs `step`; the failure number it stopped with, or 0 when it returned.
template <typename Step>
std::uint16_t stopNumberOf(Step step) {
  try {
    step();
  } catch (const RunStopped& stopped) {
    return stopped.number;
  }
  return 0;
}

// The segment that a report names for the program's source file `unit`.
std::uint16_t segmentOf(std::string_view unit);

Competitor competitor(std::string_view name, std::uint16_t swimSeconds, std::uint16_t bikeSeconds,
                      std::uint16_t runSeconds, std::int32_t totalSeconds = 0);
// The competitors at positions 1, 2, ... in the order given; the rest all zero.
CompetitorTable tableOf(std::initializer_list<Competitor> competitors);

// The memory screen's rows from the top down to the last one that is not blank.
std::string memoryScreenText();

// A result-file writer given `count` and the table, and the file it must leave.
struct ResultFileCase {
  const char* title;
  CompetitorTable table;
  std::uint8_t count;
  std::string file;
};
using ResultFileWriter = void (*)(std::uint8_t count, const CompetitorTable& table);
// Runs `write` for each case in a fresh directory that holds an older file `name`, and expects
// the file to hold exactly the case's bytes afterwards.
void expectResultFiles(std::string_view name, ResultFileWriter write,
                       std::span<const ResultFileCase> cases);

// Makes a fresh scratch directory the working directory for its lifetime.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

  const ScratchDirectory& directory() const { return scratch_; }

 private:
  ScratchDirectory scratch_;
  std::string previous_;
};
