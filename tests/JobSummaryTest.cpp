// The figures of the job summary: passes, angles, the output's exact size, the profile's
// extent with the bulges of its arcs, the start point and the estimated machine time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "generator/GenerateProfile.h"
#include "generator/HeaderFeed.h"
#include "generator/JobSummary.h"
#include "generator/RotaryAxis.h"
#include "generator/ToolTravel.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "run/ConversionRun.h"
#include "base/InputLines.h"
#include "base/TextNumbers.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"
#include "support/ThreeLineProfile.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// Seconds for Length mm at Feed mm/min.
double At(double Length, double Feed) { return Length / Feed * 60.0; }

TEST(JobSummary, WorkedExampleFigures) {
  const TJobSummary Summary = SummariseJob(ThreeLineProfile, {10, 5, 20, "", "M30"});
  EXPECT_TRUE(Summary.HasMotion);
  EXPECT_FALSE(Summary.TooManyPasses);
  EXPECT_EQ(Summary.ForwardPasses, 1u);
  EXPECT_EQ(Summary.ReversePasses, 1u);
  EXPECT_EQ(Summary.FirstAngle, 0.0);
  EXPECT_EQ(Summary.LastAngle, 5.0);
  EXPECT_EQ(Summary.OutputLines, 29u); // six comment lines and the 23 lines of the body
  EXPECT_EQ(Summary.MinX, 0.0);
  EXPECT_EQ(Summary.MaxX, 40.0);
  EXPECT_EQ(Summary.MinZ, 5.0);
  EXPECT_EQ(Summary.MaxZ, 10.0);
  EXPECT_EQ(Summary.StartX, 0.0);
  EXPECT_EQ(Summary.StartZ, 10.0);
  const double Seconds = At(10, 100)                 // plunge to Z10 before any F: the reader's starting feed
                         + At(std::hypot(20, 5), 250) // G1 F250 X20 Z5
                         + At(20, 250)                // G1 X40
                         + At(15, 2300)               // rise from Z5 to the clearance plane, rapid
                         + At(5, 2300)                // A0 to A5, degrees at the rapid rate
                         + At(15, 250)                // plunge to Z5 at the feed in force
                         + At(20, 250)                // G1 X20
                         + At(std::hypot(20, 5), 250) // G1 F250 X0 Z10
                         + At(10, 2300);              // rise from Z10, rapid
  EXPECT_NEAR(Summary.MachineSeconds, Seconds, 1e-9);
}

// A half circle before the first move in Y is cut from its own start: the summary starts
// there too, and its extent holds the half circle over the axis line, not a full circle.
TEST(JobSummary, ALeadingArcMovesTheStartPointToItsStart) {
  const TParsedProgram Program = {
      {.StartX = 2, .StartY = 0, .PriorFeed = 100, .EndX = 2, .EndY = 0, .Feed = 2300, .Text = "G", .Number = 0},
      {.StartX = 2, .StartY = 0, .PriorFeed = 100, .EndX = 22, .EndY = 0, .Feed = 250, .CentreX = 12, .Text = "G",
       .Number = 2},
      {.StartX = 22, .StartY = 0, .PriorFeed = 250, .EndX = 30, .EndY = 10, .Feed = 250, .Text = "G", .Number = 1},
  };
  const TJobSummary Summary = SummariseJob(Program, {10, 5, 20, "F250", "M30"});
  EXPECT_EQ(Summary.StartX, 2.0);
  EXPECT_EQ(Summary.StartZ, 0.0);
  EXPECT_EQ(Summary.MinX, 2.0);
  EXPECT_EQ(Summary.MaxX, 30.0);
  EXPECT_EQ(Summary.MinZ, 0.0);
  EXPECT_EQ(Summary.MaxZ, 10.0);
}

