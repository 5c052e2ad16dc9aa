#include "ninepins/eliminations.h"

#include <array>
#include <cstdint>

#include "run/run.h"
#include "text/textfile.h"
#include "ninepins/score_table.h"

namespace {

// A result of 10 counts as the stored result before it.
constexpr std::uint8_t TakesOverPrevious = 10;
// The fault point that eliminates a player.
constexpr std::uint8_t EliminatingFault = 2;

// The value each result counts as, in the shape of `roundResults`: column 0 holds what player 1
// of that round is compared with.
RoundResults computeChainValues() {
  RoundResults chainValues{};
  for (int round = 1; round <= RoundCount; ++round) {
    for (int player = 1; player <= PlayerCount; ++player) {
      const std::uint8_t result = roundResults[round][player];
      chainValues[round][player] =
          result == TakesOverPrevious ? roundResults[round][player - 1] : result;
    }
    if (round < RoundCount) chainValues[round + 1][0] = chainValues[round][PlayerCount];
  }
  chainValues[1][0] = 0;
  return chainValues;
}

}  // namespace

void reportEliminations() {
  writeText(screen, "Kiesett versenyz\x94k:");
  endLine(screen);
  stopOnFailure();
  std::array<std::uint8_t, PlayerCount + 1> faultPoints{};
  const RoundResults chainValues = computeChainValues();
  for (int round = 1; round <= RoundCount; ++round) {
    for (int player = 1; player <= PlayerCount; ++player) {
      if (chainValues[round][player] >= chainValues[round][player - 1]) continue;
      ++faultPoints[player];
      if (faultPoints[player] == EliminatingFault) {
        writeText(screen, playerNames[player].view());
        writeText(screen, " kiesett a ");
        writeInteger(screen, round);
        writeText(screen, ". k\x94rben");
        endLine(screen);
        stopOnFailure();
      }
    }
  }
}
