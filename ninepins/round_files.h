#pragma once

// The round files "eredm1.txt" to "eredm4.txt": for each player in order, a name line and a
// result line. A result outside 0 to 255 stops the run with 201.

// Reads "eredm1.txt" into `playerNames` and round 1 of `roundResults`.
void readFirstRound();
// Reads "eredm2.txt" to "eredm4.txt" into rounds 2 to 4; their names are read and dropped.
// Round 1 must be read first.
void readLaterRounds();
