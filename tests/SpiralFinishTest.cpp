// Spiral finishing: the refusals of its fields and of what it cannot follow, the helix's
// moves against closed forms (a cylinder, a circle), their time in inverse time as a
// controller reads it, and the least time of a move. The interpreter checks (check_spiral.py)
// follow whole conversions through LinuxCNC's interpreter.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "generator/GenerateProfile.h"
#include "generator/JobSummary.h"
#include "generator/SpiralFinish.h"
#include "generator/ToolTravel.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"
#include "shape/PreviewGeometry.h"
#include "shape/SpiralPath.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

TGCodeDefinition Motion(int Code, double X0, double Y0, double X1, double Y1, double Feed = 300.0) {
  TGCodeDefinition Item;
  Item.Text = "G";
  Item.Number = Code;
  Item.StartX = X0;
  Item.StartY = Y0;
  Item.EndX = X1;
  Item.EndY = Y1;
  Item.PriorFeed = Item.Feed = Feed;
  Item.Line = 1;
  return Item;
}

TRunFields SpiralFields(const std::string &Pitch, const std::string &Stock) {
  TRunFields Fields{"in.nc", "out.nc", "360", "5", "30", "", "M2"};
  Fields.Finish = fnSpiral;
  Fields.PitchText = Pitch;
  Fields.StockDiameterText = Stock;
  return Fields;
}

TEST(SpiralFields, RefusedWithTheirOwnTexts) {
  struct TCase {
    TFinish Finish;
    const char *Pitch, *Stock;
    const char *Refusal; // nullptr: accepted
  };
  const TCase Cases[] = {
      {fnSpiral, "2", "40", nullptr},
      {fnSpiral, "0.5", "40", nullptr},
      {fnIndexed, "abc", "", nullptr}, // an indexed finish takes no pitch: its field is not read
      {fnIndexed, "", "", nullptr},
      {fnSpiral, "", "40", "Please enter a value above 0 for\nthe pitch of the spiral (mm a turn)\n\nConversion Aborted."},
      {fnSpiral, "0", "40", "Please enter a value above 0 for\nthe pitch of the spiral (mm a turn)\n\nConversion Aborted."},
      {fnSpiral, "-2", "40",
       "Please enter a value above 0 for\nthe pitch of the spiral (mm a turn)\n\nConversion Aborted."},
      {fnSpiral, "2,5", "40", "The pitch must be a number such as 2,\nnot \"2,5\"\n\nConversion Aborted."},
      {fnSpiral, "2 mm", "40", "The pitch must be a number such as 2,\nnot \"2 mm\"\n\nConversion Aborted."},
      {fnSpiral, "1000000000000000", "40",
       "The pitch is too large to be written in G code:\n\"1000000000000000\"\n\nConversion Aborted."},
      {fnSpiral, "2", "",
       "Spiral finishing needs the stock diameter:\nthe feed along the surface is taken at the radius\n\n"
       "Conversion Aborted."},
      // The stock's own refusal comes first.
      {fnSpiral, "2", "abc", "The stock diameter must be a number such as 40,\nnot \"abc\"\n\nConversion Aborted."},
  };
  for (const TCase &Case : Cases) {
    TRunFields Fields = SpiralFields(Case.Pitch, Case.Stock);
    Fields.Finish = Case.Finish;
    const TFieldJob Job = JobOfFields(Fields);
    SCOPED_TRACE(std::string(Case.Pitch) + " / " + Case.Stock);
    if (Case.Refusal) {
      ASSERT_TRUE(Job.Refusal.has_value());
      EXPECT_EQ(*Job.Refusal, Case.Refusal);
    } else {
      EXPECT_FALSE(Job.Refusal.has_value()) << *Job.Refusal;
      EXPECT_EQ(Job.Settings.Finish, Case.Finish);
    }
  }
}

