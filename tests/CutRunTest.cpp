// The cut of a job: the program the run writes, simulated and measured against the part the
// fields and the fragment describe; figures against the closed forms of a turned cylinder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <numbers>
#include <string>
#include <vector>

#include "generator/JobSummary.h"
#include "run/ConversionRun.h"
#include "run/CutRun.h"
#include "run/ToolPath.h"
#include "simulation/PartStl.h"
#include "base/TextNumbers.h"
#include "support/ReadText.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

// The ridge a ball of radius Rho leaves halfway between passes Step degrees apart on radius R.
double BallScallop(double R, double Rho, double StepDegrees) {
  const double Phi = StepDegrees / 2.0 * Degree;
  return (R + Rho) * std::cos(Phi) - std::sqrt(Rho * Rho - (R + Rho) * (R + Rho) * std::sin(Phi) * std::sin(Phi)) - R;
}

TJobSettings BallJob(double Step, double StockDiameter) {
  TJobSettings Settings;
  Settings.StepAngle = Step;
  Settings.ZAxisClearance = 30.0;
  Settings.Stock = {StockDiameter, 0.0};
  Settings.Tool = {tsBall, 6.0, 90.0};
  return Settings;
}

const char *const Cylinder20 = "G0 X0 Y24\nG1 X0 Y20 F300\nG1 X40 Y20\nG1 X40 Y24\n";
// A ramp up to a turned radius of 20, the part's largest: the ridge of a step stands highest there.
const char *const Plain20 = "G0 X0 Y15\nG1 X10 Y20 F300\nG1 X40 Y20\n";

} // namespace

TEST(CutRun, TheJobsScallopIsTheClosedForm) {
  struct TCase {
    const char *Name;
    double Step, StockDiameter, Total = 360.0;
  } Cases[] = {
      {"a 48 mm stock at 10 degrees", 10.0, 48.0},
      {"a 48 mm stock at 6 degrees", 6.0, 48.0},
      // Without a stock, the cut starts from the smallest cylinder round the part: radius 24.
      {"no stock at 10 degrees", 10.0, 0.0},
      // Half a turn: the stock beyond it is not measured.
      {"a 48 mm stock at 10 degrees over 180", 10.0, 48.0, 180.0},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TJobSettings Settings = BallJob(Case.Step, Case.StockDiameter);
    Settings.TotalAngle = Case.Total;
    const TJobCut Cut = CutOfJob(ReadText(Cylinder20), {}, Settings);
    ASSERT_TRUE(Cut.Measures.Measured);
    EXPECT_EQ(Cut.Cut.RapidCuts, 0u);
    EXPECT_NEAR(Cut.Cut.Surface.OuterRadius, 24.0, 1e-9);
    const double Closed = BallScallop(20.0, 3.0, Case.Step);
    EXPECT_NEAR(Cut.Measures.MostLeft, Closed, 5e-5);
    EXPECT_EQ(Cut.Line, "cut: scallops up to " + FixedText(4, Cut.Measures.MostLeft) + " mm (X " +
                            FixedText(1, Cut.Measures.LeftX) + ", A " + FixedText(1, Cut.Measures.LeftAngle) +
                            "), nothing cut into the part");
  }
}

namespace {

// The jobs every fixture is tried with: each dialect, with and without a stock and layers, each
// tool shape; the clearance plane just above what the passes cut, the stock just round it.
struct TTriedJob {
  std::string Name;
  TJobSettings Settings;
};

std::vector<TTriedJob> TriedJobs(const TParsedProgram &Program) {
  std::vector<TTriedJob> Jobs;
  const TDialect Dialects[] = {dlLinuxCnc, dlGrbl, dlGrblY};
  const TTool Tools[] = {{tsBall, 3, 90}, {tsFlat, 4, 90}, {tsVee, 6, 60}};
  for (const TDialect Dialect : Dialects)
    for (const TTool &Tool : Tools)
      for (const bool Stock : {false, true}) {
        TJobSettings Settings;
        Settings.Header = "F300";
        Settings.StepAngle = 20.0;
        Settings.Dialect = Dialect;
        Settings.Tool = Tool;
        const TJobSummary Summary = SummariseJob(Program, Settings);
        if (!Summary.HasMotion) continue;
        const double Top = std::fmax(Summary.Check.HighestCutZ, Summary.MaxZ);
        if (Stock) Settings.Stock = {2.0 * (Top + 1.0), 2.5};
        Settings.ZAxisClearance = Top + 2.0;
        Jobs.push_back({std::string(Dialect == dlLinuxCnc ? "linuxcnc" : Dialect == dlGrbl ? "grbl" : "grbl-y") + ", " +
                            ToolName(Tool) + (Stock ? ", stock and layers" : ""),
                        Settings});
      }
  return Jobs;
}

} // namespace

