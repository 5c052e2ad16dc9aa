// The nine-pin program's whole run, in-process on the tests' host: the round files are written
// into a private directory from the input, read by the program's readers and held against the
// reference reader; the reports go to the fake terminal, whose rows then hold every report's
// heading where the line counts put it, and the run ends at its closing line.
//
// Input: the contents of "eredm1.txt" to "eredm4.txt", separated by "####"; a file that the
// input does not reach is missing.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "fuzz/check.h"
#include "fuzz/emulator_check.h"
#include "fuzz/reference_reader.h"
#include "ninepins/run.h"
#include "ninepins/score_table.h"
#include "testsupport/program_run.h"
#include "testsupport/scratch_directory.h"

namespace {

constexpr int Columns = 1024;
constexpr std::string_view Separator = "####";
constexpr std::array<const char*, RoundCount> fileNames = {"eredm1.txt", "eredm2.txt", "eredm3.txt",
                                                           "eredm4.txt"};

// What the rules make of the round files: the names, the results, and the stop if any.
struct Expected {
  std::array<std::string, PlayerCount + 1> names;
  std::array<std::array<int, PlayerCount + 1>, RoundCount + 1> results{};
  std::uint16_t stop = 0;
  int roundsRead = 0;
};

Expected readByRules(const std::array<std::optional<std::string_view>, RoundCount>& files) {
  Expected expected;
  for (int round = 1; round <= RoundCount; ++round) {
    const std::optional<std::string_view>& content = files[round - 1];
    if (!content) {
      expected.stop = failure::FileNotFound;
      return expected;
    }
    reference::Reader reader(reinterpret_cast<const unsigned char*>(content->data()),
                             content->size());
    for (int player = 1; player <= PlayerCount; ++player) {
      const std::string name = reader.textLine();
      if (round == 1) expected.names[player] = name;
      const std::optional<std::int32_t> result = reader.integerLine();
      if (!result) {
        expected.stop = failure::InvalidNumber;
        return expected;
      }
      if (*result < 0 || *result > 255) {
        expected.stop = failure::RangeCheck;
        return expected;
      }
      expected.results[round][player] = *result;
    }
    expected.roundsRead = round;
  }
  return expected;
}

// Second fault points over the result sequence, where a 10 counts as the stored result before it.
int eliminationsByRules(const Expected& game) {
  std::array<int, PlayerCount + 1> faults{};
  int eliminated = 0;
  int previousStored = 0;
  int previousCounted = 0;
  for (int round = 1; round <= RoundCount; ++round)
    for (int player = 1; player <= PlayerCount; ++player) {
      const int stored = game.results[round][player];
      const int counted = stored == 10 ? previousStored : stored;
      if (counted < previousCounted && ++faults[player] == 2) ++eliminated;
      previousStored = stored;
      previousCounted = counted;
    }
  return eliminated;
}

// The rows the first-round fault line takes on the screen: a glyph in the last column moves on
// to the next row, a backspace never leaves its row, a bell takes no place.
int faultLineRows(const Expected& game) {
  int rows = 1;
  int column = 0;
  auto show = [&](std::string_view text) {
    for (char c : text) {
      if (c == 7) continue;
      if (c == 8) {
        if (column > 0) --column;
        continue;
      }
      if (++column == Columns) {
        column = 0;
        ++rows;
      }
    }
  };
  for (int player = 1; player <= PlayerCount; ++player)
    if (game.results[1][player - 1] > game.results[1][player]) {
      show(game.names[player]);
      show(", ");
    }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The working directory for the rest of the process.
  static const InScratchDirectory scratch;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::array<std::optional<std::string_view>, RoundCount> files;
  for (int round = 0; round < RoundCount; ++round) {
    const std::size_t end = input.find(Separator);
    files[round] = input.substr(0, end);
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + Separator.size());
  }
  for (int round = 0; round < RoundCount; ++round) {
    ::unlink(fileNames[round]);
    if (!files[round]) continue;
    std::FILE* file = std::fopen(fileNames[round], "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(files[round]->data(), 1, files[round]->size(), file) ==
               files[round]->size());
    FUZZ_CHECK(std::fclose(file) == 0);
  }

  playerNames = {};
  roundResults = {};
  pinTotals = {};
  fake_host::Setup setup;
  setup.columns = Columns;
  setup.rows = 32;
  fake_host::reset(setup);
  fake_host::type("\r");
  const RunEnd end = endOf(runNinepins);
  FUZZ_CHECK(end.ended);
  const std::uint16_t stop = static_cast<std::uint16_t>(end.status);
  const std::string_view heading = "Az els\x8b k\x94rben hibapontot kapott j\xa0t\x82kosok:";
  const bool firstReportShown = screenRow(0) == heading;

  const Expected expected = readByRules(files);
  FUZZ_CHECK(stop == expected.stop);
  for (int round = 1; round <= expected.roundsRead; ++round)
    for (int player = 1; player <= PlayerCount; ++player)
      FUZZ_CHECK(roundResults[round][player] == expected.results[round][player]);
  if (expected.roundsRead >= 1)
    for (int player = 1; player <= PlayerCount; ++player)
      FUZZ_CHECK(playerNames[player].view() == expected.names[player]);
  FUZZ_CHECK(firstReportShown == (expected.roundsRead >= 1));

  const int faultRows = expected.roundsRead >= 1 ? faultLineRows(expected) : 0;
  const TerminalScreen& terminal = fake_host::screen();
  FUZZ_CHECK(terminal.cursorColumn() == 0);
  FUZZ_CHECK(terminal.unknown().empty());
  emulator_check::check(terminal);
  FUZZ_CHECK(fake_host::keysLeft() == (stop != 0 ? 1 : 0));
  if (stop != 0) {
    FUZZ_CHECK(end.reported);
    FUZZ_CHECK(terminal.cursorRow() == (firstReportShown ? 1 + faultRows : 0));
    return 0;
  }
  FUZZ_CHECK(fake_host::standardOutput().empty());
  // 2 + 6 + 2 + (1 + eliminations) + 6 lines, the fault line over as many rows as it fills.
  const int eliminations = eliminationsByRules(expected);
  const int pinsRow = 1 + faultRows;
  FUZZ_CHECK(screenRow(0) == heading);
  FUZZ_CHECK(screenRow(pinsRow) ==
             "Led\x94nt\x94tt b\xa0"
             "buk sz\xa0ma a 4 k\x94r ut\xa0n:");
  FUZZ_CHECK(screenRow(pinsRow + 6) == "Legjobb eredm\x82ny:");
  FUZZ_CHECK(screenRow(pinsRow + 8) == "Kiesett versenyz\x94k:");
  FUZZ_CHECK(screenRow(pinsRow + 9 + eliminations) ==
             "Kilenc b\xa0"
             "bus d\x94nt\x82sek:");
  // The closing line's Enter ends the last line.
  FUZZ_CHECK(terminal.cursorRow() == pinsRow + 9 + eliminations + 6 + 1);
  return 0;
}
