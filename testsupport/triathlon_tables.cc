/*
 * Builds competitor tables for tests and runs a result-file writer against expected bytes, each
 * case in its own scratch directory.
 */
#include "testsupport/triathlon_tables.h"

#include <gtest/gtest.h>

#include "testsupport/scratch_directory.h"

Competitor competitor(std::string_view name, std::uint16_t swimSeconds, std::uint16_t bikeSeconds,
                      std::uint16_t runSeconds, std::int32_t totalSeconds) {
  return Competitor{Text(name), swimSeconds, bikeSeconds, runSeconds, totalSeconds};
}

CompetitorTable tableOf(std::initializer_list<Competitor> competitors) {
  CompetitorTable table;
  std::uint8_t position = 1;
  // More than MaxCompetitors entries would run past the last position and stop a debug build.
  for (const Competitor& each : competitors) table[position++] = each;
  return table;
}

void expectResultFiles(std::string_view name, ResultFileWriter write,
                       std::span<const ResultFileCase> cases) {
  for (const ResultFileCase& each : cases) {
    SCOPED_TRACE(each.title);
    InScratchDirectory scratch;
    // The older content shows whether the writer replaces the file or merely adds to it.
    scratch.directory().write(name, "an older file of results\r\n");
    write(each.count, each.table);
    EXPECT_EQ(scratch.directory().read(name), each.file);
  }
}
