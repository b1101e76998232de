// The highest point the passes cut, worked out from the items before anything is written, must
// be where the written lines take the machine: the text of both passes, followed as a controller
// follows it, G52 offsets and relative centres included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "generator/GenerateProfile.h"
#include "generator/PassCheck.h"
#include "generator/ToolTravel.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// The highest point a feed move, an arc or a plunge of the written passes reaches on the
// machine: the forward pass from the start point on the clearance plane, then the reverse one.
double HighestWrittenCut(const TParsedProgram &Program, const TProfilePasses &Passes, double Clearance,
                         TDialect Dialect, bool WithReverse) {
  TToolState Tool{.X = Program[*Passes.StartItem].StartX, .Z = Clearance, .IncrementalCentres = Dialect == dlGrbl};
  TExtent Extent;
  FollowLines(Passes.Forward.Text(), 1.0, Tool, &Extent);
  if (WithReverse) FollowLines(Passes.Reverse.Text(), 1.0, Tool, &Extent);
  EXPECT_TRUE(Extent.Cuts);
  return Extent.MaxCutZ;
}

struct THighestCase {
  const char *Name;
  std::string Input; // the text, or a fixture's path under fixtures/
  TReading Reading;
  double OnePass;    // the highest cut of a forward pass alone; NAN: not pinned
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
      {"a rapid alone is no cut", "G0 X0 Y5\nG1 X5 Y4 F100\nG0 X6 Y20\nG0 X7 Y3\nG1 X10 Y2\n", rdExact, 5, 5},
      {"an offset lifts the cut", "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y20\nG1 X20 Y5\n", rdExact, 25, 28},
      {"an offset lowers the cut", "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y-10\nG1 X20 Y25\n", rdExact, 15, 15},
      {"an offset under an arc", "G0 X0 Y6\nG1 X10 Y5 F100\nG92 X3 Y4\nG1 X12 Y6\nG2 X22 Y6 I17 J6\n", rdExact, 15, 15},
      // The move before the arc writes no Z: the arc starts where the offset did not take the
      // tool, which each dialect's centre makes a different spiral of.
      {"an arc from where an offset left the tool", "G0 X0 Y6\nG1 X10 Y5 F100\nG92 X3 Y4\nG1 X12 Y5\nG2 X22 Y5 I17 J5\n",
       rdExact, NAN, NAN},
      {"a move in machine coordinates", "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y20\nG1 X20 Y6 G53\n", rdExact, 8, NAN},
      {"inch, modal, R arcs", "cam/r-arcs-modal.nc", rdCam, NAN, NAN},
      {"inch, relative centres", "cam/inch-relative-ij.nc", rdCam, NAN, NAN},
      {"semicolon comments", "cam/grbl-semicolon-comments.nc", rdCam, NAN, NAN},
      {"every dialect line", "golden/every-dialect-line.nc", rdExact, NAN, NAN},
      {"arcs both ways", "interpreter/arcs-both-ways.nc", rdExact, NAN, NAN},
      {"incremental", "interpreter/incremental.nc", rdExact, NAN, NAN},
      {"offsets in Y", "interpreter/offsets-in-y.nc", rdExact, NAN, NAN},
      {"offsets in X and Y", "interpreter/offsets-in-x-and-y.nc", rdExact, NAN, NAN},
      {"offsets and G53", "interpreter/spindle-coolant-dwell-offsets.nc", rdExact, NAN, NAN},
  };
  for (const THighestCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const bool IsText = Case.Input.find('\n') != std::string::npos;
    const TParsedProgram Program =
        ReadText(IsText ? Case.Input : ReadFile(std::string(TORNALINE_FIXTURES) + "/" + Case.Input), Case.Reading);
    for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
      SCOPED_TRACE(Dialect == dlGrbl ? "grbl" : "linuxcnc");
      const TProfilePasses Passes = FormatPasses(Program, 10, 5, 50, Dialect);
      ASSERT_TRUE(Passes.StartItem.has_value());
      for (const bool Reverse : {false, true}) {
        const TPassCheck Check = CheckPasses(Program, Passes, Reverse ? 10 : 5, 5, 50, Dialect);
        ASSERT_TRUE(Check.Passes);
        // The sums of four-decimal texts stay within a ten-thousandth of the texts of sums.
        EXPECT_NEAR(Check.HighestCutZ, HighestWrittenCut(Program, Passes, 50, Dialect, Reverse), 1.0001e-4);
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
