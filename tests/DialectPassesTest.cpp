// The pass lines of the grbl dialect: arc centres relative to where each arc starts, and no
// line for the items grbl controllers refuse; everything else as the LinuxCNC lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "generator/ForwardPass.h"
#include "generator/ReversePass.h"
#include "reader/GCodeDefinition.h"
#include "base/OutputLines.h"
#include "support/TestSupport.h"

using namespace tornaline;
using tornaline::test::CrLfLines;

namespace {

using TLines = std::vector<std::string>;

// The clearance plane of these passes: above every cut they make.
constexpr double Clearance = 50.0;

TLines ForwardLines(const TParsedProgram &Program, TDialect Dialect) {
  TOutputLines Lines;
  double ForwardEndZ = 0.0;
  WriteForwardPass(Program, Clearance, Lines, ForwardEndZ, Dialect);
  return CrLfLines(Lines.Text());
}

TLines ReverseLines(const TParsedProgram &Program, TDialect Dialect) {
  TOutputLines Lines;
  WriteReversePass(Program, Clearance, Lines, Dialect);
  return CrLfLines(Lines.Text());
}

struct TArcCase {
  const char *Name;
  TGCodeDefinition Item;
  TLines Forward; // grbl: I and K from the item's start; backwards from its end
  TLines Reverse;
};

TEST(GrblPasses, ArcCentresAreRelativeToWhereTheArcStarts) {
  const TArcCase Cases[] = {
      {"half circle over the top", {.StartX = 10, .StartY = 0, .PriorFeed = 100, .EndX = 20, .EndY = 0, .Feed = 100, .CentreX = 15, .CentreY = 0, .Text = "G", .Number = 2},
       {"G3 X20.0000 Z0.0000 I5.0000 K0.0000"}, {"G2 X10.0000 Z0.0000 I-5.0000 K0.0000"}},
      {"quarter: each direction has its own offsets", {.StartX = 5, .StartY = 7, .PriorFeed = 100, .EndX = 9, .EndY = 2, .Feed = 100, .CentreX = 7, .CentreY = 4.5, .Text = "G", .Number = 3},
       {"G2 X9.0000 Z2.0000 I2.0000 K-2.5000"}, {"G3 X5.0000 Z7.0000 I-2.0000 K2.5000"}},
      {"full circle with a feed, its G53 left out", {.StartX = 5, .StartY = 5, .PriorFeed = 100, .EndX = 5, .EndY = 5, .Feed = 60, .CentreX = 5, .CentreY = 0, .Text = "G", .Number = 3, .MachineCoords = true},
       {"G2 F60.0000 X5.0000 Z5.0000 I0.0000 K-5.0000"}, {"G3 F60.0000 X5.0000 Z5.0000 I0.0000 K-5.0000", "F100.0000"}},
      {"centre on the start: no -0.0000", {.StartX = -3, .StartY = 2, .EndX = -3, .EndY = 2, .CentreX = -3, .CentreY = 2, .Text = "G", .Number = 2},
       {"G3 X-3.0000 Z2.0000 I0.0000 K0.0000"}, {"G2 X-3.0000 Z2.0000 I0.0000 K0.0000"}},
      // The difference of the written numbers, not the written difference: the controller adds
      // I to the X it was sent, and must land on the centre the LinuxCNC line names (1.0000).
      {"rounding follows the written numbers", {.StartX = 0.99996, .StartY = 2.00004, .EndX = 3, .EndY = 2, .CentreX = 1.00004, .CentreY = 1.99996, .Text = "G", .Number = 2},
       {"G3 X3.0000 Z2.0000 I0.0000 K0.0000"}, {"G2 X1.0000 Z2.0000 I-2.0000 K0.0000"}},
      {"inch values, converted when read", {.StartX = 25.4, .StartY = 9.525, .EndX = 38.1, .EndY = 9.525, .CentreX = 31.75, .CentreY = 9.525, .Text = "G", .Number = 2},
       {"G3 X38.1000 Z9.5250 I6.3500 K0.0000"}, {"G2 X25.4000 Z9.5250 I-6.3500 K0.0000"}},
  };
  for (const TArcCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ForwardLines({Case.Item}, dlGrbl), Case.Forward);
    EXPECT_EQ(ReverseLines({Case.Item}, dlGrbl), Case.Reverse);
  }
}

struct TItemCase {
  const char *Name;
  TGCodeDefinition Item;
  bool LinuxCnc, Grbl, GrblY; // written for each controller, in both directions
};

