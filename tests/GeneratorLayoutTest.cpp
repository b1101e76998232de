// The layout of the output program: header and footer blocks, the start point, the angle
// loop, the problem for a profile without movement, and the streamed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/GenerateProfile.h"
#include "shape/PassAngles.h"
#include "reader/GCodeDefinition.h"
#include "base/OutputFile.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "base/RunError.h"
#include "support/TestSupport.h"
#include "support/ThreeLineProfile.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

using TLines = std::vector<std::string>;

struct TGenerated {
  TLines Lines;
  TProblemList Problems;
};

TGenerated Generate(const TParsedProgram &Program, double TotalAngle, double StepAngle, double ZAxisClearance,
                    const std::string &Header = "", const std::string &Footer = "M30") {
  TOutputLines Output;
  TGenerated Result;
  GenerateProfile(Program, Result.Problems, Output, TotalAngle, StepAngle, ZAxisClearance, Header, Footer);
  Result.Lines = CrLfLines(Output.Text());
  return Result;
}

const TLines SetUpBlock = {
    "(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Vel mode, Abs. Trans., Abs. Arc Crs)",
    "G18 G21 G40 G49 G64 G90 G90.1",
    "(Go to clearance plane)",
};

TEST(GenerateProfile, ThreeLineProfileGivesOneForwardAndOneReversePass) {
  const TGenerated Result = Generate(ThreeLineProfile, 10, 5, 20);
  EXPECT_TRUE(Result.Problems.empty());
  EXPECT_EQ(Result.Lines, (TLines{
      "(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Vel mode, Abs. Trans., Abs. Arc Crs)",
      "G18 G21 G40 G49 G64 G90 G90.1",
      "(Go to clearance plane)",
      "G0 Z20.0000",
      "(Go to start point)",
      "G0 X0.0000 Y0",
      "(Forwards Pass at angle 0.0000 )",
      "G0 A0.0000",
      "G1 Z10.0000",
      "G1 F250.0000 X20.0000 Z5.0000",
      "G1 X40.0000",
      "(Go to clearance plane)",
      "G0 Z20.0000",
      "(Reverse Pass at angle 5.0000 )",
      "G0 A5.0000",
      "G1 Z5.0000",
      "G1 X20.0000",
      "G1 F250.0000 X0.0000 Z10.0000",
      "F100.0000",
      "(Go to clearance plane)",
      "G0 Z20.0000",
      "(Footer)",
      "M30"}));
}

TEST(GenerateProfile, HeaderAndFooterAreWrittenAsTyped) {
  const TGenerated WithHeader = Generate({}, 360, 5, -1.25, "  F300 ", " M2\t");
  EXPECT_EQ(WithHeader.Lines, (TLines{"(Header)", "  F300 ", SetUpBlock[0], SetUpBlock[1], SetUpBlock[2],
                                      "G0 Z-1.2500", "(Footer)", " M2\t"}));
  const TGenerated Empty = Generate({}, 360, 5, 0, "", "");
  EXPECT_EQ(Empty.Lines, (TLines{SetUpBlock[0], SetUpBlock[1], SetUpBlock[2], "G0 Z0.0000", "(Footer)", ""}));
}

struct TNoMovementCase {
  const char *Name;
  TParsedProgram Program;
};

