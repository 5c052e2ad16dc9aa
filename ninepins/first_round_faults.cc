/*
 * Walks round 1 once, left to right, writing as it compares.
 */
#include "ninepins/first_round_faults.h"

#include "run/run.h"
#include "text/textfile.h"
#include "ninepins/score_table.h"

void reportFirstRoundFaults() {
  writeText(screen, "Az els\x8b k\x94rben hibapontot kapott j\xa0t\x82kosok:");
  endLine(screen);
  stopOnFailure();
  const auto& firstRound = roundResults[1];
  for (int player = 1; player <= PlayerCount; ++player) {
    // Column 0 holds 0 for round 1, so player 1 is never listed; equal results list nobody.
    if (firstRound[player - 1] > firstRound[player]) {
      writeText(screen, playerNames[player].view());
      writeText(screen, ", ");
      stopOnFailure();
    }
  }
  endLine(screen);
  stopOnFailure();
}