// The reverse pass ends by setting back the feed before the profile (F100.0000): the second
// forward pass plunges at that feed, not at the header's.
TEST(JobSummary, EachPassStartsWithTheFeedThePassBeforeLeft) {
  const double Cuts = At(std::hypot(20, 5), 250) + At(20, 250);
  const double Seconds = At(10, 500) + Cuts + At(15, 2300)  // forward at 0
                         + At(5, 2300) + At(15, 250) + Cuts + At(10, 2300) // reverse at 5
                         + At(5, 2300) + At(10, 100) + Cuts + At(15, 2300); // forward at 10
  EXPECT_NEAR(SummariseJob(ThreeLineProfile, {15, 5, 20, "F500", "M30"}).MachineSeconds, Seconds, 1e-9);
}

struct TRunCase {
  const char *Name;
  std::string Input; // a fixture under fixtures/interpreter, or the text of the input itself
  TRunFields Fields; // Edit1 and Edit2 are filled in
};

std::string FixtureText(const std::string &Input) {
  if (Input.find('\n') != std::string::npos) return Input;
  return ReadFile(std::string(TORNALINE_FIXTURES) + "/interpreter/" + Input);
}

// The size worked out must be that of the file a run writes, to the byte.
TEST(JobSummary, OutputSizeIsThatOfTheFileARunWrites) {
  const TRunCase Cases[] = {
      {"worked example", "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", {"", "", "10", "5", "20", "", "M30"}},
      {"arcs, full turn", "arcs-both-ways.nc", {"", "", "360", "5", "20", "F300", "M2"}},
      {"offsets, three passes", "offsets-in-y.nc", {"", "", "12", "5", "60", "G21 F100", ""}},
      {"inch, eleven passes of 0.1", "inch.nc", {"", "", "1", "0.1", "30", "", "M30"}},
      {"one pass, an angle past the total", "every-mode-word.nc", {"", "", "7", "10", "15.25", "F250", "M2"}},
      {"one pass, a total below the step", "spindle-coolant-dwell-offsets.nc", {"", "", "0.5", "5", "60", "F300", "M30"}},
      {"no motion in Y", "G21\nG1 X5\nG1 X9\n", {"", "", "360", "5", "", "F300", ""}},
      {"long header and footer", "incremental.nc", {"", "", "90", "7.5", "12.345", "G21 G90 F1200 (a header)", "M5 M30"}},
      {"rapids by the clearance plane", "retract-between-cuts.nc", {"", "", "30", "10", "60", "F100", "M2"}},
  };
  for (const TRunCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TScratchFolder Folder;
    TRunFields Fields = Case.Fields;
    Fields.InputPath = Folder.Path("in.nc");
    Fields.OutputPath = Folder.Path("out.nc");
    WriteFile(Fields.InputPath, FixtureText(Case.Input));
    TRecordingWindow Window;
    ASSERT_NE(ProfileRun(Fields, Window).Outcome, roRefused);
    const std::string Written = ReadFile(Fields.OutputPath);
    const TJobSummary Summary = SummariseJob(ReadText(ReadFile(Fields.InputPath)), JobOfFields(Fields).Settings);
    EXPECT_EQ(Summary.OutputBytes, Written.size());
    EXPECT_EQ(Summary.OutputLines, static_cast<std::uint64_t>(std::count(Written.begin(), Written.end(), '\n')));
  }
}

struct TCountCase {
  const char *Name;
  const char *Fixture; // under fixtures/interpreter
  TJobSettings Settings;
};