TEST(GenerateProfile, WithoutAMotionInYOnlyTheFixedLinesAndTheProblem) {
  const TNoMovementCase Cases[] = {
      {"empty program", {}},
      {"the first move alone", {ThreeLineProfile[0]}},
      {"moves along X only",
       {ThreeLineProfile[0], {.StartX = 0, .StartY = 10, .EndX = 30, .EndY = 10, .Text = "G", .Number = 1}}},
      {"an offset in Y is no motion",
       {{.StartX = 0, .StartY = 0, .EndX = 0, .EndY = 5, .Text = "G", .Number = 92}}},
      {"a scaling in Y is no motion", {{.StartX = 1, .StartY = 1, .EndX = 1, .EndY = 2, .Text = "G", .Number = 51}}},
      {"a dwell G4.5 is no motion", {{.StartX = 0, .StartY = 0, .EndX = 0, .EndY = 5, .Text = "G", .Number = 4.5}}},
      {"a comment is no motion", {{.StartY = 0, .EndY = 5, .Text = "(G1 Y5)", .IsComment = true}}},
      {"an F item is no motion", {{.StartY = 0, .EndY = 5, .Text = "F"}}},
  };
  for (const TNoMovementCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TGenerated Result = Generate(Case.Program, 360, 5, 10);
    EXPECT_EQ(Result.Lines, (TLines{SetUpBlock[0], SetUpBlock[1], SetUpBlock[2], "G0 Z10.0000", "(Footer)", "M30"}));
    EXPECT_EQ(Result.Problems, TProblemList{etNoMovement});
  }
}

struct TStartCase {
  const char *Name;
  TParsedProgram Program;
  TLines Expected; // from "G0 X... Y0" to the first line after the plunge
};

TEST(GenerateProfile, StartsAtTheFirstMotionThatChangesY) {
  const TGCodeDefinition First = {.StartX = 2, .StartY = 0, .EndX = 2, .EndY = 0, .Text = "G", .Number = 0};
  const TGCodeDefinition XOnly = {.StartX = 2, .StartY = 0, .EndX = 8, .EndY = 0, .Text = "G", .Number = 1};
  const TGCodeDefinition Down = {.StartX = 8, .StartY = 0, .EndX = 9, .EndY = -3, .Text = "G", .Number = 1};
  const TGCodeDefinition Arc = {.StartX = 8, .StartY = 0, .EndX = 12, .EndY = 4, .CentreX = 12, .CentreY = 0, .Text = "G", .Number = 3.5};
  const TGCodeDefinition Rapid = {.StartX = 8, .StartY = 0, .EndX = 8, .EndY = 6, .Text = "G", .Number = 0};
  // Arcs that end level with their start, before the first move in Y.
  const TGCodeDefinition Half = {.StartX = 2, .StartY = 0, .EndX = 22, .EndY = 0, .CentreX = 12, .CentreY = 0,
                                 .Text = "G", .Number = 3};
  const TGCodeDefinition Up = {.StartX = 22, .StartY = 0, .EndX = 30, .EndY = 10, .Text = "G", .Number = 1};
  const TGCodeDefinition LevelArc = {.StartX = 8, .StartY = 0, .EndX = 16, .EndY = 0, .CentreX = 12, .CentreY = 0,
                                     .Text = "G", .Number = 2};
  const TGCodeDefinition Later = {.StartX = 16, .StartY = 0, .EndX = 20, .EndY = 0, .CentreX = 18, .CentreY = 0,
                                  .Text = "G", .Number = 2.5};
  const TGCodeDefinition DownAfter = {.StartX = 20, .StartY = 0, .EndX = 21, .EndY = -3, .Text = "G", .Number = 1};
  const TStartCase Cases[] = {
      // The arc is cut from its own start, not as a full circle from the start item's start.
      {"a half circle before it: the arc's start", {First, Half, Up},
       {"G0 X2.0000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z0.0000",
        "G2 X22.0000 Z0.0000 I12.0000 K0.0000"}},
      // The reverse passes cut a feed move along X back to its start: the forward ones cut it too.
      {"a move along X, then arcs: the move's start", {First, XOnly, LevelArc, Later, DownAfter},
       {"G0 X2.0000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z0.0000", "G1 X8.0000",
        "G3 X16.0000 Z0.0000 I12.0000 K0.0000"}},
      {"a move along X before it: the move's start", {First, XOnly, Down},
       {"G0 X2.0000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z0.0000", "G1 X8.0000"}},
      {"a rapid along X before it is no cut", {First, {.StartX = 2, .EndX = 8, .Text = "G", .Number = 0}, Down},
       {"G0 X8.0000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z0.0000", "G0 Z10.0000",
        "G0 X8.0000", "G1 Z0.0000", "G1 X9.0000 Z-3.0000"}},
      {"an arc with a fractional code", {First, XOnly, Arc},
       {"G0 X2.0000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z0.0000", "G1 X8.0000"}},
      {"a rapid in Y", {Rapid, Down},
       {"G0 X8.0000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z0.0000", "G0 Z6.0000"}},
      {"a negative start Y", {{.StartX = -1.5, .StartY = -2.25, .EndX = 0, .EndY = 0, .Text = "G", .Number = 1}},
       {"G0 X-1.5000 Y0", "(Forwards Pass at angle 0.0000 )", "G0 A0.0000", "G1 Z-2.2500", "G1 X0.0000 Z0.0000"}},
  };
  for (const TStartCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TLines Lines = Generate(Case.Program, 1, 5, 10).Lines;
    ASSERT_GE(Lines.size(), 6u + Case.Expected.size());
    EXPECT_EQ(Lines[4], "(Go to start point)");
    EXPECT_EQ(TLines(Lines.begin() + 5, Lines.begin() + 5 + Case.Expected.size()), Case.Expected);
  }
}

