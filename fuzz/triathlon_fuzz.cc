// The triathlon's reading of "triatlon.be" over arbitrary bytes and, when the file reads, the
// rest of the run in-process: totals, ranking, the screen reports on the memory console and the
// two result files in a private directory.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console_testing.h"
#include "common/failure.h"
#include "common/textfile_testing.h"
#include "common/textio.h"
#include "fuzz/check.h"
#include "fuzz/program_steps.h"
#include "triathlon/competitor.h"
#include "triathlon/discipline_results.h"
#include "triathlon/podium.h"
#include "triathlon/ranking.h"
#include "triathlon/roster.h"
#include "triathlon/speeds.h"
#include "triathlon/total_times.h"

using program_steps::stopNumberOf;

namespace {

bool isZero(const Competitor& record) {
  return record.name.empty() && record.swimSeconds == 0 && record.bikeSeconds == 0 &&
         record.runSeconds == 0 && record.totalSeconds == 0;
}

bool sameRecord(const Competitor& a, const Competitor& b) {
  return a.name == b.name && a.swimSeconds == b.swimSeconds && a.bikeSeconds == b.bikeSeconds &&
         a.runSeconds == b.runSeconds;
}

// The ranked table holds the records read, each once, in ascending order of true sums.
void expectRanking(std::uint8_t count, const CompetitorTable& read, const CompetitorTable& ranked) {
  std::array<bool, MaxCompetitors + 1> taken{};
  for (std::uint8_t position = 1; position <= count; ++position) {
    const Competitor& record = ranked[position];
    FUZZ_CHECK(record.totalSeconds ==
               std::int32_t{record.swimSeconds} + record.bikeSeconds + record.runSeconds);
    if (position > 1) FUZZ_CHECK(ranked[position - 1].totalSeconds <= record.totalSeconds);
    bool found = false;
    for (std::uint8_t other = 1; other <= count && !found; ++other)
      if (!taken[other] && sameRecord(read[other], record)) found = taken[other] = true;
    FUZZ_CHECK(found);
  }
  for (std::uint8_t position = count + 1; position <= MaxCompetitors; ++position)
    FUZZ_CHECK(isZero(ranked[position]));
}

// "triatlon.ki": per position the name, three blanks, hh:mm:ss of its total, CR LF.
void expectTotalTimes(std::uint8_t count, const CompetitorTable& ranked) {
  std::string content;
  FUZZ_CHECK(program_steps::readWhole("triatlon.ki", content));
  std::string_view rest = content;
  for (std::uint8_t position = 1; position <= count; ++position) {
    const Competitor& record = ranked[position];
    const std::string_view name = record.name.view();
    FUZZ_CHECK(rest.substr(0, name.size()) == name);
    rest.remove_prefix(name.size());
    FUZZ_CHECK(rest.size() >= 13 && rest.substr(0, 3) == "   " && rest.substr(11, 2) == "\r\n");
    const std::string_view clock = rest.substr(3, 8);
    FUZZ_CHECK(clock[2] == ':' && clock[5] == ':');
    for (std::size_t i : {0, 1, 3, 4, 6, 7}) FUZZ_CHECK(clock[i] >= '0' && clock[i] <= '9');
    const int hours = (clock[0] - '0') * 10 + clock[1] - '0';
    const int minutes = (clock[3] - '0') * 10 + clock[4] - '0';
    const int seconds = (clock[6] - '0') * 10 + clock[7] - '0';
    FUZZ_CHECK(minutes < 60 && seconds < 60);
    FUZZ_CHECK(hours * 3600 + minutes * 60 + seconds == record.totalSeconds);
    rest.remove_prefix(13);
  }
  FUZZ_CHECK(rest.empty());
}

// "reszer.ki": the slowest of each discipline, the earliest position among equal times.
void expectDisciplineResults(std::uint8_t count, const CompetitorTable& ranked) {
  std::string expected;
  for (auto time : {&Competitor::swimSeconds, &Competitor::bikeSeconds, &Competitor::runSeconds}) {
    std::uint8_t slowest = 1;
    for (std::uint8_t position = 1; position <= count; ++position)
      if (ranked[position].*time > ranked[slowest].*time) slowest = position;
    expected += std::string(ranked[slowest].name.view()) + "\r\n";
  }
  std::string content;
  FUZZ_CHECK(program_steps::readWhole("reszer.ki", content));
  FUZZ_CHECK(content == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  program_steps::enterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pendingFailure = 0;
  ::unlink("triatlon.ki");
  ::unlink("reszer.ki");
  startMemoryConsoleForTesting(1024, 16);

  static CompetitorTable table;
  table = CompetitorTable{};
  std::uint8_t count = 0;
  TextFile file;
  openBytesForReading(file, data, size);
  const std::uint16_t readStop = stopNumberOf([&] { readCompetitorRecords(file, count, table); });
  FUZZ_CHECK(readStop == 0 || readStop == failure::InvalidNumber ||
             readStop == failure::RangeCheck);
  FUZZ_CHECK(count <= MaxCompetitors);
  // A stop leaves the count unset, and a record read before it may be all zero itself.
  if (readStop == 0)
    for (std::uint8_t position = count + 1; position <= MaxCompetitors; ++position)
      FUZZ_CHECK(isZero(table[position]));
  if (readStop != 0 || count == 0) return 0;
  pendingFailure = 0;
  closeFile(file);

  static CompetitorTable ranked;
  ranked = table;
  computeTotals(count, ranked);
  sortByTotal(count, ranked);
  expectRanking(count, table, ranked);

  Real swim = 0, bike = 0, run = 0;
  const int first = program_steps::nextDescriptor();
  const std::uint16_t runStop = stopNumberOf([&] {
    writePodium(ranked);
    computeWinnerSpeeds(swim, bike, run, ranked[1]);
    writeWinnerSpeeds(ranked[1], swim, bike, run);
    writeTotalTimes(count, ranked);
    writeDisciplineResults(count, ranked);
  });
  program_steps::releaseLeftOpen(first);
  const Competitor& winner = ranked[1];
  const bool zeroSplit =
      winner.swimSeconds == 0 || winner.bikeSeconds == 0 || winner.runSeconds == 0;
  FUZZ_CHECK(runStop == (zeroSplit ? failure::DivisionByZero : 0));
  // The podium's three lines, and the winner's four when the speeds could be worked out.
  FUZZ_CHECK(memoryCursorRow() == (zeroSplit ? 3 : 7));
  FUZZ_CHECK(memoryCursorColumn() == 0);
  if (zeroSplit) {
    FUZZ_CHECK(::access("triatlon.ki", F_OK) != 0 && ::access("reszer.ki", F_OK) != 0);
    return 0;
  }
  expectTotalTimes(count, ranked);
  expectDisciplineResults(count, ranked);
  return 0;
}