// What a run refuses once the fragment is read: an offset the helix cannot follow, a pitch that
// asks for more moves than a run writes. Nothing is written.
TEST(SpiralRun, RefusesWhatTheHelixCannotFollow) {
  struct TCase {
    const char *Fragment, *Pitch;
    const char *Refusal;
    const char *Header = "";
  };
  const TCase Cases[] = {
      {"G0 X0 Y10\nG52 X5\nG1 X10 Y10 F300\nG1 X20 Y8\n", "2",
       "Line 2 sets an offset (G52, G92): spiral finishing follows\nthe profile on the machine and takes no offset\n\n"
       "Conversion Aborted."},
      {"G0 X0 Y10\nG1 X10 Y10 F300\nG1 X1000 Y8\n", "0.0001",
       "The pitch is too small: the spiral would take\nmore than 5,000,000 moves\n\nConversion Aborted."},
      // No F in the fragment: the header's, so small that a move's F would be written 0.
      {"G0 X0 Y12\nG1 X0 Y10\nG1 X10 Y10\n", "2",
       "The feed of the spiral (F1E-40) is too small: a move would take\nso long that its inverse-time F is written "
       "0\n\nConversion Aborted.",
       "F1e-40"},
  };
  for (const TCase &Case : Cases) {
    TScratchFolder Folder;
    TRunFields Fields = SpiralFields(Case.Pitch, "40");
    Fields.Header = Case.Header;
    Fields.InputPath = Folder.Path("in.nc");
    Fields.OutputPath = Folder.Path("out.nc");
    WriteFile(Fields.InputPath, Case.Fragment);
    TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Fields, Window);
    EXPECT_EQ(Result.Outcome, roRefused);
    EXPECT_EQ(Result.Message, Case.Refusal);
    EXPECT_FALSE(FileExistsForTest(Fields.OutputPath));
    // The preview and --check say what the run would.
    EXPECT_EQ(PreviewInput(Fields).Refusal, Case.Refusal);
  }
}

TEST(SpiralRun, PitchAppliesToSpiralFinishingOnly) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("in.nc"), "G0 X0 Y10\nG1 X10 Y10 F300\n");
  const TCommandResult Result = RunCli({"--pitch", "2", "--stock-diameter", "40", "--clearance", "30",
                                        Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Stderr, "--pitch applies to --finish spiral\nRun with --help for more information.\n");
  EXPECT_FALSE(FileExistsForTest(Folder.Path("out.nc")));
}

// A cylinder: every move turns 2 degrees while X advances pitch / 180, Z stays on the radius.
TEST(SpiralPath, CylinderInClosedForm) {
  const TParsedProgram Program{Motion(0, 0, 8, 0, 8), Motion(1, 0, 8, 10, 8)};
  for (const double Pitch : {1.0, 2.5, 7.0}) {
    const TSpiralPath Path = SpiralPath(Program, Pitch, 0.0, 20.0, 300.0, 1000000);
    SCOPED_TRACE(Pitch);
    const std::size_t Moves = static_cast<std::size_t>(std::ceil(10.0 / (Pitch / 180.0) - 1e-9));
    ASSERT_EQ(Path.Points.size(), Moves + 1);
    EXPECT_DOUBLE_EQ(Path.Turns, 10.0 / Pitch);
    for (std::size_t I = 1; I < Path.Points.size(); ++I) {
      const TSpiralPoint &A = Path.Points[I - 1], &B = Path.Points[I];
      EXPECT_LE(B.Degrees - A.Degrees, HelixMostDegrees + 1e-9);
      EXPECT_NEAR(B.Degrees, 360.0 * B.X / Pitch, 1e-9);
      EXPECT_EQ(B.Z, 8.0);
    }
    EXPECT_EQ(Path.Points.back().X, 10.0);
  }
  // Started from the far end, the helix runs back along X, the rotary still turning one way.
  const TSpiralPath Back = SpiralPath(Program, 2.0, 10.0, 20.0, 300.0, 1000000);
  EXPECT_EQ(Back.FromX, 10.0);
  EXPECT_EQ(Back.ToX, 0.0);
  EXPECT_NEAR(Back.Points.back().Degrees, 1800.0, 1e-9);
}

// A half circle of radius 3 over the axis, at a pitch so long that the tolerance bounds every
// move: each chord, swept finely against the exact circle, stays within 0.01 mm of it.
TEST(SpiralPath, ChordsStayWithinTheToleranceOfAnArc) {
  TGCodeDefinition Arc = Motion(2, 0, 5, 6, 5);
  Arc.CentreX = 3.0;
  Arc.CentreY = 5.0;
  const TParsedProgram Program{Motion(0, 0, 5, 0, 5), Arc};
  const TSpiralPath Path = SpiralPath(Program, 500.0, 0.0, 20.0, 300.0, 1000000);
  ASSERT_GT(Path.Points.size(), 10u);
  double Worst = 0.0;
  for (std::size_t I = 1; I < Path.Points.size(); ++I) {
    const TSpiralPoint &A = Path.Points[I - 1], &B = Path.Points[I];
    for (int K = 0; K <= 200; ++K) {
      const double T = K / 200.0, X = A.X + (B.X - A.X) * T, Z = A.Z + (B.Z - A.Z) * T;
      Worst = std::fmax(Worst, std::fabs(std::hypot(X - 3.0, Z - 5.0) - 3.0));
    }
  }
  EXPECT_LE(Worst, 0.01);
  EXPECT_GT(Worst, 0.005); // the moves are as long as the tolerance lets them be
}

