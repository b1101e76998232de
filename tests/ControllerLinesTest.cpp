// What no controller the output is written for would take, and how the output does without it:
// the scaling of G51 carried by the coordinates, and the arcs the controllers refuse for radii
// that differ. The command line's warnings and exit status are CliWarningTest's; the whole
// outputs through LinuxCNC's interpreter are the Interpreter.every-output checks'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/Dialect.h"
#include "generator/ForwardPass.h"
#include "generator/JobSummary.h"
#include "generator/ReversePass.h"
#include "base/OutputLines.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

using TLines = std::vector<std::string>;

// The motion lines of a pass, the rest left out.
TLines MotionLines(const std::string &Text) {
  TLines Lines;
  for (const std::string &Line : CrLfLines(Text))
    if (Line.rfind("G0", 0) == 0 || Line.rfind("G1", 0) == 0 || Line.rfind("G2", 0) == 0 || Line.rfind("G3", 0) == 0)
      Lines.push_back(Line);
  return Lines;
}

struct TScalingCase {
  const char *Name;
  std::string Fragment;
  TLines Forward; // LinuxCNC, motion lines only; grbl writes the same coordinates
  TLines Reverse;
};

// Mach scales each axis word by its factor about the origin; LinuxCNC has no G51, grbl neither:
// every output writes the scaled coordinates itself. The values are worked out by hand.
TEST(Scaling, TheCoordinatesCarryTheFactorsInForce) {
  const TScalingCase Cases[] = {
      {"no scaling: the items as read", "G0 X0 Y10\nG1 X10 Y5 F100\n", {"G1 X10.0000 Z5.0000"}, {"G1 X0.0000 Z10.0000"}},
      {"each axis its own factor", "G0 X0 Y10\nG51 X2 Y3\nG1 X10 Y5 F100\n",
       {"G1 X20.0000 Z15.0000"}, {"G1 X0.0000 Z10.0000"}},
      // The first move after G51 starts where the tool stands, unscaled; after G50 a move that
      // keeps the fragment's Y keeps the tool's Z, where the scaled move left it.
      {"scaling set between two moves", "G0 X0 Y10\nG1 X10 Y5 F100\nG51 X2 Y2\nG1 X20 Y6\nG50\nG1 X45 Y6\n",
       {"G1 X10.0000 Z5.0000", "G1 X40.0000 Z12.0000", "G1 X45.0000"},
       {"G1 X40.0000", "G1 X10.0000 Z5.0000", "G1 X0.0000 Z10.0000"}},
      // A uniform scale keeps an arc an arc: its centre scales with its ends.
      {"an arc under a uniform scale", "G0 X0 Y4\nG51 X2 Y2\nG1 X5 Y5 F100\nG2 X15 Y5 I10 J5\n",
       {"G1 X10.0000 Z10.0000", "G3 X30.0000 Z10.0000 I20.0000 K10.0000"},
       {"G2 X10.0000 Z10.0000 I20.0000 K10.0000", "G1 X0.0000 Z4.0000"}},
      // An axis the move does not move stays where the tool is, whatever the factor became.
      {"a move along one axis", "G0 X0 Y10\nG1 X10 Y5 F100\nG51 X3\nG1 Y6\n",
       {"G1 X10.0000 Z5.0000", "G1 Z6.0000"}, {"G1 Z5.0000", "G1 X0.0000 Z10.0000"}},
      // A G53 move is in the machine's frame, which no scale of the program's reaches.
      {"a G1 with G53 is not scaled", "G0 X0 Y10\nG51 X2 Y2\nG1 X10 Y5 G53 F100\n",
       {"G1 X10.0000 Z5.0000 G53"}, {"G1 X0.0000 Z10.0000 G53"}},
  };
  for (const TScalingCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TParsedProgram Program = ReadText(Case.Fragment);
    for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
      TOutputLines Forward, Reverse;
      double ForwardEndZ = 0.0;
      WriteForwardPass(Program, 100.0, Forward, ForwardEndZ, Dialect);
      WriteReversePass(Program, 100.0, Reverse, Dialect);
      TLines ForwardMotions = MotionLines(std::string(Forward.Text()));
      TLines ReverseMotions = MotionLines(std::string(Reverse.Text()));
      // The feed words aside: the passes write them where the feed changes.
      for (TLines *Lines : {&ForwardMotions, &ReverseMotions})
        for (std::string &Line : *Lines) {
          const std::size_t Feed = Line.find(" F");
          if (Feed != std::string::npos) Line.erase(Feed, Line.find(' ', Feed + 1) - Feed);
        }
      if (Dialect == dlLinuxCnc) {
        EXPECT_EQ(ForwardMotions, Case.Forward);
        EXPECT_EQ(ReverseMotions, Case.Reverse);
      } else {
        // grbl writes the same ends; its centres are relative, so only the lines compare.
        ASSERT_EQ(ForwardMotions.size(), Case.Forward.size());
        for (std::size_t I = 0; I < ForwardMotions.size(); ++I)
          EXPECT_EQ(ForwardMotions[I].substr(0, ForwardMotions[I].find(" I")),
                    Case.Forward[I].substr(0, Case.Forward[I].find(" I")));
      }
    }
  }
}

struct TArcCase {
  const char *Name;
  TDialect Dialect;
  double StartRadius, EndRadius;
  bool Takes;
};

