// The cutter in the job: the tool's fields, the findings, and the vase read as its outline,
// written, then followed line by line as a controller follows it: no point of the tool under
// the outline drawn by hand here, and the tool touching it along the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "generator/ToolTravel.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

const std::string Vase = "G21\r\nG90\r\nG0 X0 Y12\r\nG1 X5 Y12 F300\r\nG1 X15 Y8\r\nG2 X25 Y8 I20 J3\r\n"
                         "G1 X35 Y14\r\nG2 X45 Y14 I40 J10\r\nG1 X60 Y10\r\nM2\r\n";

TRunFields VaseFields(const test::TScratchFolder &Folder, TToolShape Shape, std::string Diameter, bool Outline) {
  test::WriteFile(Folder.Path("vase.nc"), Vase);
  TRunFields Fields = {Folder.Path("vase.nc"), Folder.Path("out.nc"), "360", "90", "30", "", "M2"};
  Fields.ToolShape = Shape;
  Fields.ToolDiameterText = std::move(Diameter);
  Fields.Outline = Outline;
  return Fields;
}

// The vase drawn by hand, sampled every Step along X: lines, and the two clockwise arcs (centre
// (20, 3) and (40, 10), radius sqrt(50) and sqrt(41)) over their upper halves.
std::vector<std::pair<double, double>> VaseOutline(double Step) {
  std::vector<std::pair<double, double>> Points;
  const auto Line = [&](double X0, double Y0, double X1, double Y1) {
    for (double X = X0; X <= X1 + 1e-12; X += Step) Points.emplace_back(X, Y0 + (Y1 - Y0) * (X - X0) / (X1 - X0));
  };
  const auto Arc = [&](double CX, double CY, double R) { // over the top, from X = CX - 5 to CX + 5
    for (double X = CX - 5; X <= CX + 5 + 1e-12; X += Step) Points.emplace_back(X, CY + std::sqrt(R * R - (X - CX) * (X - CX)));
  };
  Line(0, 12, 5, 12);
  Line(5, 12, 15, 8);
  Arc(20, 3, std::sqrt(50.0));
  Line(25, 8, 35, 14);
  Arc(40, 10, std::sqrt(41.0));
  Line(45, 14, 60, 10);
  return Points;
}

double Lift(TToolShape Shape, double R, double U) {
  U = std::fabs(U);
  if (Shape == tsBall) return R - std::sqrt(std::max(0.0, R * R - U * U));
  if (Shape == tsVee) return U / std::tan(45.0 * std::numbers::pi / 180.0);
  return 0.0;
}

// The tip's points along the written program's feed moves at A 0, every 0.02 mm, as the
// controller's reading of each line takes it.
std::vector<std::pair<double, double>> TipPoints(const std::string &Output) {
  std::vector<std::pair<double, double>> Points;
  TToolState Tool;
  std::string_view Rest = Output;
  while (!Rest.empty()) {
    const std::size_t End = Rest.find("\r\n");
    const std::string_view Line = Rest.substr(0, End);
    Rest = End == std::string_view::npos ? std::string_view() : Rest.substr(End + 2);
    const TToolMove Move = StepTool(ReadLineWords(Line), Tool, 'A');
    if (Move.Rotary != 0.0 || (Move.Kind != mkFeed && Move.Kind != mkArc)) continue;
    if (Move.Kind == mkFeed) {
      if (Move.FromX == Move.X) continue; // the plunge from the clearance plane and the rise back
      const double Length = std::hypot(Move.X - Move.FromX, Move.Z - Move.FromZ);
      const int N = std::max(1, static_cast<int>(Length / 0.02));
      for (int I = 0; I <= N; ++I)
        Points.emplace_back(Move.FromX + (Move.X - Move.FromX) * I / N, Move.FromZ + (Move.Z - Move.FromZ) * I / N);
    } else {
      const double R = std::hypot(Move.FromX - Move.CX, Move.FromZ - Move.CZ);
      const double A0 = std::atan2(Move.FromZ - Move.CZ, Move.FromX - Move.CX);
      const double A1 = std::atan2(Move.Z - Move.CZ, Move.X - Move.CX);
      double Sweep = Move.Clockwise ? A0 - A1 : A1 - A0;
      while (Sweep <= 0) Sweep += 2 * std::numbers::pi;
      const int N = std::max(1, static_cast<int>(R * Sweep / 0.02));
      for (int I = 0; I <= N; ++I) {
        const double A = A0 + (Move.Clockwise ? -1 : 1) * Sweep * I / N;
        Points.emplace_back(Move.CX + R * std::cos(A), Move.CZ + R * std::sin(A));
      }
    }
  }
  return Points;
}

} // namespace

