#pragma once

// Prints who was eliminated in which round. Over the whole result sequence (players 1 to 5 of
// round 1, then of round 2, ...) a result lower than the one before it is a fault point, after
// each 10 has taken over the stored result before it; a player's second fault point prints his
// line, in the order the second points happen.
void reportEliminations();