// The reverse pass plunges to the end of the last motion line of the forward pass, not to the
// end of the last motion item: a trailing move that writes nothing does not count.
TEST(GenerateProfile, ReversePassPlungesWhereTheForwardPassEnded) {
  TParsedProgram Program = ThreeLineProfile;
  Program.push_back({.StartX = 40, .StartY = 5, .EndX = 50, .EndY = 7, .CentreX = 45, .CentreY = 5, .Text = "G", .Number = 2});
  Program.push_back({.StartX = 50, .StartY = 7, .PriorFeed = 250, .EndX = 50, .EndY = 7, .Feed = 900, .Text = "G", .Number = 1});
  const TLines Lines = Generate(Program, 10, 5, 20).Lines;
  const auto Reverse = std::find(Lines.begin(), Lines.end(), "(Reverse Pass at angle 5.0000 )");
  ASSERT_NE(Reverse, Lines.end());
  EXPECT_EQ(*(Reverse + 2), "G1 Z7.0000");
}

struct TOffsetCase {
  const char *Name;
  TParsedProgram Offsets; // G52 and G92 items placed after the start item
  std::string ForwardClearance;
};

TLines ClearanceLines(const TLines &Lines) {
  TLines Found;
  for (std::size_t I = 0; I + 1 < Lines.size(); ++I)
    if (Lines[I] == "(Go to clearance plane)") Found.push_back(Lines[I + 1]);
  return Found;
}

