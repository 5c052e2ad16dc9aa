/*
 * Finds the largest swimming, cycling and running time in turn and writes each holder's name on a
 * line of its own. Failures are checked after opening, after each line and after closing.
 */
#include "triathlon/discipline_results.h"

#include "run/run.h"
#include "text/textfile.h"

namespace {

std::uint16_t splitSeconds(const Competitor& competitor, Discipline discipline) {
  switch (discipline) {
    case Discipline::Swimming:
      return competitor.swimSeconds;
    case Discipline::Cycling:
      return competitor.bikeSeconds;
    case Discipline::Running:
      return competitor.runSeconds;
  }
  return 0;
}

}  // namespace

std::uint8_t slowestInDiscipline(std::uint8_t count, const CompetitorTable& table,
                                 Discipline discipline) {
  // Position 1 stands when the count is 0 or 1, so the index is in range even for a table without
  // competitors.
  std::uint8_t chosen = 1;
  // Times 1380, 1620, 1620 choose position 2: the strict comparison passes over an equal later
  // time.
  for (std::uint8_t position = 2; position <= count; ++position)
    if (splitSeconds(table[chosen], discipline) < splitSeconds(table[position], discipline))
      chosen = position;
  return chosen;
}

void writeDisciplineResults(std::uint8_t count, const CompetitorTable& table) {
  TextFile file;
  openForWriting(file, "reszer.ki");
  stopOnFailure();
  for (Discipline discipline : {Discipline::Swimming, Discipline::Cycling, Discipline::Running}) {
    writeText(file, table[slowestInDiscipline(count, table, discipline)].name.view());
    endLine(file);
    stopOnFailure();
  }
  closeFile(file);
  stopOnFailure();
}
