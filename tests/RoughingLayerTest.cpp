// Roughing layers: the profile raised to a layer's Z, cut where it crosses the layer; the stock
// a profile must lie in; the finishing passes left as they are without roughing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "generator/GenerateProfile.h"
#include "generator/JobSummary.h"
#include "generator/RoughingLayer.h"
#include "generator/ToolTravel.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "run/ConversionRun.h"
#include "base/InputLines.h"
#include "base/Truncation.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// Truncation decides the code, so G1 and any G1.x count alike, and an item with another letter is
// no motion whatever its number. G52 and G92 fall outside 0 to 3, so the walks below pass over
// them after taking their offset.
bool IsMotion(const TGCodeDefinition &Item) {
  return ItemLetter(Item) == 'G' && TruncateToInt(Item.Number) >= 0 && TruncateToInt(Item.Number) <= 3;
}

// Motion codes stop at 3, so this leaves G2 and G3.
bool IsArc(const TGCodeDefinition &Item) { return IsMotion(Item) && TruncateToInt(Item.Number) >= 2; }

// Points along a motion item, its ends included, in the input's XY drawing.
std::vector<std::pair<double, double>> Samples(const TGCodeDefinition &Item) {
  std::vector<std::pair<double, double>> Points;
  // 64 steps give 65 points, because both loops run to I == Steps and so include the end point as
  // well as the start.
  constexpr int Steps = 64;
  if (!IsArc(Item)) {
    for (int I = 0; I <= Steps; ++I) {
      const double T = static_cast<double>(I) / Steps;
      Points.push_back({Item.StartX + (Item.EndX - Item.StartX) * T, Item.StartY + (Item.EndY - Item.StartY) * T});
    }
    return Points;
  }
  const bool Clockwise = TruncateToInt(Item.Number) == 2;
  // The radius comes from the start point alone. The end point only gives the angle at which the
  // sweep stops.
  const double R = std::hypot(Item.StartX - Item.CentreX, Item.StartY - Item.CentreY);
  const double A0 = std::atan2(Item.StartY - Item.CentreY, Item.StartX - Item.CentreX);
  const double A1 = std::atan2(Item.EndY - Item.CentreY, Item.EndX - Item.CentreX);
  const double Turn = 2.0 * std::numbers::pi;
  // The sweep is measured in the direction of travel. A G3 from (5,0) to (15,10) about (15,0)
  // starts at 180 degrees and ends at 90, so the difference is -90. Adding a turn makes it 270,
  // the long way round through the bottom.
  double Sweep = Clockwise ? A0 - A1 : A1 - A0;
  // The inner fmod keeps the sign of its argument, so a turn is added and the remainder taken
  // again: -90 becomes 270, while 270 becomes 630 and then 270 again.
  Sweep = std::fmod(std::fmod(Sweep, Turn) + Turn, Turn);
  // Equal end points give a sweep of 0, which would sample one point 65 times. In G-code such an
  // arc is a full circle, so it gets a whole turn.
  if (Item.StartX == Item.EndX && Item.StartY == Item.EndY) Sweep = Turn;
  for (int I = 0; I <= Steps; ++I) {
    const double A = A0 + (Clockwise ? -1.0 : 1.0) * Sweep * I / Steps;
    Points.push_back({Item.CentreX + R * std::cos(A), Item.CentreY + R * std::sin(A)});
  }
  return Points;
}

