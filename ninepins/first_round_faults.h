#pragma once

// Lists on the screen the players who got a fault point in round 1: a result lower than the one
// of the player before (player 1 is compared with 0). Two lines: the heading, then each listed
// name followed by ", ". A 10 is compared as the number 10 here.
void reportFirstRoundFaults();