// Every item a pass writes a line for somewhere, in both directions: a controller gets that line
// or none, and the grbl family the LinuxCNC line where LinuxCNC is given one.
TEST(GrblPasses, ItemsAControllerRefusesWriteNoLineTheOthersTheirUsualOne) {
  const TItemCase Cases[] = {
      {"G61", {.StartX = 1, .EndX = 0, .Text = "G", .Number = 61}, true, false, false},
      {"G64", {.StartX = 0, .EndX = 1, .Text = "G", .Number = 64}, true, false, false},
      {"G64.5", {.StartX = 1, .EndX = 1, .Text = "G", .Number = 64.5}, true, false, false},
      {"G50", {.StartX = 2, .StartY = 3, .EndX = 1, .EndY = 1, .Text = "G", .Number = 50}, false, false, false},
      {"G51", {.StartX = 1, .StartY = 1, .EndX = 2, .EndY = 3, .Text = "G", .Number = 51}, false, false, false},
      {"G52", {.StartX = 0, .StartY = 0, .EndX = 10, .EndY = 0, .Text = "G", .Number = 52}, true, false, false},
      {"G92", {.StartX = 10, .StartY = 0, .EndX = 10, .EndY = 5, .Text = "G", .Number = 92}, true, false, false},
      {"G92.1", {.StartX = 10, .StartY = 5, .EndX = 0, .EndY = 0, .Text = "G", .Number = 92.1}, true, false, false},
      {"M48", {.Text = "M", .Number = 48}, true, false, false},
      {"M49", {.Text = "M", .Number = 49}, true, false, false},
      {"P alone", {.Text = "P", .Number = 2}, false, false, false},
      {"R alone", {.StartX = 0, .Text = "R", .Number = 5}, false, false, false},
      // Stock grbl 1.1 has no mist coolant in its default build (error 20): M7 after M7 both ways.
      {"M7", {.StartX = 0, .Text = "M", .Number = 7}, true, true, false},
      {"G0", {.StartX = 0, .StartY = 10, .EndX = 20, .EndY = 5, .Text = "G", .Number = 0}, true, true, true},
      {"G1 with feed and G53", {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 250, .Text = "G", .Number = 1, .MachineCoords = true}, true, true, true},
      {"dwell", {.StartX = 0.5, .Text = "G", .Number = 4}, true, true, true},
      {"M3", {.StartX = 2, .Text = "M", .Number = 3}, true, true, true},
      {"M8", {.StartX = 2, .Text = "M", .Number = 8}, true, true, true},
      {"S", {.StartX = 1000, .Text = "S", .Number = 12000}, true, true, true},
      {"T", {.StartX = 0, .Text = "T", .Number = 2}, true, true, true},
      {"F", {.PriorFeed = 100, .Feed = 250, .Text = "F"}, true, true, true},
      {"comment", {.Text = "(R5 P2 G64)", .IsComment = true}, true, true, true},
  };
  for (const TItemCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TLines LinuxCncForward = ForwardLines({Case.Item}, dlLinuxCnc);
    const TLines LinuxCncReverse = ReverseLines({Case.Item}, dlLinuxCnc);
    EXPECT_EQ(LinuxCncForward.empty(), !Case.LinuxCnc);
    EXPECT_EQ(LinuxCncReverse.empty(), !Case.LinuxCnc);
    const std::pair<TDialect, bool> Grbls[] = {{dlGrbl, Case.Grbl}, {dlGrblY, Case.GrblY}};
    for (const auto &[Dialect, Written] : Grbls) {
      EXPECT_EQ(ForwardLines({Case.Item}, Dialect), Written ? LinuxCncForward : TLines{}) << Dialect;
      EXPECT_EQ(ReverseLines({Case.Item}, Dialect), Written ? LinuxCncReverse : TLines{}) << Dialect;
    }
  }
}

// A reverse pass sets the coolant back to what it was: mist where mist was on, which stock grbl
// 1.1 is not given either, while the flood and off lines stay.
TEST(GrblPasses, MistCoolantSetBackIsLeftOutForStockGrbl) {
  const TParsedProgram Program = {
      {.StartX = 2, .Text = "M", .Number = 7},
      {.StartX = 0, .Text = "M", .Number = 8},
      {.StartX = 1, .Text = "M", .Number = 9},
  };
  EXPECT_EQ(ForwardLines(Program, dlGrbl), (TLines{"M7", "M8", "M9"}));
  EXPECT_EQ(ReverseLines(Program, dlGrbl), (TLines{"M8", "M7", "M9"}));
  EXPECT_EQ(ForwardLines(Program, dlGrblY), (TLines{"M8", "M9"}));
  EXPECT_EQ(ReverseLines(Program, dlGrblY), (TLines{"M8", "M9"}));
}