TEST(ToolJob, RefusesBadToolFields) {
  const std::string Aborted = "\n\nConversion Aborted.";
  const std::string Diameter = "Please enter a value above 0 for\nthe tool diameter (mm)" + Aborted;
  const std::string Angle = "Please enter a value above 0 and below 180 for\nthe V-bit angle (degrees)" + Aborted;
  const std::string NoTool =
      "The fragment read as the part's outline needs a tool:\nchoose the tool shape and the tool diameter" + Aborted;
  struct TCase {
    const char *Why;
    TToolShape Shape;
    std::string DiameterText, AngleText;
    bool Outline;
    std::string Refusal; // empty: none
  } Cases[] = {
      {"no tool at all", tsNone, "", "", false, ""},
      {"no tool, a diameter left over", tsNone, "abc", "", false, ""},
      {"a flat end mill", tsFlat, "6", "", false, ""},
      {"a tool without a diameter", tsBall, "", "", false, Diameter},
      {"a diameter of 0", tsFlat, "0", "", true, Diameter},
      {"a negative diameter", tsFlat, "-3", "", false, Diameter},
      {"a diameter that is no plain number", tsFlat, "6 mm", "", false,
       "The tool diameter must be a number such as 6,\nnot \"6 mm\"" + Aborted},
      {"a V-bit of the default angle", tsVee, "6", "", true, ""},
      {"a V-bit of 60 degrees", tsVee, "6", "60", false, ""},
      {"a V-bit of 0 degrees", tsVee, "6", "0", false, Angle},
      {"a V-bit of 180 degrees", tsVee, "6", "180", false, Angle},
      {"a V-bit angle no plain number", tsVee, "6", "9O", false,
       "The V-bit angle must be a number such as 90,\nnot \"9O\"" + Aborted},
      {"an angle for a flat end mill is not read", tsFlat, "6", "abc", false, ""},
      {"an outline without a tool", tsNone, "6", "", true, NoTool},
  };
  for (const TCase &Case : Cases) {
    TRunFields Fields = {"in.nc", "out.nc", "360", "5", "20", "", "M2"};
    Fields.ToolShape = Case.Shape;
    Fields.ToolDiameterText = Case.DiameterText;
    Fields.ToolAngleText = Case.AngleText;
    Fields.Outline = Case.Outline;
    const TFieldJob Job = JobOfFields(Fields);
    EXPECT_EQ(Job.Refusal.value_or(""), Case.Refusal) << Case.Why;
    if (!Case.Refusal.empty()) continue;
    EXPECT_EQ(Job.Settings.Tool.Shape, Case.Shape) << Case.Why;
    EXPECT_EQ(Job.Settings.Outline, Case.Outline) << Case.Why;
    if (Case.Shape == tsVee) {
      EXPECT_EQ(Job.Settings.Tool.Angle, Case.AngleText.empty() ? 90.0 : 60.0) << Case.Why;
    }
  }
}

TEST(ToolJob, WithoutOutlineTheToolChangesNoByteAndSaysHowDeepItWouldCut) {
  test::TScratchFolder Folder;
  TRunFields Fields = VaseFields(Folder, tsNone, "", false);
  test::TRecordingWindow Window;
  ProfileRun(Fields, Window);
  const std::string Plain = test::ReadFile(Fields.OutputPath);
  struct TCase {
    TToolShape Shape;
    const char *Diameter;
    std::string Sentence;
  } Cases[] = {
      {tsFlat, "6", "read as an outline, the 6 mm flat end mill would cut up to 2.27 mm into it: see --outline"},
      {tsBall, "6", "read as an outline, the 6 mm ball end mill would cut up to 0.96 mm into it: see --outline"},
      {tsFlat, "3", "read as an outline, the 3 mm flat end mill would cut up to 1.36 mm into it: see --outline"},
  };
  for (const TCase &Case : Cases) {
    Fields = VaseFields(Folder, Case.Shape, Case.Diameter, false);
    Fields.OutputPath = Folder.Path(std::to_string(Case.Shape) + Case.Diameter + ".nc");
    test::TRecordingWindow ToolWindow;
    const TRunResult Result = ProfileRun(Fields, ToolWindow);
    EXPECT_EQ(test::ReadFile(Fields.OutputPath), Plain) << Case.Sentence;
    const auto Found = std::find_if(Result.Findings.begin(), Result.Findings.end(),
                                    [](const TFinding &Finding) { return Finding.Kind == fkToolCutsIn; });
    ASSERT_NE(Found, Result.Findings.end()) << Case.Sentence;
    EXPECT_EQ(Found->Sentence, Case.Sentence);
    // The preview and --check see the same finding, in the shell's words.
    Fields.OutlineChoice = "tick \"The fragment draws the part's outline\"";
    const TInputPreview Preview = PreviewInput(Fields);
    const auto Seen = std::find_if(Preview.Findings.begin(), Preview.Findings.end(),
                                   [](const TFinding &Finding) { return Finding.Kind == fkToolCutsIn; });
    ASSERT_NE(Seen, Preview.Findings.end());
    EXPECT_EQ(Seen->Sentence, Case.Sentence.substr(0, Case.Sentence.size() - 13) +
                                  "tick \"The fragment draws the part's outline\"");
  }
}

