#include "ninepins/round_files.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "run/run.h"
#include "text/textfile.h"
#include "ninepins/score_table.h"

namespace {

constexpr std::array<std::string_view, RoundCount + 1> roundFileNames = {
    "", "eredm1.txt", "eredm2.txt", "eredm3.txt", "eredm4.txt"};

// Opens the round's file, reads its five name and result line pairs into `roundResults` and
// closes it. Names go to `names` when it is given; otherwise each is read and dropped.
void readRoundFile(TextFile& file, int round, PlayerNames* names) {
  openForReading(file, roundFileNames[round]);
  stopOnFailure();
  Text droppedName;
  for (int player = 1; player <= PlayerCount; ++player) {
    Text& name = names != nullptr ? (*names)[player] : droppedName;
    name = readTextLine(file);
    stopOnFailure();
    const std::int32_t result = readIntegerLine(file);
    stopOnFailure();
    roundResults[round][player] = keepInRange<std::uint8_t>(result);
  }
  closeFile(file);
  stopOnFailure();
}

}  // namespace

void readFirstRound() {
  TextFile file;
  roundResults[1][0] = 0;
  readRoundFile(file, 1, &playerNames);
}

void readLaterRounds() {
  TextFile file;
  for (int round = 2; round <= RoundCount; ++round) {
    roundResults[round][0] = roundResults[round - 1][PlayerCount];
    readRoundFile(file, round, nullptr);
  }
}