// Every rapid the passes write goes by the clearance plane or straight up the tool's axis: the
// simulation follows each pass and layer of each fixture's job and finds none that cuts.
TEST(CutRun, OurOwnRapidsNeverCut) {
  const std::string Fixtures = TORNALINE_FIXTURES;
  struct TFixture {
    std::string Path;
    TReading Reading;
  };
  std::vector<TFixture> Files;
  for (const char *Folder : {"/interpreter", "/cam", "/cam/exact"})
    for (const std::string &Name : TScratchFolder::ListFolder(Fixtures + Folder))
      if (Name.size() > 3 && Name.substr(Name.size() - 3) == ".nc")
        Files.push_back({Fixtures + Folder + "/" + Name, std::string(Folder).starts_with("/cam") ? rdCam : rdExact});
  // The golden folder's fragment (the rest are programs written from it).
  Files.push_back({Fixtures + "/golden/every-dialect-line.nc", rdExact});
  ASSERT_FALSE(Files.empty());
  for (const TFixture &File : Files) {
    SCOPED_TRACE(File.Path);
    const TParsedProgram Program = ReadText(ReadFile(File.Path), File.Reading);
    std::size_t Simulated = 0;
    for (const TTriedJob &Job : TriedJobs(Program)) {
      SCOPED_TRACE(Job.Name);
      TFieldJob Fields{Job.Settings, std::nullopt};
      const TJobSummary Summary = SummariseJob(Program, Job.Settings);
      if (RunRefusal(Fields, std::nullopt, Summary.OutputBytes, Summary.Check)) continue;
      const TJobCut Cut = CutOfJob(Program, {}, Job.Settings);
      EXPECT_EQ(Cut.Cut.RapidCuts, 0u) << (Cut.Refusal ? *Cut.Refusal : "");
      EXPECT_FALSE(Cut.Refusal.has_value());
      ++Simulated;
    }
    // Not a fixture every job refuses: the check above would hold of nothing.
    EXPECT_GT(Simulated, 0u);
  }
}

namespace {

struct TStlTriangle {
  float Normal[3];
  float Corner[3][3];
};

std::vector<TStlTriangle> ReadStlFile(const std::string &Bytes) {
  std::vector<TStlTriangle> Triangles;
  if (Bytes.size() < 84) return Triangles;
  std::uint32_t Count = 0;
  std::memcpy(&Count, Bytes.data() + 80, 4);
  if (Bytes.size() != 84 + 50 * static_cast<std::size_t>(Count)) return Triangles;
  Triangles.resize(Count);
  for (std::uint32_t Index = 0; Index < Count; ++Index) {
    const char *At = Bytes.data() + 84 + 50 * static_cast<std::size_t>(Index);
    std::memcpy(Triangles[Index].Normal, At, 12);
    std::memcpy(Triangles[Index].Corner, At + 12, 36);
  }
  return Triangles;
}

// The cylinder's job on the command line: a 6 mm ball, 10 degrees, a 48 mm stock.
std::vector<std::string> CylinderArguments(const TScratchFolder &Folder) {
  WriteFile(Folder.Path("in.nc"), Cylinder20);
  return {"--header", "F300", "--clearance", "30", "--step-angle", "10", "--stock-diameter", "48",
          "--tool",   "ball", "--tool-diameter", "6"};
}

std::vector<std::string> With(std::vector<std::string> Arguments, const std::vector<std::string> &More) {
  Arguments.insert(Arguments.end(), More.begin(), More.end());
  return Arguments;
}

} // namespace