// True when every point of Piece lies on one motion of Program, of its own code.
bool OnProfile(const TGCodeDefinition &Piece, const TParsedProgram &Program) {
  for (const TGCodeDefinition &Item : Program) {
    // The code must match too: a G1 piece that happens to touch an arc of the profile must not
    // pass as a part of that arc.
    if (!IsMotion(Item) || TruncateToInt(Item.Number) != TruncateToInt(Piece.Number)) continue;
    bool On = true;
    for (const auto &[X, Y] : Samples(Piece)) {
      if (IsArc(Item)) {
        const double R = std::hypot(Item.StartX - Item.CentreX, Item.StartY - Item.CentreY);
        // The centre is compared exactly, as cutting an arc into pieces must carry it over
        // unchanged. Only the distance from it gets a tolerance, since the sample points come from
        // sine and cosine.
        On = On && Piece.CentreX == Item.CentreX && Piece.CentreY == Item.CentreY &&
             std::fabs(std::hypot(X - Item.CentreX, Y - Item.CentreY) - R) < 1e-9;
      } else {
        // Cross is 0 for a point on the line through both ends, and Along runs from 0 at the start
        // to the squared length at the end. For the line (0,10) to (10,2) and the point (5,6),
        // Cross is 10 * -4 + 8 * 5 = 0 and Along is 50 + 32 = 82 of 164, which is halfway.
        const double DX = Item.EndX - Item.StartX, DY = Item.EndY - Item.StartY;
        const double Cross = DX * (Y - Item.StartY) - DY * (X - Item.StartX);
        const double Along = DX * (X - Item.StartX) + DY * (Y - Item.StartY);
        On = On && std::fabs(Cross) < 1e-9 && Along >= -1e-9 && Along <= DX * DX + DY * DY + 1e-9;
      }
    }
    if (On) return true;
  }
  return false;
}

// One input profile with the level it is raised to. Level is a machine height, so it is compared
// with Y plus the offset in force, not with the Y of the item alone.
struct TRaisedCase {
  const char *Name;
  std::string Input;
  double Level;
  const char *Codes; // the codes of the raised motions that write a line, in order
};

// Walks the raised program once and checks each motion against the one before it: the path has no
// gaps, no sample lies under the level, and pieces that leave the level still follow the input.
// The list of codes then shows where the motions were split.
TEST(RoughingLayer, RaisedProfileKeepsToTheLevelAndTheProfile) {
  // In the first row the line from (0,10) to (10,2) meets level 6 at X 5. It becomes a cut down to
  // (5,6) and a level cut to (10,6), hence "1 1". In the hump row the arc about (10,3) with radius
  // 5.099 crosses the level at X 5.877 and 14.123, so its two outer parts turn into level G1
  // moves.
  const TRaisedCase Cases[] = {
      {"a line crossing down through the layer", "G0 X0 Y10\nG1 X10 Y2 F100\n", 6, "1 1"},
      {"a line crossing up through the layer", "G0 X0 Y2\nG1 X10 Y10 F100\n", 6, "1 1"},
      {"a line touching the layer at its end", "G0 X0 Y10\nG1 X10 Y6 F100\nG1 X20 Y9\n", 6, "1 1"},
      {"a profile wholly above the layer", "G0 X0 Y10\nG1 X10 Y8 F100\nG2 X20 Y8 I15 J8\n", 6, "1 2"},
      {"a profile wholly below the layer", "G0 X0 Y3\nG1 X10 Y2 F100\nG3 X20 Y2 I15 J2\n", 6, "1 1"},
      // A hump whose top alone stands above: level, arc, level.
      {"an arc crossing the layer twice, top above", "G0 X0 Y5\nG1 X5 Y4 F100\nG2 X15 Y4 I10 J3\n", 6, "1 1 2 1"},
      // A valley whose bottom alone lies below: arc, level, arc.
      {"an arc crossing the layer twice, bottom below", "G0 X0 Y10\nG1 X5 Y8 F100\nG3 X15 Y8 I10 J9\n", 6,
       "1 3 1 3"},
      {"an arc crossing the layer once", "G0 X0 Y10\nG1 X5 Y10 F100\nG2 X15 Y0 I15 J10\n", 6, "1 2 1"},
      {"an arc crossing once, ending above", "G0 X0 Y2\nG1 X5 Y0 F100\nG3 X15 Y10 I15 J0\n", 6, "1 1 3"},
      {"a full circle crossing the layer", "G0 X0 Y10\nG1 X5 Y7 F100\nG2 X5 Y7 I5 J4\n", 6, "1 2 1 2"},
      {"a level move along the layer itself", "G0 X0 Y10\nG1 X5 Y6 F100\nG1 X15 Y6\nG1 X20 Y9\n", 6, "1 1 1"},
      {"a G52 offset lifting the cut over the layer", "G0 X0 Y4\nG1 X5 Y3 F100\nG52 Y5\nG1 X15 Y3\n", 6,
       "1 1"},
  };
  for (const TRaisedCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TParsedProgram Program = ReadText(Case.Input);
    const TParsedProgram Raised = RaisedProgram(Program, Case.Level);
    std::string Codes;
    double OffsetY = 0.0;
    bool HasEnd = false;
    double EndX = 0.0, EndY = 0.0, EndOffsetY = 0.0;
    for (const TGCodeDefinition &Item : Raised) {
      // The offset must be taken up before the motion test below, which skips this item. Later
      // motions are then judged in the new frame.
      if (ItemLetter(Item) == 'G' && (TruncateToInt(Item.Number) == 52 || TruncateToInt(Item.Number) == 92))
        OffsetY = Item.EndY;
      // A straight motion that ends where it starts writes no line, so it adds no code and does
      // not count as a piece. Arcs are exempt, because equal ends there mean a full circle.
      if (!IsMotion(Item) || (!IsArc(Item) && Item.StartX == Item.EndX && Item.StartY == Item.EndY)) continue;
      Codes += (Codes.empty() ? "" : " ") + std::to_string(TruncateToInt(Item.Number));
      // One path: every piece starts where the one before ended. An offset moves the frame under
      // the tool: the piece after it starts where the tool stands.
      const bool SameFrame = !HasEnd || EndOffsetY == OffsetY;
      // In the last row the tool stands at machine height 6 when G52 Y5 comes, so the next piece
      // must start at Y 1, as 1 + 5 = 6. It then runs from (5,1) to (15,3), which is on no motion
      // of the input; that is why the profile test further down is left out for the first piece
      // after an offset change.
      if (!SameFrame) {
        EXPECT_NEAR(Item.StartY + OffsetY, EndY + EndOffsetY, 1e-9);
      }
      if (HasEnd && SameFrame) {
        EXPECT_NEAR(Item.StartX, EndX, 1e-9);
        EXPECT_NEAR(Item.StartY, EndY, 1e-9);
      }
      // The end is stored with the offset it was reached under, so the next piece can be compared
      // in machine heights even if the frame has moved in between.
      HasEnd = true;
      EndX = Item.EndX;
      EndY = Item.EndY;
      EndOffsetY = OffsetY;
      for (const auto &[X, Y] : Samples(Item)) {
        // At or above the layer on the machine (the offset in force added).
        EXPECT_GE(Y + OffsetY, Case.Level - 1e-9) << "at X " << X;
      }
      // A piece off the level is a piece of the profile itself: on one of its motions.
      if (SameFrame && !(Item.StartY + OffsetY == Case.Level && Item.EndY + OffsetY == Case.Level)) {
        EXPECT_TRUE(OnProfile(Item, Program)) << "piece ending at X " << Item.EndX;
      }
    }
    EXPECT_EQ(Codes, Case.Codes);
  }
}