// A Z offset left in force by a forward pass moves its clearance line by that offset, so the
// A axis turns at the clearance plane on the machine; a reverse pass ends with no offset.
TEST(GenerateProfile, ForwardClearanceLineAllowsForTheZOffsetLeftInForce) {
  const TGCodeDefinition G92Y40 = {.StartX = 0, .StartY = 0, .EndX = 0, .EndY = 40, .Text = "G", .Number = 92};
  const TGCodeDefinition G52X2Y5 = {.StartX = 0, .StartY = 40, .EndX = 2, .EndY = 5, .Text = "G", .Number = 52};
  const TGCodeDefinition G52X1 = {.StartX = 2, .StartY = 5, .EndX = 1, .EndY = 5, .Text = "G", .Number = 52};
  const TGCodeDefinition G92Y0 = {.StartX = 0, .StartY = 40, .EndX = 0, .EndY = 0, .Text = "G", .Number = 92};
  const TGCodeDefinition G52YMinus = {.StartX = 0, .StartY = 0, .EndX = 0, .EndY = -2.5, .Text = "G", .Number = 52};
  const TOffsetCase Cases[] = {
      {"no offset item", {}, "G0 Z30.0000"},
      {"G92 Y40", {G92Y40}, "G0 Z-10.0000"},
      {"the last offset item counts", {G92Y40, G52X2Y5}, "G0 Z25.0000"},
      {"an item that changes only X keeps the Y offset", {G92Y40, G52X2Y5, G52X1}, "G0 Z25.0000"},
      {"an offset set back to 0", {G92Y40, G92Y0}, "G0 Z30.0000"},
      {"a negative offset", {G52YMinus}, "G0 Z32.5000"},
  };
  for (const TOffsetCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TParsedProgram Program = ThreeLineProfile;
    Program.insert(Program.begin() + 2, Case.Offsets.begin(), Case.Offsets.end());
    const TLines Lines = Generate(Program, 12, 5, 30).Lines;
    // Set-up, forward at 0, reverse at 5, forward at 10.
    EXPECT_EQ(ClearanceLines(Lines), (TLines{"G0 Z30.0000", Case.ForwardClearance, "G0 Z30.0000", Case.ForwardClearance}));
    // The reverse pass plunges in the frame the forward pass ended in: its plunge is unchanged.
    const auto Reverse = std::find(Lines.begin(), Lines.end(), "(Reverse Pass at angle 5.0000 )");
    ASSERT_NE(Reverse, Lines.end());
    EXPECT_EQ(*(Reverse + 2), "G1 Z5.0000");
  }
}

struct TAngleCase {
  double TotalAngle;
  double StepAngle;
  TLines PassHeaders;
};

TLines PassHeaders(const TLines &Lines) {
  TLines Headers;
  for (std::size_t I = 0; I < Lines.size(); ++I)
    if (Lines[I].rfind("(Forwards Pass", 0) == 0 || Lines[I].rfind("(Reverse Pass", 0) == 0) {
      Headers.push_back(Lines[I]);
      // The A word always repeats the angle of its pass header.
      const std::string Angle = Lines[I].substr(Lines[I].find("angle ") + 6);
      EXPECT_EQ(Lines[I + 1], "G0 A" + Angle.substr(0, Angle.size() - 2));
    }
  return Headers;
}

TEST(GenerateProfile, PassesAlternateWhileTheAngleStaysBelowTheTotal) {
  const TAngleCase Cases[] = {
      {5, 5, {"(Forwards Pass at angle 0.0000 )"}},
      {10, 5, {"(Forwards Pass at angle 0.0000 )", "(Reverse Pass at angle 5.0000 )"}},
      {12, 5, {"(Forwards Pass at angle 0.0000 )", "(Reverse Pass at angle 5.0000 )", "(Forwards Pass at angle 10.0000 )"}},
      // Three additions of 0.1 go just past 0.3: no pass at 0.3.
      {0.3, 0.1, {"(Forwards Pass at angle 0.0000 )", "(Reverse Pass at angle 0.1000 )", "(Forwards Pass at angle 0.2000 )"}},
      {0, 5, {}},
      {-10, 5, {}},
      {-10, -5, {}},
      {7, 10, {"(Forwards Pass at angle 0.0000 )"}},
  };
  for (const TAngleCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.TotalAngle) + " by " + std::to_string(Case.StepAngle));
    const TGenerated Result = Generate(ThreeLineProfile, Case.TotalAngle, Case.StepAngle, 20);
    EXPECT_EQ(PassHeaders(Result.Lines), Case.PassHeaders);
    EXPECT_EQ(CountPasses(Case.TotalAngle, Case.StepAngle, 1000), Case.PassHeaders.size());
    // The start point is written even when no pass follows.
    EXPECT_EQ(Result.Lines[5], "G0 X0.0000 Y0");
  }
}