// Leaving a line out must not disturb the lines around it: the feed restored after a move, the
// end Z the reverse pass plunges to. The offset of the G92 left out is carried by the arc after it.
TEST(GrblPasses, LeftOutItemsLeaveTheRestOfThePassAsItWas) {
  const TParsedProgram Program = {
      {.StartX = 0, .StartY = 10, .EndX = 0, .EndY = 10, .Text = "G", .Number = 0},
      {.StartX = 1, .EndX = 0, .Text = "G", .Number = 61},
      {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 10, .EndY = 8, .Feed = 200, .Text = "G", .Number = 1},
      {.StartX = 0, .StartY = 0, .EndX = 0, .EndY = 40, .Text = "G", .Number = 92},
      {.Text = "M", .Number = 48},
      {.StartX = 10, .StartY = 8, .PriorFeed = 200, .EndX = 20, .EndY = 8, .Feed = 300, .CentreX = 15, .CentreY = 8, .Text = "G", .Number = 2},
      {.Text = "P", .Number = 2},
  };
  TOutputLines Forward;
  double ForwardEndZ = -99;
  WriteForwardPass(Program, Clearance, Forward, ForwardEndZ, dlGrbl);
  EXPECT_EQ(CrLfLines(Forward.Text()), (TLines{"G1 F200.0000 X10.0000 Z8.0000", "G3 F300.0000 X20.0000 Z48.0000 I5.0000 K0.0000"}));
  EXPECT_EQ(ForwardEndZ, 8.0); // in the fragment's frame, as the LinuxCNC plunge has it
  // Backwards the arc ends where the forward tool stood when the G92 came, about the same centre.
  EXPECT_EQ(ReverseLines(Program, dlGrbl), (TLines{"G2 F300.0000 X10.0000 Z8.0000 I-5.0000 K-40.0000", "F200.0000",
                                                  "G1 F200.0000 X0.0000 Z10.0000", "F100.0000"}));
}

struct TOffsetCase {
  const char *Name;
  TParsedProgram Program;
  TLines Forward; // grbl
  TLines Reverse;
};

// grbl controllers are given no G52: every coordinate carries the offsets the LinuxCNC lines
// have in force at that point, forwards and backwards, so that both cut the same path.
TEST(GrblPasses, CoordinatesCarryTheOffsetsInForce) {
  const TGCodeDefinition Line{.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 10, .EndY = 5, .Feed = 100, .Text = "G", .Number = 1};
  const TGCodeDefinition G52{.StartX = 0, .StartY = 0, .EndX = 3, .EndY = 2, .Text = "G", .Number = 52};
  const TGCodeDefinition G92Y{.StartX = 3, .StartY = 2, .EndX = 3, .EndY = 40, .Text = "G", .Number = 92};
  const TGCodeDefinition Cancel{.StartX = 3, .StartY = 40, .EndX = 0, .EndY = 0, .Text = "G", .Number = 52};
  const TOffsetCase Cases[] = {
      {"a line after G52", {G52, Line}, {"G1 X13.0000 Z7.0000"}, {"G1 X3.0000 Z12.0000"}},
      {"a rapid after G52", {G52, {.StartX = 0, .StartY = 10, .EndX = 10, .EndY = 5, .Text = "G", .Number = 0}},
       {"G0 Z50.0000", "G0 X13.0000", "G1 Z7.0000"}, {"G0 Z50.0000", "G0 X3.0000", "G1 Z12.0000"}},
      {"an X-only line keeps to its word", {G52, {.StartX = 0, .StartY = 5, .PriorFeed = 100, .EndX = 10, .EndY = 5, .Feed = 100, .Text = "G", .Number = 1}},
       {"G1 X13.0000"}, {"G1 X3.0000"}},
      {"a G53 line is in the machine's frame", {G52, {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 10, .EndY = 5, .Feed = 100, .Text = "G", .Number = 1, .MachineCoords = true}},
       {"G1 X10.0000 Z5.0000 G53"}, {"G1 X0.0000 Z10.0000 G53"}},
      {"an arc moves whole: its centre stays where it was from the start",
       {G52, {.StartX = 10, .StartY = 0, .PriorFeed = 100, .EndX = 20, .EndY = 0, .Feed = 100, .CentreX = 15, .CentreY = 0, .Text = "G", .Number = 2}},
       {"G3 X23.0000 Z2.0000 I5.0000 K0.0000"}, {"G2 X13.0000 Z2.0000 I-5.0000 K0.0000"}},
      {"an arc's G53 is left out: it is cut in the program's frame",
       {G52, {.StartX = 10, .StartY = 0, .PriorFeed = 100, .EndX = 20, .EndY = 0, .Feed = 100, .CentreX = 15, .CentreY = 0, .Text = "G", .Number = 2, .MachineCoords = true}},
       {"G3 X23.0000 Z2.0000 I5.0000 K0.0000"}, {"G2 X13.0000 Z2.0000 I-5.0000 K0.0000"}},
      {"an offset set after the move is not in force during it", {Line, G52}, {"G1 X10.0000 Z5.0000"}, {"G1 X0.0000 Z10.0000"}},
      // Backwards each move ends where the forward tool stood before it, under the offsets of the
      // move before: the forward path's points in reverse order.
      {"the offsets each move was cut with, both ways", {G52, Line, G92Y, Line, Cancel, Line},
       {"G1 X13.0000 Z7.0000", "G1 X13.0000 Z45.0000", "G1 X10.0000 Z5.0000"},
       {"G1 X13.0000 Z45.0000", "G1 X13.0000 Z7.0000", "G1 X3.0000 Z12.0000"}},
  };
  for (const TOffsetCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ForwardLines(Case.Program, dlGrbl), Case.Forward);
    EXPECT_EQ(ReverseLines(Case.Program, dlGrbl), Case.Reverse);
  }
}

