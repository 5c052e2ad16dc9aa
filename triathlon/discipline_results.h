#pragma once

// The per-discipline file "reszer.ki": the slowest competitor of each discipline.

#include <cstdint>

#include "triathlon/competitor.h"

enum class Discipline : std::uint8_t { Swimming = 1, Cycling = 2, Running = 3 };

// The position, 1 to `count`, of the largest time in the discipline; the earliest position
// among equal times, and 1 when `count` is below 2.
std::uint8_t slowestInDiscipline(std::uint8_t count, const CompetitorTable& table,
                                 Discipline discipline);
// Creates "reszer.ki" with three lines: the names of the slowest in swimming, cycling and
// running.
void writeDisciplineResults(std::uint8_t count, const CompetitorTable& table);
