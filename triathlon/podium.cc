/*
 * Prints the names at the first three positions of an already ranked table, checking for failure
 * after each line.
 */
#include "triathlon/podium.h"

#include <cstdint>

#include "run/run.h"
#include "text/textfile.h"

void writePodium(const CompetitorTable& table) {
  for (std::uint8_t place = 1; place <= 3; ++place) {
    writeInteger(screen, place);
    writeText(screen, ". helyezett: ");
    writeText(screen, table[place].name.view());
    endLine(screen);
    stopOnFailure();
  }
}