// The STL read back: the ring at mid-length lies between the turned radius and the ridge the
// closed form gives, and touches both; the conversion says the same ridge on its cut: line.
TEST(CutRunCli, StlReadBackHoldsTheClosedFormRing) {
  TScratchFolder Folder;
  const auto Arguments = CylinderArguments(Folder);
  const TCommandResult Run =
      RunCli(With(Arguments, {"--stl", Folder.Path("part.stl"), Folder.Path("in.nc"), Folder.Path("out.nc")}));
  ASSERT_EQ(Run.ExitStatus, 0) << Run.Stderr;
  const double Ridge = BallScallop(20.0, 3.0, 10.0);
  EXPECT_NE(Run.Stdout.find("cut: scallops up to " + FixedText(4, Ridge) + " mm"), std::string::npos) << Run.Stdout;
  EXPECT_NE(Run.Stdout.find(", nothing cut into the part\n"), std::string::npos) << Run.Stdout;
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"in.nc", "out.nc", "part.stl"}));

  const std::vector<TStlTriangle> Triangles = ReadStlFile(ReadFile(Folder.Path("part.stl")));
  ASSERT_FALSE(Triangles.empty());
  // The ring where the plane X 20 cuts the triangles (the columns kept along a turned
  // stretch need not fall on it): the points of their edges that cross it.
  double Lowest = 1e9, Highest = -1e9;
  std::size_t Corners = 0;
  for (const TStlTriangle &Triangle : Triangles)
    for (int Side = 0; Side < 3; ++Side) {
      const float *A = Triangle.Corner[Side], *B = Triangle.Corner[(Side + 1) % 3];
      if ((A[0] - 20.0) * (B[0] - 20.0) > 0.0 || A[0] == B[0]) continue;
      const double T = (20.0 - A[0]) / (B[0] - A[0]);
      const double Radius = std::hypot(A[1] + (B[1] - A[1]) * T, A[2] + (B[2] - A[2]) * T);
      Lowest = std::fmin(Lowest, Radius);
      Highest = std::fmax(Highest, Radius);
      ++Corners;
    }
  ASSERT_GT(Corners, 36u); // a ring round the whole turn
  // The columns kept lie within StlFlatness of the straight line between their neighbours.
  EXPECT_NEAR(Lowest, 20.0, StlFlatness + 1e-4);
  EXPECT_NEAR(Highest, 20.0 + Ridge, StlFlatness + 1e-4);
}

