#include "triathlon/ranking.h"

#include <utility>

void computeTotals(std::uint8_t count, CompetitorTable& table) {
  for (std::uint8_t position = 1; position <= count; ++position) {
    Competitor& competitor = table[position];
    competitor.totalSeconds =
        std::int32_t{competitor.swimSeconds} + competitor.bikeSeconds + competitor.runSeconds;
  }
}

void sortByTotal(std::uint8_t count, CompetitorTable& table) {
  if (count < 2) return;
  // Each position in turn takes the smallest total behind it by exchange. Equal totals are never
  // exchanged with each other, but one can be carried behind its equal by an exchange; the
  // order of ties is the one this exact sequence gives.
  for (std::uint8_t first = 1; first < count; ++first)
    for (std::uint8_t second = first + 1; second <= count; ++second)
      if (table[first].totalSeconds > table[second].totalSeconds)
        std::swap(table[first], table[second]);
}