// A controller reads F in inverse time as 1 / the move's minutes, whatever the move's length,
// and needs the feed restated after G94.
TEST(SpiralTime, InverseTimeMovesTakeOneOverTheirF) {
  TToolState Tool;
  EXPECT_DOUBLE_EQ(FollowLines("G93\r\nG1 X10 A90 F2.0000\r\nG1 X10.5 F60.0000\r\n", 1000.0, Tool), 30.0 + 1.0);
  EXPECT_TRUE(Tool.InverseTime);
  EXPECT_DOUBLE_EQ(FollowLines("G94\r\nF600.0000\r\nG1 X20.5\r\n", 1000.0, Tool), 1.0);
  EXPECT_FALSE(Tool.InverseTime);
}

// Every move in the file: F = 1 / (its length along the surface at the mean radius / the
// feed), or the least time where that is shorter; the summary's time is their sum.
TEST(SpiralTime, EachMoveTakesItsSurfaceLengthAtTheFeed) {
  struct TCase {
    double Radius, Feed;
    bool Slowed; // 2 degrees at this radius and feed take less than 20 ms
  };
  for (const TCase Case : {TCase{8.0, 400.0, false}, TCase{2.0, 3000.0, true}}) {
    // A rapid down to the radius: the passes start where Y first changes.
    TParsedProgram Program{Motion(0, 0, 12, 0, 12, Case.Feed), Motion(0, 0, 12, 0, Case.Radius, Case.Feed),
                           Motion(1, 0, Case.Radius, 4, Case.Radius, Case.Feed)};
    Program[2].PriorFeed = 100.0;
    TJobSettings Settings;
    Settings.ZAxisClearance = 30.0;
    Settings.Stock.Diameter = 40.0;
    Settings.Finish = fnSpiral;
    Settings.Pitch = 1.0;
    const TProfilePasses Passes = FormatPasses(Program, Settings);
    ASSERT_TRUE(Passes.Spiral.Written);
    EXPECT_EQ(Passes.Spiral.Feed, Case.Feed);
    const std::vector<std::string> Lines = CrLfLines(Passes.Spiral.Helix.Text());
    double Seconds = 0.0;
    for (std::size_t I = 1; I < Lines.size(); ++I) { // after the plunge
      const TLineWords Words = ReadLineWords(Lines[I]);
      ASSERT_TRUE(Words.HasFeed) << Lines[I];
      const double Around = Case.Radius * 2.0 * std::numbers::pi / 180.0, Along = 1.0 / 180.0;
      const double Minutes = std::fmax(std::hypot(Around, Along) / Case.Feed, 0.02 / 60.0);
      EXPECT_NEAR(1.0 / Words.Feed, Minutes, 1e-4 * Minutes) << Lines[I];
      Seconds += 60.0 / Words.Feed;
    }
    EXPECT_EQ(Passes.Spiral.SlowedMoves > 0, Case.Slowed);
    const TJobSummary Summary = SummariseJob(Program, Settings);
    const double Plunge = 60.0 * (30.0 - Case.Radius) / Case.Feed;
    EXPECT_NEAR(Summary.SpiralSeconds, Seconds + Plunge, 1e-6 * Seconds);
    EXPECT_NE(SummaryText(Summary).find("a spiral of 4 turns at 1 mm a turn, A 0 to 1440"), std::string::npos)
        << SummaryText(Summary);
  }
}

} // namespace

namespace {

// Seen from the side, the helix over a cylinder of radius 8 is the wave 8 cos(360 X / pitch):
// one turn from the top of the part to its mirror image and back.
TEST(SpiralPreview, EachTurnIsOneWaveAcrossThePart) {
  const TParsedProgram Program{Motion(0, 0, 8, 0, 8), Motion(1, 0, 8, 10, 8)};
  const TPreviewShape Shape = SpiralPreviewShape(Program, 4.0, 0.0, 20.0);
  ASSERT_EQ(Shape.Strokes.size(), 1u);
  EXPECT_EQ(Shape.Strokes[0].End, Shape.Points.size());
  for (const TPreviewPoint &Point : Shape.Points)
    EXPECT_NEAR(Point.Z, 8.0 * std::cos(2.0 * std::numbers::pi * Point.X / 4.0), 1e-9);
  EXPECT_NEAR(Shape.Box.MinZ, -8.0, 1e-9);
  EXPECT_NEAR(Shape.Box.MaxZ, 8.0, 1e-9);
  EXPECT_TRUE(SpiralPreviewShape(Program, 0.0, 0.0, 20.0).Points.empty());
}

} // namespace

