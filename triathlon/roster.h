#pragma once

// Reading the competitors from "triatlon.be": four lines a record (name, then the swimming,
// cycling and running times in seconds), up to the end of the file.

#include <cstdint>

#include "triathlon/competitor.h"

// Reads every record of "triatlon.be" into positions 1 to `count` of `table`, in file order.
// A missing file, a malformed or out-of-range time, or an eleventh record stops the run.
void readCompetitors(std::uint8_t& count, CompetitorTable& table);