// Every cutting Z the written forward pass of a layer reaches, followed as a controller follows
// the lines, lies at or above the layer and at or below the stock radius.
TEST(RoughingLayer, WrittenLayerCutsBetweenTheLayerAndTheStock) {
  const std::string Inputs[] = {
      "G0 X0 Y10\nG1 X10 Y4 F100\nG2 X20 Y4 I15 J1\nG3 X30 Y4 I25 J9\nG1 X40 Y12\n",
      "G0 X0 Y10\nG1 X5 Y7 F100\nG2 X5 Y7 I5 J4\nG1 X20 Y3\n",
  };
  // A diameter of 30 gives the stock radius of 15 that serves as the upper bound below, and 2.5 is
  // the depth of a layer.
  const TStock Stock{30.0, 2.5};
  for (const std::string &Input : Inputs) {
    for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
      SCOPED_TRACE(Input);
      const TParsedProgram Program = ReadText(Input);
      const TProfilePasses Passes = FormatPasses(Program, 360, 90, 40, Dialect, Stock);
      // Without this stop, a result with no layers would pass, as the loop below would check
      // nothing.
      ASSERT_FALSE(Passes.Layers.empty());
      for (const TLayerPasses &Layer : Passes.Layers) {
        // The tool starts at the clearance height of 40 passed to FormatPasses and keeps its state
        // over all lines of the layer, since a line gives only its own target. For grbl, arc
        // centres are followed as distances from the arc's start.
        TToolState Tool{.X = 0.0, .Z = 40.0, .IncrementalCentres = Dialect == dlGrbl};
        for (const std::string &Line : CrLfLines(Layer.Forward.Text())) {
          TExtent Extent;
          // Extent is new for each line, so a failure names the line that caused it. The line
          // break is put back because CrLfLines has split it off.
          FollowLines(Line + "\r\n", 1.0, Tool, &Extent);
          // Rapids are passed over: they travel to and from the clearance height of 40, far above
          // the stock radius of 15.
          if (!Extent.Cuts || Line.rfind("G0", 0) == 0) continue;
          // The arc's lowest point is checked through its end and extremes; a feed move by its end.
          EXPECT_GE(Extent.MinZ, Layer.Level - 1e-4) << Line;
          EXPECT_LE(Extent.MaxCutZ, Stock.Radius()) << Line;
        }
      }
    }
  }
}