namespace {

// A fragment of rapids alone has nothing for the helix to follow: no finishing is written, and
// the summary says so instead of counting passes that are not there.
TEST(SpiralRun, RapidsAloneGiveNoHelixAndNoFinishingPasses) {
  TScratchFolder Folder;
  TRunFields Fields = SpiralFields("2", "40");
  Fields.InputPath = Folder.Path("in.nc");
  Fields.OutputPath = Folder.Path("out.nc");
  WriteFile(Fields.InputPath, "G0 X0 Y10\nG0 X10 Y8\n");
  TRecordingWindow Window;
  ASSERT_EQ(ProfileRun(Fields, Window).Outcome, roFinished);
  const std::string Output = ReadFile(Fields.OutputPath);
  EXPECT_EQ(Output.find("Pass at angle"), std::string::npos) << Output;
  EXPECT_EQ(Output.find("G93"), std::string::npos) << Output;
  EXPECT_EQ(SummaryText(PreviewInput(Fields).Summary).rfind("no spiral: the fragment has no feed move to follow", 0), 0u);
}

} // namespace

namespace {

// Where the fragment has no feed move over an X (a rapid along it) the tip runs at the stock's
// surface: straight up at the gap's start, across at the radius, straight down at its end.
TEST(SpiralPath, AGapIsCrossedAtTheStockSurface) {
  const TParsedProgram Program{Motion(0, 0, 10, 0, 10), Motion(1, 0, 10, 10, 10), Motion(0, 10, 10, 20, 8),
                               Motion(1, 20, 8, 30, 8)};
  const TSpiralPath Path = SpiralPath(Program, 2.0, 0.0, 15.0, 300.0, 1000000);
  ASSERT_FALSE(Path.Points.empty());
  for (std::size_t I = 1; I < Path.Points.size(); ++I) {
    const TSpiralPoint &A = Path.Points[I - 1], &B = Path.Points[I];
    const double MidX = (A.X + B.X) / 2.0, MidZ = (A.Z + B.Z) / 2.0;
    SCOPED_TRACE(MidX);
    if (MidX < 10.0) EXPECT_EQ(MidZ, 10.0);
    else if (MidX > 20.0) EXPECT_EQ(MidZ, 8.0);
    else if (A.X == B.X) EXPECT_TRUE(A.X == 10.0 || A.X == 20.0); // up at 10, down at 20
    else EXPECT_EQ(MidZ, 15.0);
  }
  EXPECT_NEAR(Path.Points.back().Degrees, 360.0 * 30.0 / 2.0, 1e-9);
}

// More points than the moves allowed is refused as the rotary's bound is: a stock of a great
// radius asks for millions of pieces up and down a gap (each at most 300 mm), which no
// controller should be sent, and which took a minute to make.
TEST(SpiralPath, MorePointsThanTheMovesAllowedAreRefused) {
  const TParsedProgram Program{Motion(0, 0, 10, 0, 10), Motion(1, 0, 10, 10, 10), Motion(0, 10, 10, 20, 8),
                               Motion(1, 20, 8, 30, 8)};
  const TSpiralPath Fits = SpiralPath(Program, 20.0, 0.0, 15.0, 300.0, 1000);
  EXPECT_FALSE(Fits.TooManyMoves);
  EXPECT_FALSE(Fits.Points.empty());
  const TSpiralPath High = SpiralPath(Program, 20.0, 0.0, 5e13, 300.0, 1000);
  EXPECT_TRUE(High.TooManyMoves);
  EXPECT_TRUE(High.Points.empty());
}

// The helix cuts with the spindle, the coolant and the speed the fragment starts with, and
// leaves them as the fragment's end does, in the lines each controller takes (stock grbl 1.1
// has no mist coolant).
TEST(SpiralRun, TheHelixCutsWithTheFragmentsSpindle) {
  struct TCase {
    TDialect Dialect;
    const char *Lead, *Tail;
  };
  const TCase Cases[] = {{dlLinuxCnc, "S12000\r\nM3\r\nM7\r\nG93\r\n", "G0 Z30.0000\r\nM9\r\nM5\r\n"},
                         {dlGrblY, "S12000\r\nM3\r\nG93\r\n", "G0 Z30.0000\r\nM9\r\nM5\r\n"}};
  for (const TCase &Case : Cases) {
    TScratchFolder Folder;
    TRunFields Fields = SpiralFields("2", "40");
    Fields.Dialect = Case.Dialect;
    Fields.InputPath = Folder.Path("in.nc");
    Fields.OutputPath = Folder.Path("out.nc");
    WriteFile(Fields.InputPath, "S12000 M3\nM7\nG0 X0 Y12\nG1 X0 Y10 F300\nG1 X10 Y10\nM9\nM5\nM2\n");
    TRecordingWindow Window;
    ProfileRun(Fields, Window);
    const std::string Output = ReadFile(Fields.OutputPath);
    EXPECT_NE(Output.find(Case.Lead), std::string::npos) << Output;
    EXPECT_NE(Output.find(Case.Tail), std::string::npos) << Output;
  }
}

} // namespace