// LinuxCNC's limits as its interpreter (rs274) measures them on the output's four-decimal
// numbers: 0.0283 mm, or 0.1 % of the larger radius up to 2.8284 mm; below 0.00127 mm an arc has
// no radius. grbl 1.1's: 0.005 mm, or 0.1 % of the start's radius up to 0.5 mm.
// Interpreter.arc-tolerance sweeps these same edges through rs274.
TEST(ControllerArcs, EachControllerTakesRadiiThatDifferWithinItsTolerance) {
  const TArcCase Cases[] = {
      {"LinuxCNC: equal radii", dlLinuxCnc, 10, 10, true},
      {"LinuxCNC: 0.0282 apart on a small arc", dlLinuxCnc, 1, 1.0282, true},
      {"LinuxCNC: 0.0283 apart on a small arc", dlLinuxCnc, 1, 1.0283, false},
      {"LinuxCNC: 0.1 % of the larger radius", dlLinuxCnc, 100, 100.1001, true},
      {"LinuxCNC: just over 0.1 %", dlLinuxCnc, 100, 100.1003, false},
      {"LinuxCNC: the same, the end nearer", dlLinuxCnc, 100.1003, 100, false},
      {"LinuxCNC: 2.8284 apart on a large arc", dlLinuxCnc, 10000, 10002.8284, true},
      {"LinuxCNC: 2.8285 apart on a large arc", dlLinuxCnc, 10000, 10002.8285, false},
      {"LinuxCNC: a radius of 0.0013", dlLinuxCnc, 0.0013, 0.0013, true},
      {"LinuxCNC: a radius of 0.0012", dlLinuxCnc, 0.0012, 0.0012, false},
      {"grbl: 0.005 apart", dlGrbl, 1, 1.005, true},
      {"grbl: 0.006 apart on a small arc", dlGrbl, 1, 1.006, false},
      {"grbl: 0.1 % of the start's radius", dlGrbl, 100, 100.1, true},
      {"grbl: over 0.1 % of the start's radius", dlGrbl, 100, 100.1002, false},
      {"grbl: 0.5 apart on a large arc", dlGrbl, 1000, 1000.5, true},
      {"grbl: 0.5001 apart on a large arc", dlGrbl, 1000, 1000.5001, false},
      {"grbl 1.1 on the Y port: the same", dlGrblY, 1, 1.006, false},
      {"grbl: no radius", dlGrbl, 0, 0, false},
  };
  for (const TArcCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ControllerTakesArc(Case.Dialect, Case.StartRadius, Case.EndRadius), Case.Takes);
  }
}

struct TFindingCase {
  const char *Name;
  std::string Fragment;
  TReading Reading;
  TDialect Dialect;
  TFindingKind Kind; // fkNoMovement: no finding
  std::size_t Count;
  std::size_t FirstLine;
};

// One finding counts the arcs the controller refuses, at the first of them, and says whether
// their centre words fit when read the other way.
TEST(ControllerArcs, OneFindingCountsTheRefusedArcsAndTheReadingTheyFit) {
  // Relative centres (a CAM program's) and absolute ones (the exact reading's) of the same arcs.
  const std::string Relative = "G0 X0 Y10\nG1 X10 Y5 F100\nG2 X20 Y5 I5 J0\nG3 X30 Y5 I5 J0\n";
  const std::string Absolute = "G0 X0 Y10\nG1 X10 Y5 F100\nG2 X20 Y5 I15 J5\nG3 X30 Y5 I25 J5\n";
  const TFindingCase Cases[] = {
      {"absolute centres read as absolute", Absolute, rdExact, dlLinuxCnc, fkNoMovement, 0, 0},
      {"relative centres read as relative", Relative, rdCam, dlGrbl, fkNoMovement, 0, 0},
      {"relative centres read as absolute", Relative, rdExact, dlLinuxCnc, fkArcCentresRelative, 2, 3},
      {"the same for grbl", Relative, rdExact, dlGrblY, fkArcCentresRelative, 2, 3},
      {"absolute centres read as relative", Absolute, rdCam, dlLinuxCnc, fkArcCentresAbsolute, 2, 3},
      // 0.01 mm apart on a radius of 5: within LinuxCNC's tolerance, beyond grbl's.
      {"a centre a little off, LinuxCNC", "G0 X0 Y10\nG1 X10 Y5 F100\nG2 X20.01 Y5 I15 J5\n", rdExact,
       dlLinuxCnc, fkNoMovement, 0, 0},
      {"a centre a little off, grbl", "G0 X0 Y10\nG1 X10 Y5 F100\nG2 X20.01 Y5 I15 J5\n", rdExact, dlGrbl,
       fkArcRadii, 1, 3},
      // Read either way the centre fits neither.
      {"a centre that fits no reading", "G0 X0 Y10\nG1 X10 Y5 F100\nG1 X12 Y5\nG2 X20 Y5 I40 J5\n", rdExact,
       dlLinuxCnc, fkArcRadii, 1, 4},
  };
  for (const TFindingCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TParsedProgram Program = ReadText(Case.Fragment, Case.Reading);
    const TJobSettings Settings{20, 10, 30, "F100", "M2", Case.Dialect};
    const TJobSummary Summary = SummariseJob(Program, Settings);
    const auto Finding = ArcRadiiFinding(Summary.Check, Case.Dialect);
    ASSERT_EQ(Finding.has_value(), Case.Kind != fkNoMovement);
    if (!Finding) continue;
    EXPECT_EQ(Finding->Kind, Case.Kind);
    EXPECT_EQ(Finding->Count, Case.Count);
    EXPECT_EQ(Finding->Line, Case.FirstLine);
    EXPECT_EQ(ControllerFindings(Program, Settings, Summary.Check).size(), 1u); // the header has a feed
  }
}

} // namespace