// The STL is a file of the user's like the output: never over an existing one, never named as
// the input or the output, and with --check the only file written.
TEST(CutRunCli, StlFollowsTheOutputFilesRules) {
  TScratchFolder Folder;
  const auto Arguments = CylinderArguments(Folder);
  const std::string In = Folder.Path("in.nc"), Out = Folder.Path("out.nc"), Stl = Folder.Path("part.stl");

  WriteFile(Stl, "the user's own");
  const TCommandResult Existing = RunCli(With(Arguments, {"--stl", Stl, In, Out}));
  EXPECT_EQ(Existing.ExitStatus, 1);
  EXPECT_EQ(Existing.Stderr,
            "An existing STL file will get overwritten.\n\nPlease delete file or change STL file name\n");
  EXPECT_EQ(ReadFile(Stl), "the user's own");
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"in.nc", "part.stl"}));
  const TCommandResult CheckExisting = RunCli(With(Arguments, {"--check", "--stl", Stl, In}));
  EXPECT_EQ(CheckExisting.ExitStatus, 1);
  EXPECT_EQ(ReadFile(Stl), "the user's own");

  const std::string Own = "The STL file must have a name of its own\n\nConversion Aborted.\n";
  const TCommandResult AsOutput = RunCli(With(Arguments, {"--stl", Out, In, Out}));
  EXPECT_EQ(AsOutput.ExitStatus, 1);
  EXPECT_EQ(AsOutput.Stderr, Own);
  const TCommandResult AsInput = RunCli(With(Arguments, {"--check", "--stl", In, In}));
  EXPECT_EQ(AsInput.ExitStatus, 1);
  EXPECT_EQ(AsInput.Stderr, Own);
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"in.nc", "part.stl"}));

  ::unlink(Stl.c_str());
  const TCommandResult Check = RunCli(With(Arguments, {"--check", "--stl", Stl, In}));
  EXPECT_EQ(Check.ExitStatus, 2) << Check.Stderr; // a finding: the tool would cut into the fragment as an outline
  EXPECT_NE(Check.Stdout.find("\ncut: scallops up to "), std::string::npos) << Check.Stdout;
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"in.nc", "part.stl"}));
  EXPECT_FALSE(ReadStlFile(ReadFile(Stl)).empty());

  // A tip of no shape cuts no surface to write.
  const TCommandResult NoTool = RunCli({"--header", "F300", "--clearance", "30", "--stl", Folder.Path("tip.stl"), In,
                                        Folder.Path("tip.nc")});
  EXPECT_EQ(NoTool.ExitStatus, 1);
  EXPECT_EQ(NoTool.Stderr, "An STL of the simulated part needs a tool:\nchoose the tool shape and the tool diameter\n\n"
                           "Conversion Aborted.\n");
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"in.nc", "part.stl"}));

  // Nothing cut, nothing to write: no pass at all.
  WriteFile(Folder.Path("still.nc"), "G0 X0 Y10\nG1 X20 F250\n");
  const TCommandResult Still = RunCli(With(Arguments, {"--check", "--stl", Folder.Path("still.stl"), Folder.Path("still.nc")}));
  EXPECT_EQ(Still.ExitStatus, 1);
  EXPECT_NE(Still.Stderr.find("No pass cuts the stock: there is no part to write as STL"), std::string::npos)
      << Still.Stderr;
  EXPECT_FALSE(FileExistsForTest(Folder.Path("still.stl")));
}

// A rapid that would cut is refused before anything is written, naming where it comes from,
// the angle and the depth; the preview and --check say the same.
TEST(CutRun, ARapidThatWouldCutIsRefused) {
  TScratchFolder Folder;
  const auto Arguments = CylinderArguments(Folder);
  const std::string In = Folder.Path("in.nc"), Out = Folder.Path("out.nc");
  // The same job with a footer that moves nothing: its lines are those the refused run would write.
  ASSERT_EQ(RunCli(With(Arguments, {In, Out})).ExitStatus, 0);
  const std::size_t Lines = CrLfLines(ReadFile(Out)).size();
  ::unlink(Out.c_str());

  // The footer plunges at the rapid rate from the clearance plane to Z 12 where the last pass
  // (A 350) ended, at X 40 beside the cylinder's shoulder: 8 mm into the material's 20 mm radius
  // at the tool's own angle, by the closed form of the ball's tip on the ray under it.
  const TCommandResult Run = RunCli(With(Arguments, {"--footer", "G0 X30 Z12", In, Out}));
  EXPECT_EQ(Run.ExitStatus, 1);
  const std::string Expected = "The footer: a rapid would cut ";
  ASSERT_EQ(Run.Stderr.substr(0, Expected.size()), Expected) << Run.Stderr;
  EXPECT_NE(Run.Stderr.find(" mm into the material at A 350.0000, X "), std::string::npos) << Run.Stderr;
  EXPECT_NE(Run.Stderr.find("\n(output line " + std::to_string(Lines) + ")\n\nConversion Aborted.\n"),
            std::string::npos)
      << Run.Stderr;
  const double Depth = std::stod(Run.Stderr.substr(Expected.size()));
  EXPECT_GE(Depth, 8.0 - 1e-4);
  EXPECT_LE(Depth, 8.0 + BallScallop(20.0, 3.0, 10.0) + 1e-4);
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"in.nc"}));

  const TCommandResult Check = RunCli(With(Arguments, {"--check", "--footer", "G0 X30 Z12", In}));
  EXPECT_EQ(Check.ExitStatus, 1);
  EXPECT_EQ(Check.Stderr, Run.Stderr);
  EXPECT_EQ(Check.Stdout.find("cut:"), std::string::npos);
}