// The count follows the file as it is written, roughing layers, unwinding and every rotary
// included: its lines and bytes are the file's, and its time is that of the file's lines from
// the start point to the footer, followed in one go (the count follows each pass block once
// for every way the tool starts it).
TEST(JobSummary, TheCountIsTheWrittenProgram) {
  TJobSettings Roughed{360, 30, 60, "F100", "M2", dlLinuxCnc};
  Roughed.Stock = {100, 7};
  TJobSettings Unwound{355, 5, 60, "G21 F250", "M30", dlGrblY};
  Unwound.Rotary = {rlA, true, true};
  TJobSettings Reversed{100, 7.5, 60, "", "M2", dlLinuxCnc};
  Reversed.Rotary = {rlB, true, false};
  const TCountCase Cases[] = {
      {"arcs, grbl", "arcs-both-ways.nc", {90, 15, 60, "F300", "M2", dlGrbl}},
      {"roughing layers", "roughing-arcs.nc", Roughed},
      {"the rotary on Y, unwound", "offsets-in-y.nc", Unwound},
      {"B, turning the other way", "retract-between-cuts.nc", Reversed},
      {"one pass", "leading-arc.nc", {10, 15, 60, "F100", "M2", dlLinuxCnc}},
  };
  for (const TCountCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TParsedProgram Program = ReadText(FixtureText(Case.Fixture));
    const TJobSettings &Settings = Case.Settings;
    const TProfilePasses Passes = FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle,
                                               Settings.ZAxisClearance, Settings.Dialect, Settings.Stock);
    TOutputLines Output;
    TProblemList Problems;
    WriteProgram(Program, Passes, Settings, Problems, Output);
    const std::string Written(Output.Text());
    const TJobSummary Summary = SummariseJob(Program, Settings);
    EXPECT_EQ(Summary.OutputBytes, Written.size());
    EXPECT_EQ(Summary.OutputLines, static_cast<std::uint64_t>(std::count(Written.begin(), Written.end(), '\n')));
    const std::size_t From = Written.find("(Go to start point)");
    const std::size_t To = Written.rfind("(Footer)");
    ASSERT_NE(From, std::string::npos);
    TToolState Tool{.X = Summary.StartX, .Z = Settings.ZAxisClearance,
                    .Feed = HeaderFeed(Settings.Header).value_or(0.0), .IncrementalCentres = IsGrbl(Settings.Dialect),
                    .Rotary = RotaryLetter(Settings.Dialect, Settings.Rotary)};
    double Rapid = 2300.0; // the fastest feed of the program, and never slower
    for (const TGCodeDefinition &Item : Program) Rapid = std::max(Rapid, Item.Feed);
    const double Seconds = FollowLines(std::string_view(Written).substr(From, To - From), Rapid, Tool);
    EXPECT_NEAR(Summary.MachineSeconds, Seconds, 1e-6);
  }
}

struct TExtentCase {
  const char *Name;
  TParsedProgram Program;
  double MinX, MaxX, MinZ, MaxZ;
};

// Input Y is output Z. An input G2 turns clockwise as drawn in X and Y.
TEST(JobSummary, ExtentHoldsThePointsThePassReachesAndTheBulgesOfArcs) {
  const TGCodeDefinition First = {.StartX = 0, .StartY = 5, .EndX = 0, .EndY = 5, .Text = "G", .Number = 0};
  const TGCodeDefinition Down = {.StartX = 0, .StartY = 5, .EndX = 0, .EndY = 0, .Text = "G", .Number = 1};
  const TExtentCase Cases[] = {
      {"lines alone", ThreeLineProfile, 0, 40, 5, 10},
      {"a half circle over the top", {First, Down, {.StartX = 0, .EndX = 20, .CentreX = 10, .Text = "G", .Number = 2}},
       0, 20, 0, 10},
      {"the same half circle under", {First, Down, {.StartX = 0, .EndX = 20, .CentreX = 10, .Text = "G", .Number = 3}},
       0, 20, -10, 5},
      {"a full circle", {First, Down, {.StartX = 0, .EndX = 0, .CentreX = -4, .Text = "G", .Number = 2}},
       -8, 0, -4, 5},
      {"a quarter that passes no extreme",
       {First, Down, {.StartX = 0, .EndX = 3, .EndY = 3, .CentreX = 3, .CentreY = 0, .Text = "G", .Number = 2}},
       0, 3, 0, 5},
      // The pass goes over by the clearance plane, at Z 20.
      {"a rapid along X is no part of the profile",
       {First, {.StartX = 0, .StartY = 5, .EndX = 10, .EndY = 0, .Text = "G", .Number = 1},
        {.StartX = 10, .EndX = 20, .Text = "G", .Number = 0},
        {.StartX = 20, .EndX = 30, .EndY = 5, .Text = "G", .Number = 1}},
       0, 30, 0, 5},
      {"a feed move before the start item, cut from its start",
       {{.StartX = 2, .EndX = 2, .Text = "G", .Number = 0},
        {.StartX = 2, .EndX = 8, .Text = "G", .Number = 1},
        {.StartX = 8, .EndX = 9, .EndY = -3, .Text = "G", .Number = 1}},
       2, 9, -3, 0},
  };
  for (const TExtentCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TJobSummary Summary = SummariseJob(Case.Program, {10, 5, 20, "F100", "M2"});
    EXPECT_NEAR(Summary.MinX, Case.MinX, 1e-9);
    EXPECT_NEAR(Summary.MaxX, Case.MaxX, 1e-9);
    EXPECT_NEAR(Summary.MinZ, Case.MinZ, 1e-9);
    EXPECT_NEAR(Summary.MaxZ, Case.MaxZ, 1e-9);
  }
}