TEST(GenerateProfile, AngleIsAccumulatedNotMultiplied) {
  // Ten additions of 0.1 stay just below 1: an eleventh pass, forward, at 1.0000.
  const TLines Headers = PassHeaders(Generate(ThreeLineProfile, 1, 0.1, 20).Lines);
  ASSERT_EQ(Headers.size(), 11u);
  EXPECT_EQ(Headers.back(), "(Forwards Pass at angle 1.0000 )");
  EXPECT_EQ(CountPasses(1, 0.1, 1000), 11u);

  const TLines Full = PassHeaders(Generate(ThreeLineProfile, 360, 5, 20).Lines);
  ASSERT_EQ(Full.size(), 72u);
  EXPECT_EQ(Full[70], "(Forwards Pass at angle 350.0000 )");
  EXPECT_EQ(Full[71], "(Reverse Pass at angle 355.0000 )");
}

TEST(GenerateProfile, AStepThatNeverReachesTheTotalStillEnds) {
  // The run refuses these steps; called directly the generator still stops.
  EXPECT_EQ(PassHeaders(Generate(ThreeLineProfile, 10, -5, 20).Lines), TLines{"(Forwards Pass at angle 0.0000 )"});
}

// A profile long enough that each pass is written to the file as a block of its own.
TParsedProgram LongProfile(int Moves) {
  TParsedProgram Program = {ThreeLineProfile[0]};
  for (int I = 0; I < Moves; ++I)
    Program.push_back({.StartX = I * 0.5, .StartY = 10.0 + (I % 7), .PriorFeed = 100, .EndX = (I + 1) * 0.5,
                       .EndY = 10.0 + ((I + 1) % 7), .Feed = 100, .Text = "G", .Number = 1});
  return Program;
}

TEST(GenerateProfile, StreamedOutputEqualsTheTextBuiltInMemory) {
  const TParsedProgram Program = LongProfile(60000); // passes of about 1.6 MB
  TOutputLines InMemory;
  TProblemList Problems;
  GenerateProfile(Program, Problems, InMemory, 20, 5, 20, "F100", "M2");

  TScratchFolder Folder;
  const std::string Path = Folder.Path("out.nc");
  TOutputFile File(Path);
  ASSERT_TRUE(File.Create());
  TOutputLines Streamed;
  Streamed.Add("(first)");
  Streamed.StreamTo(File);
  GenerateProfile(Program, Problems, Streamed, 20, 5, 20, "F100", "M2");
  Streamed.Flush();
  File.Commit();
  EXPECT_TRUE(ReadFile(Path) == "(first)\r\n" + std::string(InMemory.Text()));
  EXPECT_EQ(Streamed.Size(), InMemory.Text().size() + 9);
}

TEST(GenerateProfile, StopsPassingOnceTheFileCannotBeWritten) {
  const TParsedProgram Program = LongProfile(1000);
  TScratchFolder Folder;
  TOutputFile File(Folder.Path("out.nc"));
  ASSERT_TRUE(File.Create());
  File.Discard(); // every later write fails, as on a full disk
  TOutputLines Output;
  Output.StreamTo(File);
  TProblemList Problems;
  GenerateProfile(Program, Problems, Output, 36000, 1, 20, "", "M2");
  EXPECT_TRUE(Output.Failed());
  TOutputLines OnePass;
  GenerateProfile(Program, Problems, OnePass, 1, 1, 20, "", "M2");
  EXPECT_LE(Output.Size(), OnePass.Size());
}

} // namespace

namespace {

TEST(GenerateProfile, AFailureWhileTheReversePassIsFormattedReachesTheCaller) {
  // A path mode kept as a number beyond any integer cannot be written back.
  TParsedProgram Program = ThreeLineProfile;
  Program.push_back({.StartX = 1e30, .EndX = 1, .Text = "G", .Number = 64});
  TOutputLines Output;
  TProblemList Problems;
  try {
    GenerateProfile(Program, Problems, Output, 360, 5, 10, "", "M2");
    ADD_FAILURE() << "no error";
  } catch (const TRunError &Error) {
    EXPECT_EQ(std::string(Error.what()), "Invalid floating point operation");
  }
}

} // namespace