TEST(RoughingLayer, LayersRunFromTheStockDownWhileAboveTheProfile) {
  struct TCase {
    const char *Name;
    TStock Stock;
    double Lowest;
    std::vector<double> Levels;
  };
  const TCase Cases[] = {
      {"the example vase on a 40 mm blank", {40, 3}, 8, {17, 14, 11}},
      {"a layer exactly at the lowest point is not cut", {40, 4}, 8, {16, 12}},
      {"no depth, no layers", {40, 0}, 8, {}},
      {"a profile reaching the stock's top", {20, 15}, 0.5, {}},
      {"levels written never below the layer", {20, 0.3}, 9.2, {9.7, 9.4}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::vector<double> Levels = LayerLevels(Case.Stock, Case.Lowest, 1000);
    ASSERT_EQ(Levels.size(), Case.Levels.size());
    for (std::size_t I = 0; I < Levels.size(); ++I) {
      EXPECT_NEAR(Levels[I], Case.Levels[I], 1e-12);
      // The k-th layer lies k depths below the stock's top, its written Z never below that.
      const double Exact = Case.Stock.Radius() - static_cast<double>(I + 1) * Case.Stock.LayerDepth;
      EXPECT_GE(WrittenValue(Levels[I]), Exact);
      EXPECT_LT(Levels[I] - Exact, 1e-4);
    }
  }
}

TEST(RoughingLayer, StockCheckFindsTheFirstMotionOutsideTheStock) {
  struct TCase {
    const char *Name;
    std::string Input;
    TStockFault Fault;
    std::size_t Line;
    double Value;
  };
  const TCase Cases[] = {
      {"inside", "G0 X0 Y10\nG1 X10 Y20 F100\nG1 X20 Y0\n", sfNone, 0, 0},
      {"a line above the stock", "G0 X0 Y10\nG1 X10 Y20 F100\nG1 X20 Y21\n", sfOutside, 3, 21},
      // Both ends inside; the top of the arc is not.
      {"an arc's top above the stock", "G0 X0 Y18\nG1 X5 Y18 F100\nG2 X15 Y18 I10 J15\n", sfOutside, 3,
       20.8310},
      {"an arc's bottom below the axis", "G0 X0 Y1\nG1 X5 Y2 F100\nG3 X15 Y2 I10 J4\n", sfBelowAxis, 3,
       -1.3852},
      {"a line below the axis", "G0 X0 Y5\nG1 X10 Y-1 F100\n", sfBelowAxis, 2, -1},
      // The machine cuts Y plus the offset in force: 15 + 6.
      {"an offset lifting the profile out", "G0 X0 Y10\nG1 X10 Y12 F100\nG52 Y6\nG1 X20 Y15\n", sfOutside,
       4, 21},
      {"an offset lowering it below the axis", "G0 X0 Y10\nG1 X10 Y12 F100\nG92 Y-13\nG1 X20 Y12\n",
       sfBelowAxis, 4, -1},
      // Every controller is given the scaled coordinates: 12 by 2 is 24.
      {"scaling lifting the profile out", "G0 X0 Y10\nG51 Y2\nG1 X10 Y12 F100\n", sfOutside, 3, 24},
      {"scaling keeping it inside", "G0 X0 Y10\nG51 Y2\nG1 X10 Y8 F100\n", sfNone, 0, 0},
      {"a rapid above the stock", "G0 X0 Y10\nG1 X10 Y12 F100\nG0 X12 Y25\n", sfOutside, 3, 25},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TStockCheck Check = CheckStock(ReadText(Case.Input), TStock{40, 0});
    EXPECT_EQ(Check.Fault, Case.Fault);
    if (Case.Fault == sfNone) continue;
    EXPECT_EQ(Check.Line, Case.Line);
    EXPECT_NEAR(Check.Value, Case.Value, 1e-4);
  }
}

// The output without roughing; with it, the same text after its layers: the finishing passes are
// those of today, byte for byte.
TEST(RoughingLayer, FinishingPassesAreThoseWithoutRoughing) {
  const std::string Fixtures[] = {"interpreter/arcs-both-ways.nc", "interpreter/offsets-in-y.nc",
                                  "interpreter/offsets-in-x-and-y.nc", "interpreter/incremental.nc"};
  for (const std::string &Fixture : Fixtures) {
    for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
      // 360 / 15 gives 24 even steps, while 360 / 25 = 14.4 does not come out even, so both kinds
      // of last step are covered.
      for (const double Step : {15.0, 25.0}) {
        SCOPED_TRACE(Fixture + " step " + std::to_string(Step));
        const TParsedProgram Program = ReadText(ReadFile(std::string(TORNALINE_FIXTURES) + "/" + Fixture));
        TProblemList Problems;
        TOutputLines Plain, Roughed;
        GenerateProfile(Program, Problems, Plain, 360, Step, 60, "F100", "M2", Dialect);
        GenerateProfile(Program, Problems, Roughed, 360, Step, 60, "F100", "M2", Dialect, {}, TStock{100, 7});
        const std::string PlainText(Plain.Text()), RoughedText(Roughed.Text());
        // Everything from the first finishing pass to the end of the output. If that heading is
        // not found, substr throws and the test fails, so an empty comparison cannot pass.
        const std::string Passes = PlainText.substr(PlainText.find("(Forwards Pass at angle 0.0000 )"));
        // Roughing must have added text. This also keeps the subtraction in the next line from
        // wrapping around, because Passes is no longer than PlainText.
        ASSERT_GT(RoughedText.size(), PlainText.size());
        EXPECT_EQ(RoughedText.substr(RoughedText.size() - Passes.size()), Passes);
        // Before the layers, the same set-up and start point.
        const std::string Before = PlainText.substr(0, PlainText.size() - Passes.size());
        EXPECT_EQ(RoughedText.substr(0, Before.size()), Before);
        EXPECT_NE(RoughedText.find("(Roughing layer 1 of "), std::string::npos);
      }
    }
  }
}

