// The nine-pin program: reads the four round files and prints five reports one after the other,
// then waits for Enter.

#include "ninepins/run.h"

#include "console/console.h"
#include "run/run.h"
#include "ninepins/eliminations.h"
#include "ninepins/first_round_faults.h"
#include "ninepins/nine_knockdowns.h"
#include "ninepins/pin_totals.h"
#include "ninepins/round_files.h"
#include "ninepins/score_table.h"
#include "ninepins/source_units.h"

void runNinepins() {
  startProgram(sourceUnits);
  clearScreen();
  stopOnFailure();
  readFirstRound();
  // Round 1 is reported on before the later rounds are read, so a fault in those files leaves
  // this report on the screen.
  reportFirstRoundFaults();
  readLaterRounds();
  reportPinTotals(pinTotals);
  reportBestResult(pinTotals);
  reportEliminations();
  reportNineKnockdowns();
  waitForEnter();
  stopOnFailure();
  endProgram(0);
}