TEST(ToolJob, OutlineRunKeepsTheToolOnOrAboveTheOutlineAndTouchesIt) {
  const auto Outline = VaseOutline(0.005);
  for (const TToolShape Shape : {tsFlat, tsBall, tsVee}) {
    test::TScratchFolder Folder;
    const TRunFields Fields = VaseFields(Folder, Shape, "6", true);
    test::TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Fields, Window);
    ASSERT_NE(Result.Outcome, roRefused) << Result.Message;
    const auto Tip = TipPoints(test::ReadFile(Fields.OutputPath));
    ASSERT_GT(Tip.size(), 1000u);
    const double R = 3.0;
    double Deepest = 0.0, FarthestAbove = 0.0;
    for (const auto &[X, Z] : Tip) {
      double Clearance = 1e9;
      for (const auto &[PX, PY] : Outline) {
        if (std::fabs(PX - X) > R) continue;
        Clearance = std::min(Clearance, Z + Lift(Shape, R, PX - X) - PY);
      }
      Deepest = std::min(Deepest, Clearance);
      FarthestAbove = std::max(FarthestAbove, Clearance);
    }
    EXPECT_GE(Deepest, -0.002) << Shape;
    // Sampling the outline every 0.005 mm on slopes of up to 0.6 leaves a few thousandths.
    EXPECT_LE(FarthestAbove, 0.015) << Shape;
    // Where the tool cannot reach, the findings say where and how much.
    const bool Named = std::any_of(Result.Findings.begin(), Result.Findings.end(),
                                   [](const TFinding &Finding) { return Finding.Kind == fkMaterialLeft; });
    EXPECT_TRUE(Named) << Shape;
  }
}

TEST(ToolJob, MaterialLeftNamesTheRange) {
  test::TScratchFolder Folder;
  TRunFields Fields = VaseFields(Folder, tsFlat, "6", true);
  const TInputPreview Preview = PreviewInput(Fields);
  std::vector<std::string> Sentences;
  for (const TFinding &Finding : Preview.Findings)
    if (Finding.Kind == fkMaterialLeft) Sentences.push_back(Finding.Sentence);
  // The inner corner at X 15, where the slope down meets the neck's arc rising: a 6 mm flat end
  // mill, held up by the arc and the slope, stands clear of Y 8 there by the least over its
  // positions that cover X 15 of the highest outline under it, swept here by hand.
  const auto Outline = VaseOutline(0.005);
  double Least = 1e9;
  for (double TipX = 12.0; TipX <= 18.0; TipX += 0.005) {
    double Highest = -1e9;
    for (const auto &[X, Y] : Outline)
      if (std::fabs(X - TipX) <= 3.0) Highest = std::max(Highest, Y);
    Least = std::min(Least, Highest - 8.0);
  }
  const auto Corner = std::find_if(Sentences.begin(), Sentences.end(), [](const std::string &Sentence) {
    return Sentence.find("(at X 15)") != std::string::npos;
  });
  ASSERT_NE(Corner, Sentences.end());
  const std::string Prefix = "the 6 mm flat end mill cannot reach the outline from X ";
  ASSERT_EQ(Corner->rfind(Prefix, 0), 0u) << *Corner;
  const std::size_t UpTo = Corner->find(": up to ");
  ASSERT_NE(UpTo, std::string::npos);
  EXPECT_NEAR(std::stod(Corner->substr(UpTo + 8)), Least, 0.011) << *Corner;
  EXPECT_NE(Corner->find(" mm is left there (at X 15)"), std::string::npos) << *Corner;
  // The preview keeps the fragment as read beside the tip path it draws.
  EXPECT_FALSE(Preview.Outline.empty());
  EXPECT_NE(Preview.Outline.size(), Preview.Program.size());
}