// A layer whose last pass is a forward one ends at the profile's far end, with the offsets that
// pass left in force: the next layer's forward pass must begin at the start point, offsets undone.
TEST(RoughingLayer, LayerEndingForwardGoesBackToTheStart) {
  // An end angle of 15 with a step of 5 gives three passes per layer: forward, reverse, forward.
  // The odd count is what leaves the tool at the far end, with the G52 of the input still in
  // force.
  const TParsedProgram Program = ReadText("G0 X0 Y10\nG1 X10 Y8 F100\nG52 Y2\nG1 X30 Y4\n");
  TProblemList Problems;
  for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
    TOutputLines Output;
    GenerateProfile(Program, Problems, Output, 15, 5, 40, "", "M2", Dialect, {}, TStock{30, 3});
    const std::vector<std::string> Lines = CrLfLines(Output.Text());
    // Collects the four lines just before the heading of layer 2. If there is no such heading the
    // list stays empty and the comparison below fails.
    std::vector<std::string> BeforeLayer2;
    for (std::size_t I = 0; I < Lines.size(); ++I)
      if (Lines[I].rfind("(Roughing layer 2 of", 0) == 0) BeforeLayer2.assign(Lines.begin() + I - 4, Lines.begin() + I);
    // For LinuxCNC the offset of 2 still applies during the retreat, so clearance 40 is written as
    // Z38.0000, and only then does G52 Z0.0000 undo it. Undoing it first would change the height
    // that Z38 means. The grbl text has no offset line and gives Z40.0000 directly.
    const std::vector<std::string> Expected =
        Dialect == dlGrbl ? std::vector<std::string>{"(Go to clearance plane)", "G0 Z40.0000", "(Go to start point)",
                                                     "G0 X0.0000 Y0"}
                          : std::vector<std::string>{"G0 Z38.0000", "G52 Z0.0000", "(Go to start point)",
                                                     "G0 X0.0000 Y0"};
    EXPECT_EQ(BeforeLayer2, Expected) << (Dialect == dlGrbl ? "grbl" : "linuxcnc");
  }
}

