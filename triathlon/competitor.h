#pragma once

// One race's competitors: a fixed table of records, filled from "triatlon.be", then totalled,
// ranked and only read.

#include <array>
#include <cassert>
#include <cstdint>

#include "base/text.h"

inline constexpr std::uint8_t MaxCompetitors = 10;

struct Competitor {
  Text name;                      // the name line exactly as read, blanks included
  std::uint16_t swimSeconds = 0;  // swimming time
  std::uint16_t bikeSeconds = 0;  // cycling time
  std::uint16_t runSeconds = 0;   // running time
  std::int32_t totalSeconds = 0;  // true sum of the three times, set by `computeTotals`
};

// Positions 1 to MaxCompetitors, as the ranking counts them; a position above the count read
// keeps its all-zero record.
class CompetitorTable {
 public:
  // The record at `position`, 1 to MaxCompetitors; a debug build stops on any other.
  Competitor& operator[](std::uint8_t position) { return records_[index(position)]; }
  const Competitor& operator[](std::uint8_t position) const { return records_[index(position)]; }

 private:
  static std::size_t index(std::uint8_t position) {
    assert(position >= 1 && position <= MaxCompetitors);
    return position - 1u;
  }

  std::array<Competitor, MaxCompetitors> records_{};
};