struct TRapidCase {
  const char *Name;
  TParsedProgram Program;
  TLines LinuxCncForward, LinuxCncReverse;
  TLines GrblForward, GrblReverse;
};

// A pass runs through stock the fragment's own cuts had taken away: its rapids along X and
// towards the axis go by the clearance plane (Z 50 on the machine), and come down at the feed
// in force. One that only rises stays as it is.
TEST(PassRapids, GoByTheClearancePlane) {
  const auto G0 = [](double X0, double Y0, double X1, double Y1) {
    return TGCodeDefinition{.StartX = X0, .StartY = Y0, .EndX = X1, .EndY = Y1, .Text = "G", .Number = 0};
  };
  const TGCodeDefinition G52{.StartX = 0, .StartY = 0, .EndX = 3, .EndY = 2, .Text = "G", .Number = 52};
  const TLines Across{"G0 Z50.0000", "G0 X20.0000", "G1 Z5.0000"};
  const TLines Back{"G0 Z50.0000", "G0 X0.0000", "G1 Z5.0000"};
  const TRapidCase Cases[] = {
      {"along X at a depth", {G0(0, 5, 20, 5)}, Across, Back, Across, Back},
      {"along X and up", {G0(0, 2, 20, 5)}, Across, {"G0 Z50.0000", "G0 X0.0000", "G1 Z2.0000"},
       Across, {"G0 Z50.0000", "G0 X0.0000", "G1 Z2.0000"}},
      {"up alone, and down alone backwards", {G0(3, 5, 3, 9)}, {"G0 Z9.0000"}, {"G0 Z50.0000", "G1 Z5.0000"},
       {"G0 Z9.0000"}, {"G0 Z50.0000", "G1 Z5.0000"}},
      {"up past the plane: up first, then across", {G0(0, 5, 20, 60)}, {"G0 Z60.0000", "G0 X20.0000"}, Back,
       {"G0 Z60.0000", "G0 X20.0000"}, Back},
      {"to the plane as written", {G0(0, 5, 20, 49.99996)}, {"G0 Z50.0000", "G0 X20.0000"}, Back,
       {"G0 Z50.0000", "G0 X20.0000"}, Back},
      // LinuxCNC's frame holds the offset: the plane is Z 48 there. grbl's words carry it.
      {"after a G52", {G52, G0(0, 5, 20, 5)},
       {"G52 X3.0000 Z2.0000", "G0 Z48.0000", "G0 X20.0000", "G1 Z5.0000"},
       {"G0 Z48.0000", "G0 X0.0000", "G1 Z5.0000", "G52 X0.0000 Z0.0000"},
       {"G0 Z50.0000", "G0 X23.0000", "G1 Z7.0000"}, {"G0 Z50.0000", "G0 X3.0000", "G1 Z7.0000"}},
  };
  for (const TRapidCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ForwardLines(Case.Program, dlLinuxCnc), Case.LinuxCncForward);
    EXPECT_EQ(ReverseLines(Case.Program, dlLinuxCnc), Case.LinuxCncReverse);
    EXPECT_EQ(ForwardLines(Case.Program, dlGrbl), Case.GrblForward);
    EXPECT_EQ(ReverseLines(Case.Program, dlGrbl), Case.GrblReverse);
  }
}

} // namespace
