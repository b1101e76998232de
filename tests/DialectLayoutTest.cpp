// The layout of a grbl program: its set-up lines, and a clearance plane that no offset moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/GenerateProfile.h"
#include "reader/GCodeDefinition.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "support/TestSupport.h"

using namespace tornaline;
using tornaline::test::CrLfLines;

namespace {

using TLines = std::vector<std::string>;

TLines Generate(const TParsedProgram &Program, double TotalAngle, TDialect Dialect) {
  TOutputLines Output;
  TProblemList Problems;
  GenerateProfile(Program, Problems, Output, TotalAngle, 5, 20, "F100", "M30", Dialect);
  return CrLfLines(Output.Text());
}

// G0 X0 Y10, G1 X20 Y5 F250, G2 X30 Y5 I25 J5 as the reader stores them.
const TParsedProgram LineAndArc = {
    {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 0, .EndY = 10, .Feed = 2300, .Text = "G", .Number = 0},
    {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 250, .Text = "G", .Number = 1},
    {.StartX = 20, .StartY = 5, .PriorFeed = 250, .EndX = 30, .EndY = 5, .Feed = 250, .CentreX = 25, .CentreY = 5, .Text = "G", .Number = 2},
};

TEST(GrblLayout, SetUpSaysRelativeCentresAndThePassesFollowIt) {
  EXPECT_EQ(Generate(LineAndArc, 10, dlGrbl), (TLines{
      "(Header)",
      "F100",
      "(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Abs. Trans., Inc. Arc Crs)",
      "G18 G21 G40 G49 G90 G91.1",
      "(Go to clearance plane)",
      "G0 Z20.0000",
      "(Go to start point)",
      "G0 X0.0000 Y0",
      "(Forwards Pass at angle 0.0000 )",
      "G0 A0.0000",
      "G1 Z10.0000",
      "G1 F250.0000 X20.0000 Z5.0000",
      "G3 X30.0000 Z5.0000 I5.0000 K0.0000",
      "(Go to clearance plane)",
      "G0 Z20.0000",
      "(Reverse Pass at angle 5.0000 )",
      "G0 A5.0000",
      "G1 Z5.0000",
      "G2 X20.0000 Z5.0000 I-5.0000 K0.0000",
      "G1 F250.0000 X0.0000 Z10.0000",
      "F100.0000",
      "(Go to clearance plane)",
      "G0 Z20.0000",
      "(Footer)",
      "M30"}));
}

TEST(GrblLayout, WithoutAMotionOnlyTheSetUpChanges) {
  const TLines LinuxCnc = Generate({}, 10, dlLinuxCnc);
  TLines Grbl = Generate({}, 10, dlGrbl);
  ASSERT_EQ(Grbl.size(), LinuxCnc.size());
  EXPECT_EQ(Grbl[3], "G18 G21 G40 G49 G90 G91.1");
  Grbl[2] = LinuxCnc[2];
  Grbl[3] = LinuxCnc[3];
  EXPECT_EQ(Grbl, LinuxCnc);
}

// LinuxCNC keeps the offset a forward pass leaves in force and rises to the clearance plane in
// its frame; grbl is given no offset, so its clearance line is the plane itself.
TEST(GrblLayout, ForwardPassRisesToThePlaneItselfWhateverOffsetTheFragmentSets) {
  TParsedProgram Program = LineAndArc;
  Program.push_back({.StartX = 0, .StartY = 0, .EndX = 0, .EndY = 40, .Text = "G", .Number = 92});
  TLines Clearances;
  const TLines Lines = Generate(Program, 12, dlGrbl);
  for (std::size_t I = 0; I + 1 < Lines.size(); ++I)
    if (Lines[I] == "(Go to clearance plane)") Clearances.push_back(Lines[I + 1]);
  EXPECT_EQ(Clearances, (TLines{"G0 Z20.0000", "G0 Z20.0000", "G0 Z20.0000", "G0 Z20.0000"}));
  for (const std::string &Line : Lines) EXPECT_EQ(Line.find("G52"), std::string::npos) << Line;
}

} // namespace