struct TTimeCase {
  const char *Name;
  TParsedProgram Program;
  std::string Header;
  double Seconds; // one forward pass at 0, clearance 20
};

TEST(JobSummary, MachineTimeFollowsTheFeedsTheOutputSets) {
  const TGCodeDefinition First = {.StartX = 0, .StartY = 10, .EndX = 0, .EndY = 10, .Feed = 2300, .Text = "G", .Number = 0};
  const TGCodeDefinition Cut = {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 30, .EndY = 10 - 40, .Feed = 100, .Text = "G", .Number = 1};
  const TGCodeDefinition FastCut = {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 30, .EndY = 10 - 40, .Feed = 3000, .Text = "G", .Number = 1};
  const TGCodeDefinition Dwell = {.StartX = 2.5, .Text = "G", .Number = 4};
  const TGCodeDefinition Quarter = {.StartX = 30, .StartY = -30, .PriorFeed = 100, .EndX = 40, .EndY = -20, .Feed = 100, .CentreX = 30, .CentreY = -20, .Text = "G", .Number = 3};
  const TTimeCase Cases[] = {
      {"no feed in force: the reader's starting feed", {First, Cut}, "", At(10, 100) + At(50, 100) + At(50, 2300)},
      {"the header's feed", {First, Cut}, "G21 F500", At(10, 500) + At(50, 500) + At(50, 2300)},
      {"a lower-case f in the header", {First, Cut}, "f400", At(10, 400) + At(50, 400) + At(50, 2300)},
      {"a cut's own feed, and rapids at the fastest feed met", {First, FastCut}, "F500", At(10, 500) + At(50, 3000) + At(50, 3000)},
      {"a dwell by its seconds", {First, Cut, Dwell}, "F500", At(10, 500) + At(50, 500) + 2.5 + At(50, 2300)},
      {"an arc by its length", {First, Cut, Quarter}, "F500",
       At(10, 500) + At(50, 500) + At(std::numbers::pi * 10 / 2, 500) + At(40, 2300)},
  };
  for (const TTimeCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TJobSummary Summary = SummariseJob(Case.Program, {1, 5, 20, Case.Header, "M2"});
    EXPECT_NEAR(Summary.MachineSeconds, Case.Seconds, 1e-6);
  }
}

struct TStepCase {
  double TotalAngle, StepAngle;
};

// A run refuses these steps; the summary must end as well, and still shows the profile.
TEST(JobSummary, AStepTheRunRefusesGivesNoPassFigures) {
  const TStepCase Cases[] = {{360, 0.0003}, {1000001, 1}, {10, -5}, {1e20, 1}};
  for (const TStepCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.TotalAngle) + " by " + std::to_string(Case.StepAngle));
    const TJobSummary Summary = SummariseJob(ThreeLineProfile, {Case.TotalAngle, Case.StepAngle, 20, "", "M2"});
    EXPECT_TRUE(Summary.TooManyPasses);
    EXPECT_EQ(Summary.ForwardPasses + Summary.ReversePasses, 0u);
    EXPECT_EQ(Summary.OutputBytes, 0u);
    EXPECT_EQ(Summary.MaxX, 40.0);
  }
  const TJobSummary Most = SummariseJob(ThreeLineProfile, {1000000, 1, 20, "", "M2"});
  EXPECT_FALSE(Most.TooManyPasses);
  EXPECT_EQ(Most.ForwardPasses + Most.ReversePasses, 1000000u);
}

} // namespace
