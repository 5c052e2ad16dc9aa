// The triathlon's reading of "triatlon.be" over arbitrary bytes and, when the file reads, the
// whole run in-process on the tests' host: totals, ranking, the screen reports on the fake
// terminal, the two result files in a private directory, and the end at the closing line.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "fuzz/check.h"
#include "fuzz/emulator_check.h"
#include "testsupport/program_run.h"
#include "testsupport/scratch_directory.h"
#include "triathlon/competitor.h"
#include "triathlon/roster.h"
#include "triathlon/run.h"

namespace {

// The working directory for the rest of the process.
const InScratchDirectory& scratch() {
  static const InScratchDirectory directory;
  return directory;
}

// The whole content of `name` in the working directory; false when it does not exist.
bool readWhole(const char* name, std::string& content) {
  if (!scratch().directory().exists(name)) return false;
  content = scratch().directory().read(name);
  return true;
}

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
  FUZZ_CHECK(readWhole("triatlon.ki", content));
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
  FUZZ_CHECK(readWhole("reszer.ki", content));
  FUZZ_CHECK(content == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ::unlink("triatlon.be");
  ::unlink("triatlon.ki");
  ::unlink("reszer.ki");
  fake_host::Setup setup;
  setup.columns = 1024;
  setup.rows = 16;
  fake_host::reset(setup);

  // The reading alone, on the records as they were read.
  static CompetitorTable table;
  table = CompetitorTable{};
  std::uint8_t count = 0;
  std::uint16_t readStop = 0;
  scratch().directory().write("triatlon.be",
                              std::string_view(reinterpret_cast<const char*>(data), size));
  pendingFailure = 0;
  readStop = static_cast<std::uint16_t>(stopNumberOf([&] { readCompetitors(count, table); }));
  FUZZ_CHECK(readStop == 0 || readStop == failure::InvalidNumber ||
             readStop == failure::RangeCheck);
  FUZZ_CHECK(count <= MaxCompetitors);
  // A stop leaves the count unset, and a record read before it may be all zero itself.
  if (readStop == 0)
    for (std::uint8_t position = count + 1; position <= MaxCompetitors; ++position)
      FUZZ_CHECK(isZero(table[position]));
  if (readStop != 0 || count == 0) return 0;

  // The whole run on the same file, given Enter at its closing line.
  competitors = {};
  competitorCount = 0;
  swimSpeed = bikeSpeed = runSpeed = 0;
  fake_host::reset(setup);
  fake_host::type("\r");
  const RunEnd end = endOf(runTriathlon);
  FUZZ_CHECK(end.ended);
  FUZZ_CHECK(competitorCount == count);
  expectRanking(count, table, competitors);

  const Competitor& winner = competitors[1];
  const bool zeroSplit =
      winner.swimSeconds == 0 || winner.bikeSeconds == 0 || winner.runSeconds == 0;
  FUZZ_CHECK(end.status == (zeroSplit ? failure::DivisionByZero : 0));
  FUZZ_CHECK(end.reported == zeroSplit);
  // The podium's three lines; then the winner's four when the speeds could be worked out, the two
  // lines on the result files and the closing line's Enter.
  const TerminalScreen& terminal = fake_host::screen();
  FUZZ_CHECK(terminal.cursorRow() == (zeroSplit ? 3 : 10));
  FUZZ_CHECK(terminal.cursorColumn() == 0);
  FUZZ_CHECK(terminal.unknown().empty());
  emulator_check::check(terminal);
  if (zeroSplit) {
    FUZZ_CHECK(::access("triatlon.ki", F_OK) != 0 && ::access("reszer.ki", F_OK) != 0);
    return 0;
  }
  FUZZ_CHECK(terminal.row(7) == "A triatlon.ki fileba az idoeredmenyek kiirasa befejezodott.");
  FUZZ_CHECK(terminal.row(8) == "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.");
  FUZZ_CHECK(fake_host::keysLeft() == 0);
  expectTotalTimes(count, competitors);
  expectDisciplineResults(count, competitors);
  return 0;
}