TEST(RoughingLayer, SummaryCountsLayersAndTheirPasses) {
  const TParsedProgram Program = ReadText(ReadFile(std::string(TORNALINE_FIXTURES) + "/../../docs/examples/vase.nc"));
  TJobSettings Settings{360, 5, 25, "F300", "M2", dlLinuxCnc};
  const TJobSummary Plain = SummariseJob(Program, Settings);
  Settings.Stock = {40, 3};
  const TJobSummary Roughed = SummariseJob(Program, Settings);
  EXPECT_EQ(Roughed.Layers, 3u);
  EXPECT_EQ(Roughed.RoughingPasses, 216u);
  EXPECT_EQ(Roughed.ForwardPasses + Roughed.ReversePasses, 72u);
  EXPECT_GT(Roughed.MachineSeconds, Plain.MachineSeconds);
  const std::string Text = SummaryText(Roughed);
  EXPECT_TRUE(Text.starts_with("288 passes (3 roughing layers of 72, then 72 finishing), A 0 to 355, ")) << Text;
  // The summary counts the lines a run writes.
  TScratchFolder Folder;
  WriteFile(Folder.Path("vase.nc"), ReadFile(std::string(TORNALINE_FIXTURES) + "/../../docs/examples/vase.nc"));
  TRunFields Fields{Folder.Path("vase.nc"), Folder.Path("out.nc"), "360", "5", "25", "F300", "M2"};
  Fields.StockDiameterText = "40";
  Fields.RoughingDepthText = "3";
  TRecordingWindow Window;
  ASSERT_EQ(ProfileRun(Fields, Window).Outcome, roFinished);
  const std::string Written = ReadFile(Folder.Path("out.nc"));
  EXPECT_EQ(CrLfLines(Written).size(), Roughed.OutputLines);
  EXPECT_EQ(Written.size(), Roughed.OutputBytes);
}

} // namespace

