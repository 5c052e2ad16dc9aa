/*
 * Scans the score table player by player, with the rounds inside, and writes each match at once,
 * so nothing is collected first.
 */
#include "ninepins/nine_knockdowns.h"

#include <cstdint>

#include "run/run.h"
#include "text/textfile.h"
#include "ninepins/score_table.h"

namespace {

constexpr std::uint8_t AllNinePins = 9;

}  // namespace

void reportNineKnockdowns() {
  writeText(screen,
            "Kilenc b\xa0"
            "bus d\x94nt\x82sek:");
  endLine(screen);
  stopOnFailure();
  for (int player = 1; player <= PlayerCount; ++player) {
    std::uint8_t ninesFound = 0;
    for (int round = 1; round <= RoundCount; ++round) {
      if (roundResults[round][player] != AllNinePins) continue;
      // The first nine brings the name, later ones a comma: Eva's 9, 4, 5, 9 gives her name with
      // round 1, then a comma and round 4.
      if (ninesFound == 0) {
        writeText(screen, playerNames[player].view());
        writeText(screen, "  ");
      } else {
        writeText(screen, ",  ");
      }
      writeInteger(screen, round);
      writeText(screen, ". k\x94r");
      stopOnFailure();
      ++ninesFound;
    }
    endLine(screen);
    stopOnFailure();
  }
}