// The step a scallop height asks for leaves that ridge on the part's largest radius: the
// simulated cut, not the closed form that gave the step, says how high it stands.
TEST(CutRun, TheScallopsStepLeavesThatRidge) {
  struct TCase {
    const char *Name;
    TTool Tool;
    double Scallop;
  } Cases[] = {
      {"6 mm ball, 0.05 mm", {tsBall, 6, 90}, 0.05},
      {"6 mm ball, 0.3 mm", {tsBall, 6, 90}, 0.3},
      {"3 mm ball, 0.01 mm", {tsBall, 3, 90}, 0.01},
      {"6 mm flat, 0.05 mm", {tsFlat, 6, 90}, 0.05},
      {"6 mm 90-degree V, 0.05 mm", {tsVee, 6, 90}, 0.05},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TJobSettings Settings = BallJob(5.0, 48.0);
    Settings.Tool = Case.Tool;
    Settings.Scallop = Case.Scallop;
    TFieldJob Job{Settings, std::nullopt};
    const TParsedProgram Program = ReadText(Plain20);
    ApplyScallop(Job, Program, {});
    ASSERT_FALSE(Job.Refusal.has_value());
    EXPECT_NE(Job.Settings.StepAngle, 5.0);
    const TJobCut Cut = CutOfJob(Program, {}, Job.Settings);
    ASSERT_TRUE(Cut.Measures.Measured);
    // The last pass's gap to 360 may be shorter than the step: the ridge is the step's.
    EXPECT_LE(Cut.Measures.MostLeft, Case.Scallop + 2e-4);
    EXPECT_GE(Cut.Measures.MostLeft, Case.Scallop - 2e-3);
  }
}

// --scallop takes the place of --step-angle and --stepover as each takes the other's, needs a
// tool, and says the step it gives as the stepover says its own.
TEST(CutRunCli, ScallopSetsTheStep) {
  TScratchFolder Folder;
  const std::string In = Folder.Path("in.nc");
  WriteFile(In, Plain20);
  const std::vector<std::string> Job = {"--header", "F300", "--clearance", "30", "--stock-diameter", "48"};
  const std::vector<std::string> Ball = {"--tool", "ball", "--tool-diameter", "6"};

  const TCommandResult Check = RunCli(With(With(Job, Ball), {"--scallop", "0.05", "--check", In}));
  EXPECT_EQ(Check.ExitStatus, 2) << Check.Stderr; // the ramp read as an outline would be cut into
  // The ball's ridge of 0.05 on radius 20 closes a triangle of sides 20.05, 23 and 3 about the
  // axis: its angle at the axis is half the step.
  const double Half = std::acos((20.05 * 20.05 + 23.0 * 23.0 - 9.0) / (2.0 * 20.05 * 23.0));
  const std::string Step = FixedText(4, std::floor(2.0 * Half / Degree * 1e4) / 1e4);
  EXPECT_NE(Check.Stdout.find("scallop 0.0500 mm for the 6 mm ball end mill on the part's largest radius, "
                              "20.0000 mm: a step angle of " + Step + " degrees\n"),
            std::string::npos)
      << Check.Stdout;
  EXPECT_NE(Check.Stdout.find("cut: scallops up to 0.05"), std::string::npos) << Check.Stdout;

  for (const char *Other : {"--step-angle", "--stepover"}) {
    SCOPED_TRACE(Other);
    const TCommandResult Both = RunCli(With(With(Job, Ball), {"--scallop", "0.05", Other, "2", "--check", In}));
    EXPECT_EQ(Both.ExitStatus, 1);
    EXPECT_NE(Both.Stderr.find("excludes"), std::string::npos) << Both.Stderr;
  }
  const TCommandResult NoTool = RunCli(With(Job, {"--scallop", "0.05", "--check", In}));
  EXPECT_EQ(NoTool.ExitStatus, 1);
  EXPECT_EQ(NoTool.Stderr, "A scallop height needs a tool:\nchoose the tool shape and the tool diameter\n\n"
                           "Conversion Aborted.\n");
  const TCommandResult Zero = RunCli(With(With(Job, Ball), {"--scallop", "0", "--check", In}));
  EXPECT_EQ(Zero.Stderr, "Please enter a value above 0 for\nthe scallop height (mm)\n\nConversion Aborted.\n");
  const TCommandResult Text = RunCli(With(With(Job, Ball), {"--scallop", "0,05", "--check", In}));
  EXPECT_EQ(Text.Stderr, "The scallop height must be a number such as 0.05,\nnot \"0,05\"\n\nConversion Aborted.\n");
  const TCommandResult Tiny = RunCli(With(With(Job, Ball), {"--scallop", "0.0000000001", "--check", In}));
  EXPECT_EQ(Tiny.ExitStatus, 1);
  EXPECT_EQ(Tiny.Stderr, "The scallop height is too small: its step of 0.0001 degrees gives\nmore than a million passes"
                         "\n\nConversion Aborted.\n");
  const TCommandResult Tinier = RunCli(With(With(Job, Ball), {"--scallop", "0.0000000000001", "--check", In}));
  EXPECT_EQ(Tinier.ExitStatus, 1);
  EXPECT_EQ(Tinier.Stderr, "The scallop height is too small: its step is under 0.0001 degrees\n\nConversion Aborted.\n");
}

