#pragma once

// Prints, for each player, the rounds in which he knocked down all nine pins (a result of 9):
// the heading, then one line per player, empty for a player without a nine.
void reportNineKnockdowns();
