// UTF-8 names in every report, read by the round readers from a first round file typed in
// UTF-8: the names are shown as their characters, and the program's own texts, written around
// them on the same lines, stay code page 852. The tests' terminal gives each cell back as the
// code page 852 byte of the glyph it shows.

#include <gtest/gtest.h>

#include "ninepins/eliminations.h"
#include "ninepins/first_round_faults.h"
#include "ninepins/nine_knockdowns.h"
#include "ninepins/pin_totals.h"
#include "testsupport/ninepins_game.h"

namespace {

using namespace ninepins_game;

TEST(Utf8Names, EveryReportKeepsItsOwnTextsInCodePage852) {
  startScreen();
  loadGame({"\xC3\x81gnes", "B\xC3\xA9la", "Cec\xC3\xADlia", "D\xC3\xA1niel", "\xC3\x89va"},
           sampleResults);
  reportFirstRoundFaults();
  reportPinTotals(pinTotals);
  reportBestResult(pinTotals);
  reportEliminations();
  reportNineKnockdowns();
  expectScreenLines({
      "Az els\x8b k\x94rben hibapontot kapott j\xa0t\x82kosok:",
      "B\x82la, \x90va,",
      "Led\x94nt\x94tt b\240buk sz\xa0ma a 4 k\x94r ut\xa0n:",
      "\xB5gnes  18",
      "B\x82la  27",
      "Cec\xA1lia  23",
      "D\240niel  9",
      "\x90va  27",
      "Legjobb eredm\x82ny:",
      "B\x82la  27",
      "Kiesett versenyz\x94k:",
      "\xB5gnes kiesett a 3. k\x94rben",
      "Cec\xA1lia kiesett a 4. k\x94rben",
      "Kilenc b\240bus d\x94nt\x82sek:",
      "",
      "B\x82la  3. k\x94r",
      "Cec\xA1lia  1. k\x94r,  2. k\x94r",
      "",
      "\x90va  1. k\x94r,  4. k\x94r",
  });
}

}  // namespace
