/*
 * Sums the score table into the caller's totals and prints them; reportBestResult then works on a
 * copy of those totals, so reportPinTotals has to run before it.
 */
#include "ninepins/pin_totals.h"

#include <cstdint>

#include "run/run.h"
#include "text/textfile.h"

namespace {

// A result of 10 or more stands for no pins.
constexpr std::uint8_t NoPins = 10;

// One line: the player's name, two blanks, the total.
void writeNameAndTotal(int player, std::uint8_t total) {
  writeText(screen, playerNames[player].view());
  writeText(screen, "  ");
  writeInteger(screen, total);
  endLine(screen);
  stopOnFailure();
}

}  // namespace

void reportPinTotals(PinTotals& totals) {
  for (int player = 1; player <= PlayerCount; ++player) {
    std::uint8_t total = 0;
    for (int round = 1; round <= RoundCount; ++round) {
      const std::uint8_t result = roundResults[round][player];
      // Dani's 10, 4, 10, 5 count as 9; four results of at most 9 give 36, so the byte cannot
      // overflow.
      if (result < NoPins) total = static_cast<std::uint8_t>(total + result);
    }
    totals[player] = total;
  }
  writeText(screen,
            "Led\x94nt\x94tt b\xa0"
            "buk sz\xa0ma a 4 k\x94r ut\xa0n:");
  endLine(screen);
  stopOnFailure();
  for (int player = 1; player <= PlayerCount; ++player) writeNameAndTotal(player, totals[player]);
}

void reportBestResult(PinTotals totals) {
  writeText(screen, "Legjobb eredm\x82ny:");
  endLine(screen);
  stopOnFailure();
  int best = 1;
  // With Bela and Eva both at 27, the strict comparison keeps Bela, who was found first.
  for (int player = 2; player <= PlayerCount; ++player)
    if (totals[player] > totals[best]) best = player;
  writeNameAndTotal(best, totals[best]);
}
