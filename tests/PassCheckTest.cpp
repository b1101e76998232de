// The highest point the passes cut is where the written lines take the machine: the text of
// both passes, followed as a controller follows it, G52 offsets and relative centres included.
// Every fixture's conversion is checked against LinuxCNC's interpreter besides (no cut there
// reaches the clearance plane).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generator/GenerateProfile.h"
#include "generator/PassCheck.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

struct THighestCase {
  const char *Name;
  std::string Input;
  TReading Reading;
  double OnePass;    // the highest cut of a forward pass alone, worked out by hand; NAN: not pinned
  double TwoPasses;  // with the reverse pass after it
};

TEST(PassCheck, HighestCutIsWhereTheWrittenLinesCut) {
  const THighestCase Cases[] = {
      {"the plunge", "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", rdExact, 10, 10},
      {"an arc's top", "G0 X0 Y12\nG1 X35 Y14 F300\nG2 X45 Y14 I40 J10\n", rdExact, 16.4031, 16.4031},
      {"an arc that bulges down", "G0 X0 Y10\nG1 X5 Y10 F100\nG3 X15 Y10 I10 J10\nG1 X20 Y9\n", rdExact, 10, 10},
      {"a full circle", "G0 X0 Y10\nG1 X5 Y9 F100\nG2 X5 Y9 I5 J7\n", rdExact, 10, 10},
      // Start and end on one ray from the centre: a spiral of no sweep, not a height of no number.
      {"an arc of no sweep", "G0 X0 Y5\nG1 X0 Y6 F100\nG2 X0 Y8 I0 J4\n", rdExact, 8, 8},
      {"a feed move at the height of a rapid", "G0 X0 Y5\nG1 X5 Y4 F100\nG0 X6 Y20\nG1 X10\n", rdExact, 20, 20},
      // Up to the plane, across, and down at the feed in force: a feed move ending at Z 20.
      {"a rapid along X comes down at the feed", "G0 X0 Y5\nG1 X5 Y4 F100\nG0 X6 Y20\nG0 X7 Y3\nG1 X10 Y2\n",
       rdExact, 20, 20},
      // Backwards the rise comes down from the plane at the feed to Z 4: no higher than the plunge.
      {"a rapid that only rises is no cut", "G0 X0 Y5\nG1 X5 Y4 F100\nG0 Y20\nG1 X10 Y2\n", rdExact, 5, 20},

      // Backwards the move after the G52 goes back to where the tool stood before it: Z 8.
      {"an offset lifts the cut", "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y20\nG1 X20 Y5\n", rdExact, 25, 25},
      {"an offset lowers the cut", "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y-10\nG1 X20 Y25\n", rdExact, 15, 15},
      {"an offset under an arc", "G0 X0 Y6\nG1 X10 Y5 F100\nG92 X3 Y4\nG1 X12 Y6\nG2 X22 Y6 I17 J6\n", rdExact, 15, 15},
      // The move before the arc writes no Z: the arc starts where the offset did not take the
      // tool, which each dialect's centre makes a different spiral of.
      {"an arc from where an offset left the tool", "G0 X0 Y6\nG1 X10 Y5 F100\nG92 X3 Y4\nG1 X12 Y5\nG2 X22 Y5 I17 J5\n",
       rdExact, NAN, NAN},
      {"a move in machine coordinates", "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y20\nG1 X20 Y6 G53\n", rdExact, 8, NAN},
  };
  for (const THighestCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TParsedProgram Program = ReadText(Case.Input, Case.Reading);
    for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
      SCOPED_TRACE(Dialect == dlGrbl ? "grbl" : "linuxcnc");
      const TProfilePasses Passes = FormatPasses(Program, 10, 5, 50, Dialect);
      ASSERT_TRUE(Passes.StartItem.has_value());
      for (const bool Reverse : {false, true}) {
        const TPassCheck Check = CheckPasses(Program, Passes, Reverse ? 10 : 5, 5, 50, Dialect);
        ASSERT_TRUE(Check.Passes);
        const double Pinned = Reverse ? Case.TwoPasses : Case.OnePass;
        if (!std::isnan(Pinned)) {
          EXPECT_EQ(Check.HighestCutZ, Pinned);
        }
        EXPECT_EQ(Check.ClearsProfile, 50 > Check.HighestCutZ);
      }
    }
  }
}

} // namespace
