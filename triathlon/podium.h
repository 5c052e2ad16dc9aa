#pragma once

// The podium on the screen: places 1 to 3 of the ranked table.

#include "triathlon/competitor.h"

// One screen line per place, always three; a place no competitor fills shows an empty name.
void writePodium(const CompetitorTable& table);