namespace {

TEST(StockFields, RefusedWithTheirOwnTexts) {
  struct TCase {
    const char *Stock, *Depth, *Stepover, *Step, *Clearance;
    const char *Refusal; // nullptr: accepted
  };
  const TCase Cases[] = {
      {"", "", "", "5", "10", nullptr},
      {"40", "3", "", "5", "25", nullptr},
      {"40", "0", "", "5", "25", nullptr},
      {"40", "", "2", "", "25", nullptr}, // the stepover stands in for an empty step field
      {"", "0", "", "5", "10", nullptr},  // no layers asked for
      {"abc", "", "", "5", "25", "The stock diameter must be a number such as 40,\nnot \"abc\"\n\nConversion Aborted."},
      {"40 mm", "", "", "5", "25", "The stock diameter must be a number such as 40,\nnot \"40 mm\"\n\nConversion Aborted."},
      {"0", "", "", "5", "25", "Please enter a value above 0 for\nthe stock diameter (mm)\n\nConversion Aborted."},
      {"-40", "", "", "5", "25", "Please enter a value above 0 for\nthe stock diameter (mm)\n\nConversion Aborted."},
      {"40", "-1", "", "5", "25",
       "Please enter a value of 0 or more for\nthe roughing depth of a layer (mm)\n\nConversion Aborted."},
      {"40", "x", "", "5", "25", "The roughing depth must be a number such as 1.5,\nnot \"x\"\n\nConversion Aborted."},
      {"40", "", "2,5", "5", "25", "The stepover must be a number such as 2,\nnot \"2,5\"\n\nConversion Aborted."},
      {"40", "", "2", "2,5", "25", nullptr}, // the step field is not used: not read either
      {"1000000000000000", "", "", "5", "25",
       "The stock diameter is too large to be written in G code:\n\"1000000000000000\"\n\nConversion Aborted."},
      {"", "3", "", "5", "25", "Roughing layers need a stock diameter\n\nConversion Aborted."},
      {"40", "", "0", "5", "25",
       "Please enter a value above 0 for\nthe stepover at the stock surface (mm)\n\nConversion Aborted."},
      {"", "", "2", "5", "25", "A stepover needs a stock diameter\n\nConversion Aborted."},
      {"40", "3", "", "5", "10",
       "The clearance plane (Z 10.0000) is not above the stock\n(radius 20.0000): the A axis would turn inside it\n\n"
       "Conversion Aborted."},
      {"40", "3", "", "5", "20",
       "The clearance plane (Z 20.0000) is not above the stock\n(radius 20.0000): the A axis would turn inside it\n\n"
       "Conversion Aborted."},
      {"40", "", "0.0001", "5", "25",
       "The angular step is too small: it gives\nmore than a million passes\n\nConversion Aborted."},
  };
  for (const TCase &Case : Cases) {
    TRunFields Fields{"in.nc", "out.nc", "360", Case.Step, Case.Clearance, "", "M2"};
    Fields.StockDiameterText = Case.Stock;
    Fields.RoughingDepthText = Case.Depth;
    Fields.StepoverText = Case.Stepover;
    const auto Refusal = JobOfFields(Fields).Refusal;
    SCOPED_TRACE(std::string(Case.Stock) + " / " + Case.Depth + " / " + Case.Stepover + " / " + Case.Clearance);
    if (Case.Refusal) {
      ASSERT_TRUE(Refusal.has_value());
      EXPECT_EQ(*Refusal, Case.Refusal);
    } else {
      EXPECT_FALSE(Refusal.has_value()) << *Refusal;
    }
  }
}

TEST(StockFields, StepoverGivesTheStepAngle) {
  TRunFields Fields{"in.nc", "out.nc", "360", "5", "25", "", "M2"};
  Fields.StockDiameterText = "40";
  Fields.StepoverText = "2";
  EXPECT_DOUBLE_EQ(JobOfFields(Fields).Settings.StepAngle, 360.0 * 2.0 / (std::numbers::pi * 40.0));
  EXPECT_EQ(StepoverNote(Fields), "stepover 2.0000 mm on a 40.0000 mm stock: a step angle of 5.7296 degrees");
  Fields.StepoverText.clear();
  EXPECT_DOUBLE_EQ(JobOfFields(Fields).Settings.StepAngle, 5.0);
  EXPECT_FALSE(StepoverNote(Fields).has_value());
}

// What the command line says of a stock, before a run and at it.
TEST(StockFields, CommandLineShowsTheStepAngleAndRefusesAProfileOutsideTheStock) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G90.1\nG0 X0 Y10\nG1 X10 Y12 F100\nG2 X20 Y12 I15 J10\n");
  // This stock has a radius of 20, above the arc's top, so the check succeeds and prints the step
  // angle derived from the stepover.
  const TCommandResult Check = RunCli({"--check", "--clearance", "30", "--stock-diameter", "40", "--stepover", "2",
                                       "--header", "F100", Folder.Path("part.nc")});
  EXPECT_EQ(Check.ExitStatus, 0) << Check.Stderr;
  EXPECT_NE(Check.Stdout.find("stepover 2.0000 mm on a 40.0000 mm stock: a step angle of 5.7296 degrees\n"),
            std::string::npos)
      << Check.Stdout;
  // The arc's top (15.3852) is above a stock of radius 15; its ends are not.
  for (const bool CheckOnly : {true, false}) {
    // The clearance of 30 is well above the stock radius of 15, so the refusal can only concern
    // the profile. It must read the same with and without --check.
    std::vector<std::string> Arguments = {"--clearance", "30", "--stock-diameter", "30", "--roughing-depth", "2"};
    if (CheckOnly) Arguments.push_back("--check");
    Arguments.push_back(Folder.Path("part.nc"));
    const TCommandResult Run = RunCli(Arguments);
    EXPECT_EQ(Run.ExitStatus, 1);
    EXPECT_EQ(Run.Stderr, "Line 4 goes to Z 15.3852, outside the stock\n(radius 15.0000): the profile must lie "
                          "inside it\n\nConversion Aborted.\n");
  }
  // Neither the checks nor the refused run may leave an output file behind.
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"part.nc"});
}

} // namespace
