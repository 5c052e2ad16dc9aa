#pragma once

// The pins each player knocked down over the four rounds, and the player with the most.

#include "ninepins/score_table.h"

// Adds up each player's results below 10 into `totals` (all five before anything is written),
// then prints the heading and one line per player: name, two blanks, total.
void reportPinTotals(PinTotals& totals);
// Prints the heading and the player with the highest total; a tie goes to the earlier player.
void reportBestResult(PinTotals totals);
