// The triathlon results run: read the competitors, rank them by total time, show the podium and
// the winner's speeds, write the two result files, wait for Enter.

#include "triathlon/run.h"

#include "console/console.h"
#include "run/run.h"
#include "text/textfile.h"
#include "triathlon/discipline_results.h"
#include "triathlon/podium.h"
#include "triathlon/ranking.h"
#include "triathlon/roster.h"
#include "triathlon/source_units.h"
#include "triathlon/speeds.h"
#include "triathlon/total_times.h"

void runTriathlon() {
  startProgram(sourceUnits);
  clearScreen();
  stopOnFailure();

  readCompetitors(competitorCount, competitors);
  computeTotals(competitorCount, competitors);
  sortByTotal(competitorCount, competitors);
  writePodium(competitors);

  computeWinnerSpeeds(swimSpeed, bikeSpeed, runSpeed, competitors[1]);
  writeWinnerSpeeds(competitors[1], swimSpeed, bikeSpeed, runSpeed);

  writeTotalTimes(competitorCount, competitors);
  writeText(screen, "A triatlon.ki fileba az idoeredmenyek kiirasa befejezodott.");
  endLine(screen);
  stopOnFailure();

  writeDisciplineResults(competitorCount, competitors);
  writeText(screen, "A reszer.ki fileba a reszeredmenyek kiirasa befejezodott.");
  endLine(screen);
  stopOnFailure();

  waitForEnter();
  stopOnFailure();
  endProgram(0);
}
