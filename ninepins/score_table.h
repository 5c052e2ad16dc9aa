#pragma once

// The game's data: five players over four rounds, filled once by the round readers and read by
// every report. All of it is zero at start.

#include <array>
#include <cstdint>

#include "base/text.h"

inline constexpr int PlayerCount = 5;
inline constexpr int RoundCount = 4;

// Player k's name at index k (1 to PlayerCount); index 0 is unused.
using PlayerNames = std::array<Text, PlayerCount + 1>;
// Row r (1 to RoundCount), column k (1 to PlayerCount): player k's result in round r. Column 0
// holds the result just before player 1 in the result sequence: 0 in round 1, player 5's
// result of the previous round after that. Row 0 is unused.
using RoundResults = std::array<std::array<std::uint8_t, PlayerCount + 1>, RoundCount + 1>;
// Player k's pins over the four rounds at index k; index 0 is unused.
using PinTotals = std::array<std::uint8_t, PlayerCount + 1>;

// The names from the first round file.
inline PlayerNames playerNames;
// Every round's results, with the predecessor column.
inline RoundResults roundResults;
// Filled by the pin-total report, read by the best-result report.
inline PinTotals pinTotals;