// The refusal names where the rapid comes from: a line of the fragment (and the output line it
// became), the user's header or footer, or a line of the passes' own.
TEST(CutRun, TheRapidRefusalNamesItsLine) {
  const TRapidCut Rapid{93, -5.0, 30.0, 1.25};
  const std::string Cut = "a rapid would cut 1.2500 mm into the material at B -5.0000, X 30.0000";
  struct TCase {
    TRapidSource Source;
    std::uint32_t InputLine;
    std::string Text;
  } Cases[] = {
      {rsLine, 7, "Line 7: " + Cut + "\n(output line 93)"},
      {rsLine, 0, "Output line 93: " + Cut},
      {rsHeader, 0, "The G code header: " + Cut + "\n(output line 93)"},
      {rsFooter, 0, "The footer: " + Cut + "\n(output line 93)"},
  };
  for (const TCase &Case : Cases)
    EXPECT_EQ(RapidCutRefusal(Rapid, Case.InputLine, 'B', Case.Source), Case.Text + "\n\nConversion Aborted.");
}

// Read as the part's outline, the fragment gives way to the tip path that keeps the whole tool
// on or above it: the simulated cut, measured against the outline's lines and arcs both ways,
// never goes into it by more than the tip path's own tolerance, whatever the tool.
TEST(CutRun, TheOutlinesTipPathCutsNothingOfTheOutline) {
  // A bulge (G2 over the top) and a hollow (G3 under), between lines.
  const char *const Outline = "G90.1\nG0 X0 Y12\nG1 X6 Y12 F300\nG2 X18 Y12 I12 J6\nG1 X24 Y10\n"
                              "G3 X36 Y10 I30 J16\nG1 X44 Y13\n";
  const TTool Tools[] = {{tsBall, 6, 90}, {tsFlat, 4, 90}, {tsVee, 6, 60}};
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(ToolName(Tool));
    TJobSettings Settings = BallJob(10.0, 40.0);
    Settings.Tool = Tool;
    Settings.Outline = true;
    const TParsedProgram Fragment = ReadText(Outline);
    TParsedProgram Program = Fragment;
    ApplyTool(Program, Settings, "see --outline");
    const TJobCut Cut = CutOfJob(Program, Fragment, Settings);
    ASSERT_TRUE(Cut.Measures.Measured);
    EXPECT_FALSE(Cut.Refusal.has_value());
    EXPECT_LT(Cut.Measures.DeepestCut, 0.002) << Cut.Line;
    EXPECT_NE(Cut.Line.find(", nothing cut into the part"), std::string::npos) << Cut.Line;
    // The ridges between passes 10 degrees apart stand above it.
    EXPECT_GT(Cut.Measures.MostLeft, 0.01) << Cut.Line;
  }
}
