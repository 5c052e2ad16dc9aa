// UTF-8 names on the screen: shown as their characters, while the program's own texts on the
// same lines stay code page 852. The tests' terminal gives each cell back as the code page 852
// byte of the glyph it shows, so a name typed in UTF-8 reads as its code page 852 spelling.

#include <gtest/gtest.h>

#include "testsupport/step_test.h"
#include "testsupport/triathlon_tables.h"
#include "triathlon/podium.h"
#include "triathlon/speeds.h"

namespace {

using Utf8Names = StepTest;

TEST_F(Utf8Names, ThePodiumAndSpeedsKeepTheirOwnTextsInCodePage852) {
  const CompetitorTable table = tableOf({competitor("Kov\xC3\xA1"
                                                    "cs \xC3\x96"
                                                    "d\xC3\xB6n",
                                                    1380, 4100, 2500),
                                         competitor("Nagy \xC3\x81gnes", 1500, 3900, 2700),
                                         competitor("Sz\xC5\xB1"
                                                    "cs \xC3\x89va",
                                                    1620, 3800, 2900)});
  writePodium(table);
  Real swimSpeed = 0, bikeSpeed = 0, runSpeed = 0;
  computeWinnerSpeeds(swimSpeed, bikeSpeed, runSpeed, table[1]);
  writeWinnerSpeeds(table[1], swimSpeed, bikeSpeed, runSpeed);
  EXPECT_EQ(screenText(),
            "1. helyezett: Kov\xA0"
            "cs \x99"
            "d\x94n\n"
            "2. helyezett: Nagy \xB5gnes\n"
            "3. helyezett: Sz\xFB"
            "cs \x90va\n"
            "az 1. helyezett Kov\xA0"
            "cs \x99"
            "d\x94n \xA0tlagsebess\x82gei.\n"
            "Usz\xA0s: 3.91 km\\h\nKer\x82kp\xA0r: 35.12 km\\h\nFut\xA0s: 14.40 km\\h\n");
  EXPECT_TRUE(fake_host::screen().unknown().empty()) << fake_host::screen().unknown();
}

}  // namespace
