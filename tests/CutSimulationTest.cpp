// The cut simulated from written programs: scallops of a turned cylinder against their closed
// forms, the grid against a brute-force sweep of the tool, the lines read as a controller
// reads them whatever the dialect, rapids that would cut, the step a scallop asks for, and
// the part written as STL and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "generator/GenerateProfile.h"
#include "simulation/CutMeasures.h"
#include "simulation/CutSimulation.h"
#include "simulation/PartStl.h"
#include "simulation/ScallopStep.h"
#include "base/TextNumbers.h"
#include "support/ReadText.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

struct TJob {
  double Total = 360.0, Step = 5.0, Clearance = 30.0;
  TDialect Dialect = dlLinuxCnc;
  TRotaryAxis Rotary;
  TStock Stock;
};

// The program the generator writes for Fragment.
std::string Written(const std::string &Fragment, const TJob &Job) {
  const TParsedProgram Program = ReadText(Fragment);
  TProblemList Problems;
  TOutputLines Output;
  GenerateProfile(Program, Problems, Output, Job.Total, Job.Step, Job.Clearance, "F300", "M2", Job.Dialect,
                  Job.Rotary, Job.Stock);
  return std::string(Output.Text());
}

std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.4f", Value);
  return Text;
}

// A cylinder of radius Radius from X 0 to X 40 between two shoulders up to the stock.
std::string Cylinder(double Radius, double Stock) {
  return "G0 X0 Y" + Number(Stock) + "\nG1 X0 Y" + Number(Radius) + " F300\nG1 X40 Y" + Number(Radius) +
         "\nG1 X40 Y" + Number(Stock) + "\n";
}

std::vector<TPartRadius> CylinderPart(double Radius, double Stock) {
  return {{0, Stock}, {0, Radius}, {40, Radius}, {40, Stock}};
}

TCutResult Simulate(const std::string &Lines, const TTool &Tool, double Stock, double Step, TDialect Dialect = dlLinuxCnc,
                    TRotaryAxis Rotary = {}, std::vector<TPartRadius> Part = {}) {
  TCutSettings Settings;
  Settings.Tool = Tool;
  Settings.StockRadius = Stock;
  Settings.StepAngle = Step;
  Settings.Dialect = Dialect;
  Settings.Rotary = Rotary;
  Settings.Part = std::move(Part);
  return SimulateCut(Lines, Settings);
}

// The highest and lowest radius over the columns from X0 to X1, every row.
struct TBand {
  double Highest = -1e9, Lowest = 1e9;
  double HighestAngle = 0.0;
};
TBand BandOver(const TCutSurface &Surface, double X0, double X1) {
  TBand Band;
  for (std::size_t Column = 0; Column < Surface.Columns.Count; ++Column) {
    const double X = Surface.Columns.X(Column);
    if (X < X0 || X > X1) continue;
    for (std::size_t Row = 0; Row < Surface.Rows; ++Row) {
      const double Radius = Surface.Radius(Row, Column);
      if (Radius > Band.Highest) {
        Band.Highest = Radius;
        Band.HighestAngle = Surface.RowDegrees(Row);
      }
      Band.Lowest = std::min(Band.Lowest, Radius);
    }
  }
  return Band;
}

// The ridge a pass leaves halfway to the next on a turned radius R, phi half the step, in
// closed form: worked out from the tool's shape in the plane across the axis.
double ClosedScallop(const TTool &Tool, double R, double Phi) {
  const double Rho = Tool.Diameter / 2.0;
  switch (Tool.Shape) {
  case tsBall:
    return (R + Rho) * std::cos(Phi) - std::sqrt(Rho * Rho - (R + Rho) * (R + Rho) * std::sin(Phi) * std::sin(Phi)) - R;
  case tsFlat:
    return R * (1.0 / std::cos(Phi) - 1.0); // while rho >= R tan phi
  case tsVee: {
    const double K = 1.0 / std::tan(Tool.Angle / 2.0 * Degree);
    return R / (std::cos(Phi) - K * std::sin(Phi)) - R;
  }
  case tsNone: break;
  }
  return 0.0;
}

struct TScallopCase {
  const char *Name;
  TTool Tool;
  double Radius, Step;
};

const TScallopCase ScallopCases[] = {
    {"6 mm ball, 10 degrees, radius 20", {tsBall, 6, 90}, 20, 10},
    {"6 mm ball, 5 degrees, radius 10", {tsBall, 6, 90}, 10, 5},
    {"3 mm ball, 7.5 degrees, radius 14", {tsBall, 3, 90}, 14, 7.5},
    {"6 mm flat, 5 degrees, radius 10", {tsFlat, 6, 90}, 10, 5},
    {"6 mm flat, 10 degrees, radius 20", {tsFlat, 6, 90}, 20, 10},
    {"6 mm 90-degree V, 6 degrees, radius 12", {tsVee, 6, 90}, 12, 6},
    {"4 mm 60-degree V, 4 degrees, radius 8", {tsVee, 4, 60}, 8, 4},
};

} // namespace

TEST(CutSimulation, ScallopsOfATurnedCylinderAreTheClosedForms) {
  for (const TScallopCase &Case : ScallopCases) {
    SCOPED_TRACE(Case.Name);
    const double Stock = Case.Radius + 4.0;
    const TJob Job{360, Case.Step, Stock + 5, dlLinuxCnc, {}, {2 * Stock, 0}};
    const TCutResult Cut = Simulate(Written(Cylinder(Case.Radius, Stock), Job), Case.Tool, Stock, Case.Step);
    ASSERT_FALSE(Cut.Surface.Empty());
    EXPECT_EQ(Cut.RapidCuts, 0u);
    const double Rho = Case.Tool.Diameter / 2.0;
    const TBand Floor = BandOver(Cut.Surface, Rho + 0.5, 40 - Rho - 0.5);
    EXPECT_NEAR(Floor.Highest - Case.Radius, ClosedScallop(Case.Tool, Case.Radius, Case.Step / 2.0 * Degree), 1e-4);
    // The ridge stands halfway between two passes; at the passes the tool cuts the radius.
    EXPECT_NEAR(std::remainder(Floor.HighestAngle - Case.Step / 2.0, Case.Step), 0.0, 1e-6);
    EXPECT_NEAR(Floor.Lowest, Case.Radius, 1e-5);
  }
}

// The example: its figure and its form.
TEST(CutSimulation, CutLineNamesTheScallopAndTheCut) {
  const TTool Ball{tsBall, 6, 90};
  const TJob Job{360, 10, 30, dlLinuxCnc, {}, {48, 0}};
  const TCutResult Cut = Simulate(Written(Cylinder(20, 24), Job), Ball, 24, 10);
  const TCutMeasures Measures = MeasureCut(Cut.Surface, CylinderPart(20, 24));
  ASSERT_TRUE(Measures.Measured);
  EXPECT_NEAR(Measures.MostLeft, 0.6805, 5e-5);
  EXPECT_EQ(CutLine(Measures, 'A'), "cut: scallops up to 0.6805 mm (X " + FixedText(1, Measures.LeftX) + ", A " +
                                        FixedText(1, Measures.LeftAngle) + "), nothing cut into the part");
  EXPECT_NEAR(std::remainder(Measures.LeftAngle - 5.0, 10.0), 0.0, 1e-9);

  // A flat end mill whose tip follows a slope of 1 in 4 cuts into it by its radius times the
  // slope, at the corner of its flat ahead of the tip, at every pass.
  const TTool Flat{tsFlat, 6, 90};
  const std::string Slope = "G0 X0 Y10\nG1 X0 Y10 F300\nG1 X40 Y20\n";
  const TCutResult Sloped = Simulate(Written(Slope, {360, 10, 30, dlLinuxCnc, {}, {48, 0}}), Flat, 24, 10);
  const TCutMeasures Gouged = MeasureCut(Sloped.Surface, {{0, 10}, {40, 20}});
  EXPECT_NEAR(Gouged.DeepestCut, 0.75, 1e-4);
  EXPECT_NEAR(std::remainder(Gouged.CutAngle, 10.0), 0.0, 1e-9);
  const std::string Line = CutLine(Gouged, 'B');
  EXPECT_NE(Line.find(", 0.7500 mm cut into the part (X "), std::string::npos) << Line;
  EXPECT_NE(Line.find(", B " + FixedText(1, Gouged.CutAngle) + ")"), std::string::npos) << Line;
}

TEST(CutSimulation, StepFromAScallopLeavesThatScallop) {
  struct TStepCase {
    const char *Name;
    TTool Tool;
    double Radius, Scallop, Step; // the step expected, 0: not pinned
  };
  const TStepCase Cases[] = {
      {"the issue's ball", {tsBall, 6, 90}, 20, 0.6805, 10.0},
      {"a fine ball finish", {tsBall, 6, 90}, 12, 0.01, 0},
      {"a flat end mill", {tsFlat, 6, 90}, 10, 0.01, 0},
      {"a V-bit", {tsVee, 6, 90}, 12, 0.2, 0},
      // Asked for more than a 2 mm flat can give: past this step the walls of two grooves
      // leave a wedge of the stock standing between them.
      {"a flat too narrow for the scallop", {tsFlat, 2, 90}, 20, 0.1, 2 * std::asin(1.0 / 24) / Degree},
  };
  for (const TStepCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const double Stock = Case.Radius + 4.0;
    const double Step = StepForScallop(Case.Tool, Case.Radius, Case.Scallop, Stock);
    if (Case.Step > 0) {
      EXPECT_NEAR(Step, Case.Step, 2e-3);
    }
    const TJob Job{360, Step, Stock + 5, dlLinuxCnc, {}, {2 * Stock, 0}};
    const TCutResult Cut = Simulate(Written(Cylinder(Case.Radius, Stock), Job), Case.Tool, Stock, Step);
    const double Rho = Case.Tool.Diameter / 2.0;
    const double Left = BandOver(Cut.Surface, Rho + 0.5, 40 - Rho - 0.5).Highest - Case.Radius;
    EXPECT_LE(Left, Case.Scallop + 2e-4);
    if (Case.Step == 0) {
      EXPECT_NEAR(Left, Case.Scallop, 2e-4);
    }
  }
  EXPECT_EQ(StepForScallop({tsNone, 0, 90}, 20, 0.1, 24), 0.0);
  EXPECT_EQ(StepForScallop({tsBall, 6, 90}, 20, 0.0, 24), 0.0);
}

// ---- The grid against a brute-force sweep of the tool ---------------------------------

namespace {

// A feed move of a hand-written pass, on the machine: a line, or an arc about (CX, CZ)
// turning counter-clockwise with X drawn to the right and Z up (G18 is seen from +Y: that is
// its G2) or clockwise (G3).
struct TMove {
  int Code;
  double X, Z, CX = 0.0, CZ = 0.0;
};

struct TPass {
  double Angle;
  double StartX;
  std::vector<TMove> Moves; // from (StartX, the first move's Z) plunged from the clearance
};

std::string PassLines(const std::vector<TPass> &Passes, double Clearance) {
  std::string Lines = "G18 G21 G90 G90.1\r\nG0 Z" + Number(Clearance) + "\r\n";
  for (const TPass &Pass : Passes) {
    Lines += "G0 X" + Number(Pass.StartX) + "\r\nG0 A" + Number(Pass.Angle) + "\r\n";
    for (const TMove &Move : Pass.Moves) {
      Lines += "G" + std::to_string(Move.Code) + " X" + Number(Move.X) + " Z" + Number(Move.Z);
      if (Move.Code >= 2) Lines += " I" + Number(Move.CX) + " K" + Number(Move.CZ);
      Lines += (&Move == &Pass.Moves.front() ? " F300" : "") + std::string("\r\n");
    }
    Lines += "G0 Z" + Number(Clearance) + "\r\n";
  }
  return Lines + "M2\r\n";
}

struct TPlace {
  double X, Z, Angle;
};

// The tool's tip set down every two micrometres along every feed move, from the clearance
// plane over the pass's start.
std::vector<TPlace> Places(const std::vector<TPass> &Passes, double Clearance) {
  std::vector<TPlace> Out;
  for (const TPass &Pass : Passes) {
    double X = Pass.StartX, Z = Clearance;
    for (const TMove &Move : Pass.Moves) {
      if (Move.Code == 1) {
        const int Steps = std::max(1, static_cast<int>(std::hypot(Move.X - X, Move.Z - Z) / 0.002));
        for (int Step = 0; Step <= Steps; ++Step)
          Out.push_back({X + (Move.X - X) * Step / Steps, Z + (Move.Z - Z) * Step / Steps, Pass.Angle});
      } else {
        const double R = std::hypot(X - Move.CX, Z - Move.CZ);
        const double From = std::atan2(Z - Move.CZ, X - Move.CX), To = std::atan2(Move.Z - Move.CZ, Move.X - Move.CX);
        double Sweep = Move.Code == 2 ? To - From : From - To; // G2: counter-clockwise as drawn
        while (Sweep <= 0) Sweep += 2 * std::numbers::pi;
        const int Steps = std::max(1, static_cast<int>(R * Sweep / 0.002));
        for (int Step = 0; Step <= Steps; ++Step) {
          const double Angle = From + (Move.Code == 2 ? 1 : -1) * Sweep * Step / Steps;
          Out.push_back({Move.CX + R * std::cos(Angle), Move.CZ + R * std::sin(Angle), Pass.Angle});
        }
      }
      X = Move.X;
      Z = Move.Z;
    }
  }
  return Out;
}

// The outermost material left on the ray at X and angle Degrees (about the rotary axis, the
// way a positive A turns it): the stock's radius, stepped down while one of the places of the
// tool holds the ray's point, then halved down to where none does.
double BruteRadius(const TTool &Tool, const std::vector<TPlace> &All, double Top, double X, double Degrees) {
  const double R = Tool.Diameter / 2.0;
  // The places near X, by the angle of their pass (the ray's sine and cosine from its axis).
  struct TGroup {
    double Sin, Cos;
    std::vector<TPlace> Places;
  };
  std::vector<TGroup> Groups;
  for (const TPlace &Place : All) {
    if (std::fabs(Place.X - X) > R) continue;
    const double Psi = (Degrees - Place.Angle) * Degree;
    if (Groups.empty() || Groups.back().Sin != std::sin(Psi)) Groups.push_back({std::sin(Psi), std::cos(Psi), {}});
    Groups.back().Places.push_back(Place);
  }
  const auto Holds = [&](double Radius) {
    for (const TGroup &Group : Groups) {
      const double Y = Radius * Group.Sin, Z = Radius * Group.Cos;
      for (const TPlace &Place : Group.Places) {
        if (Z < Place.Z) continue;
        const double Across = std::hypot(X - Place.X, Y);
        if (Across <= R && Z >= std::max(Place.Z, 0.0) + ToolLift(Tool, Across)) return true;
      }
    }
    return false;
  };
  double Radius = Top;
  if (!Holds(Radius)) return Top;
  const double Step = 0.01;
  while (Radius > 0 && Holds(Radius - Step)) Radius -= Step;
  double In = Radius, Out = Radius - Step;
  for (int Halving = 0; Halving < 16; ++Halving) {
    const double Middle = (In + Out) / 2.0;
    (Holds(Middle) ? In : Out) = Middle;
  }
  return std::max(In, 0.0);
}

// The passes back along a pass: the same moves the other way (an arc turns the other way
// about the same centre), from its end.
TPass Back(const TPass &Pass, double Angle) {
  TPass Out{Angle, Pass.Moves.back().X, {}};
  for (std::size_t Index = Pass.Moves.size(); Index-- > 0;) {
    const TMove &Move = Pass.Moves[Index];
    const double X = Index > 0 ? Pass.Moves[Index - 1].X : Pass.StartX;
    const double Z = Index > 0 ? Pass.Moves[Index - 1].Z : Move.Z;
    Out.Moves.push_back({Move.Code == 1 ? 1 : 5 - Move.Code, X, Z, Move.CX, Move.CZ});
  }
  Out.Moves.insert(Out.Moves.begin(), TMove{1, Out.StartX, Pass.Moves.back().Z});
  return Out;
}

// As the generator lays passes out, over part of a turn: a roughing layer (the profile raised
// to Z 12.5) forward, back and forward at 0, 20 and 40 degrees, then the profile itself. The
// profile: lines, a slope, an arc dipping to Z 5.
const TPass Profile{0, 0, {{1, 0, 12}, {1, 8, 12}, {1, 14, 9}, {2, 22, 9, 18, 9}, {1, 26, 13}, {1, 30, 13}}};
const TPass Layer{0, 0, {{1, 0, 12.5}, {1, 25.5, 12.5}, {1, 26, 13}, {1, 30, 13}}};
const std::vector<TPass> SmallJob = {
    Layer, Back(Layer, 20), {40, Layer.StartX, Layer.Moves}, Profile, Back(Profile, 20), {40, Profile.StartX, Profile.Moves},
};

} // namespace

TEST(CutSimulation, GridIsTheBruteForceSweep) {
  const double Top = 16.0, Clearance = 30.0;
  const std::string Lines = PassLines(SmallJob, Clearance);
  const std::vector<TPlace> All = Places(SmallJob, Clearance);
  const TTool Tools[] = {{tsFlat, 6, 90}, {tsBall, 6, 90}, {tsVee, 6, 90}};
  std::mt19937 Random(7);
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Tool.Shape == tsFlat ? "flat" : Tool.Shape == tsBall ? "ball" : "V");
    const TCutResult Cut = Simulate(Lines, Tool, Top, 5);
    const TCutSurface &Surface = Cut.Surface;
    ASSERT_FALSE(Surface.Empty());
    EXPECT_EQ(Cut.RapidCuts, 0u);
    EXPECT_EQ(Cut.Unfollowed, ufNone);
    std::uniform_int_distribution<std::size_t> Column(0, Surface.Columns.Count - 1);
    // Rows from before the first pass to past the last: the grooves' walls, the ridges
    // between passes and the untouched stock beyond.
    const std::size_t Rows = Surface.Rows;
    std::uniform_int_distribution<long> Row(-static_cast<long>(20 / Surface.RowAngle),
                                            static_cast<long>(60 / Surface.RowAngle));
    int Cut5 = 0;
    for (int Ray = 0; Ray < 60; ++Ray) {
      const std::size_t C = Column(Random);
      const std::size_t At = static_cast<std::size_t>((Row(Random) + static_cast<long>(Rows)) % static_cast<long>(Rows));
      const double X = Surface.Columns.X(C), Degrees = Surface.RowDegrees(At);
      const double Brute = BruteRadius(Tool, All, Top, X, Degrees);
      SCOPED_TRACE(testing::Message() << "X " << X << ", angle " << Degrees);
      EXPECT_NEAR(Surface.Radius(At, C), Brute, 0.003);
      if (Brute < Top - 0.5) ++Cut5;
    }
    EXPECT_GT(Cut5, 20); // most rays are cut well into the stock
  }
}

// A cap on the cells smaller than the rows alone need (a build may set one as low as it likes):
// the grid keeps a few coarse columns, each still the brute-force sweep of the tool there.
TEST(CutSimulation, GridOfFewerCellsThanRowsIsStillTheBruteForceSweep) {
  const double Top = 16.0, Clearance = 30.0;
  const std::string Lines = PassLines(SmallJob, Clearance);
  const std::vector<TPlace> All = Places(SmallJob, Clearance);
  for (const std::size_t MostCells : {std::size_t{1}, std::size_t{100}, std::size_t{4096}}) {
    SCOPED_TRACE(testing::Message() << MostCells << " cells at most");
    TCutSettings Settings;
    Settings.Tool = {tsBall, 6, 90};
    Settings.StockRadius = Top;
    Settings.StepAngle = 5;
    Settings.MostCells = MostCells;
    const TCutSurface Surface = SimulateCut(Lines, Settings).Surface;
    ASSERT_FALSE(Surface.Empty());
    ASSERT_TRUE(std::isfinite(Surface.Columns.FirstX) && std::isfinite(Surface.Columns.StepX));
    for (std::size_t C = 0; C < Surface.Columns.Count; ++C)
      for (std::size_t Row = 0; Row < Surface.Rows; Row += 7) {
        const double X = Surface.Columns.X(C), Degrees = Surface.RowDegrees(Row);
        SCOPED_TRACE(testing::Message() << "X " << X << ", angle " << Degrees);
        EXPECT_NEAR(Surface.Radius(Row, C), BruteRadius(Settings.Tool, All, Top, X, Degrees), 0.003);
      }
  }
}

namespace {

// The surface between the grid's points as it is drawn (and written as STL): straight along X
// between two columns, a chord across the angle between two rows.
double DrawnRadius(const TCutSurface &Surface, std::size_t Column, double AlongX, std::size_t Row, double AlongAngle) {
  const std::size_t Up = (Row + 1) % Surface.Rows;
  const double A0 = Surface.RowDegrees(Row) * Degree, A1 = A0 + Surface.RowAngle * Degree;
  const double Angle = A0 + (A1 - A0) * AlongAngle;
  const auto Chord = [&](std::size_t C) {
    const double R0 = Surface.Radius(Row, C), R1 = Surface.Radius(Up, C);
    // Where the ray at Angle meets the segment from R0 at A0 to R1 at A1.
    const double X0 = R0 * std::sin(A0), Y0 = R0 * std::cos(A0), X1 = R1 * std::sin(A1), Y1 = R1 * std::cos(A1);
    const double DX = std::sin(Angle), DY = std::cos(Angle);
    const double T = (X0 * DY - Y0 * DX) / ((X0 - X1) * DY - (Y0 - Y1) * DX);
    return std::hypot(X0 + (X1 - X0) * T, Y0 + (Y1 - Y0) * T);
  };
  return Chord(Column) + (Chord(Column + 1) - Chord(Column)) * AlongX;
}

} // namespace

// Between the grid's points, where one pass alone makes the surface (over the profile's arc,
// between a pass and the ridge it shares with the next), the surface drawn stays within 0.005 mm
// of the exact cut: rays anywhere in their cells against the brute-force sweep. A V-bit whose
// tip follows an arc steeper than its edge bends its cut across the angle most. (Where a ridge
// between passes, or a crease a corner of the path or the tool's rim leaves, crosses a cell
// away from its rows and columns, the surface drawn cuts the corner.)
TEST(CutSimulation, SurfaceBetweenTheGridPointsIsTheBruteForceSweep) {
  const double Top = 16.0, Clearance = 30.0;
  const std::string Lines = PassLines(SmallJob, Clearance);
  const std::vector<TPlace> All = Places(SmallJob, Clearance);
  const TTool Tools[] = {{tsFlat, 6, 90}, {tsBall, 6, 90}, {tsVee, 6, 90}, {tsVee, 4, 60}};
  std::mt19937 Random(11);
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Tool.Shape == tsFlat ? "flat" : Tool.Shape == tsBall ? "ball" : "V");
    const TCutResult Cut = Simulate(Lines, Tool, Top, 5);
    const TCutSurface &Surface = Cut.Surface;
    ASSERT_FALSE(Surface.Empty());
    std::uniform_real_distribution<double> Across(14.3, 21.7), Around(1.0, 9.0);
    for (int Ray = 0; Ray < 40; ++Ray) {
      const double X = Across(Random), Degrees = Around(Random);
      const std::size_t C = static_cast<std::size_t>((X - Surface.Columns.FirstX) / Surface.Columns.StepX);
      const std::size_t Row = static_cast<std::size_t>(Degrees / Surface.RowAngle);
      const double U = (X - Surface.Columns.X(C)) / Surface.Columns.StepX;
      const double V = (Degrees - Surface.RowDegrees(Row)) / Surface.RowAngle;
      const double Brute = BruteRadius(Tool, All, Top, X, Degrees);
      SCOPED_TRACE(testing::Message() << "X " << X << ", angle " << Degrees);
      EXPECT_NEAR(DrawnRadius(Surface, C, U, Row, V), Brute, 0.005);
    }
  }
}

// ---- The lines as a controller reads them ------------------------------------------------

namespace {

double Largest(const TCutSurface &A, const TCutSurface &B, bool Mirrored) {
  EXPECT_EQ(A.Rows, B.Rows);
  EXPECT_EQ(A.Columns.Count, B.Columns.Count);
  if (A.Rows != B.Rows || A.Columns.Count != B.Columns.Count) return 1e9;
  double Most = 0.0;
  for (std::size_t Row = 0; Row < A.Rows; ++Row)
    for (std::size_t Column = 0; Column < A.Columns.Count; ++Column) {
      const std::size_t Other = Mirrored ? (A.Rows - Row) % A.Rows : Row;
      Most = std::max(Most, std::fabs(static_cast<double>(A.Radius(Row, Column)) - B.Radius(Other, Column)));
    }
  return Most;
}

} // namespace

// The fixtures LinuxCNC's interpreter finds the dialects' conversions of to move the machine
// along the same path: their cuts are the same, the rotary axis turned the other way mirrored.
TEST(CutSimulation, EveryDialectCutsTheSamePart) {
  const TTool Ball{tsBall, 4, 90};
  struct TDialectCase {
    const char *Name;
    TDialect Dialect;
    TRotaryAxis Rotary;
    bool Mirrored;
  };
  const TDialectCase Cases[] = {
      {"grbl: relative centres, offsets in the coordinates", dlGrbl, {}, false},
      {"grbl 1.1: the rotary axis on Y", dlGrblY, {}, false},
      {"LinuxCNC with the rotary axis as B", dlLinuxCnc, {rlB, false, false}, false},
      {"grbl, turning the other way", dlGrbl, {rlA, true, true}, true},
  };
  for (const char *Fixture : {"offsets-in-x-and-y", "arcs-both-ways", "incremental", "roughing-arcs"}) {
    SCOPED_TRACE(Fixture);
    const std::string Fragment = ReadFile(std::string(TORNALINE_FIXTURES) + "/interpreter/" + Fixture + ".nc");
    const TCutResult Reference = Simulate(Written(Fragment, {360, 10, 30, dlLinuxCnc, {}, {}}), Ball, 20, 10);
    ASSERT_FALSE(Reference.Surface.Empty());
    EXPECT_EQ(Reference.Unfollowed, ufNone);
    EXPECT_LT(*std::min_element(Reference.Surface.Radii.begin(), Reference.Surface.Radii.end()), 13.0f);
    for (const TDialectCase &Case : Cases) {
      SCOPED_TRACE(Case.Name);
      const TCutResult Cut =
          Simulate(Written(Fragment, {360, 10, 30, Case.Dialect, Case.Rotary, {}}), Ball, 20, 10, Case.Dialect, Case.Rotary);
      EXPECT_EQ(Cut.Unfollowed, ufNone);
      // The fragment's own rapid at the cutting depth (arcs-both-ways ends with one) cuts
      // alike whatever the dialect.
      EXPECT_EQ(Cut.RapidCuts, Reference.RapidCuts);
      // Arc centres written relative to their start land a rounding of the fourth decimal apart.
      EXPECT_LT(Largest(Reference.Surface, Cut.Surface, Case.Mirrored), 5e-4);
      EXPECT_EQ(Cut.Surface.NegativeAngles, Case.Rotary.Reversed);
    }
  }
}

// An arc from its centre out along one ray sweeps nothing: with a radius so large that no chord
// angle is left, it asked for 0 / 0 chords (a count no integer holds: the cut never ended). It
// is the straight line from its start to its end, and cuts what that line cuts.
TEST(CutSimulation, ArcOfNoSweepAndHugeRadiusIsCutAsItsStraightLine) {
  const TTool Ball{tsBall, 6, 90};
  const auto Lines = [](const std::string &Move) {
    return "G18 G21 G90 G90.1\nG0 Z30\nG0 X0\nG0 A0\nG1 Z15 F300\n" + Move + "\nG0 Z30\nM2\n";
  };
  const TCutSurface Straight = Simulate(Lines("G1 X300000000000000 Z15"), Ball, 20, 10).Surface;
  ASSERT_FALSE(Straight.Empty());
  for (const char *Arc : {"G3 X300000000000000 Z15 I0 K15", "G2 X300000000000000 Z15 I0 K15"}) {
    SCOPED_TRACE(Arc);
    const TCutResult Cut = Simulate(Lines(Arc), Ball, 20, 10);
    EXPECT_EQ(Cut.Unfollowed, ufNone);
    ASSERT_EQ(Cut.Surface.Rows, Straight.Rows);
    ASSERT_EQ(Cut.Surface.Columns.Count, Straight.Columns.Count);
    EXPECT_EQ(Cut.Surface.Radii, Straight.Radii);
  }
}

TEST(CutSimulation, LinesAreReadAsAControllerReadsThem) {
  const char *Reference = "G18 G21 G90 G90.1\r\nG0 Z30\r\nG0 X0\r\nG0 A0\r\nG1 Z10 F300\r\nG1 X20 Z12\r\n"
                          "G2 X30 Z12 I25 K12\r\nG0 Z30\r\nG0 A90\r\nG1 Z11\r\nG1 X10\r\nG0 Z30\r\nM2\r\n";
  struct TReadCase {
    const char *Name;
    const char *Lines;
    TDialect Dialect;
    TRotaryAxis Rotary;
  };
  const TReadCase Cases[] = {
      {"line feeds alone", "G18 G21 G90 G90.1\nG0 Z30\nG0 X0\nG0 A0\nG1 Z10 F300\nG1 X20 Z12\n"
                           "G2 X30 Z12 I25 K12\nG0 Z30\nG0 A90\nG1 Z11\nG1 X10\nG0 Z30\nM2\n", dlLinuxCnc, {}},
      {"a G52 offset", "G18 G21 G90 G90.1\nG52 X5 Z2\nG0 Z28\nG0 X-5\nG0 A0\nG1 Z8 F300\nG1 X15 Z10\n"
                       "G2 X25 Z10 I20 K10\nG0 Z28\nG0 A90\nG1 Z9\nG1 X5\nG0 Z28\nM2\n", dlLinuxCnc, {}},
      {"a G92 offset", "G18 G21 G90 G90.1\nG0 Z30\nG0 X0\nG92 X10 Z40\nG0 A0\nG1 Z20 F300\nG1 X30 Z22\n"
                       "G2 X40 Z22 I35 K22\nG0 Z40\nG0 A90\nG1 Z21\nG1 X20\nG0 Z40\nG92.1\nM2\n", dlLinuxCnc, {}},
      {"relative distances and centres", "G18 G21 G90.1\nG0 Z30\nG0 X0\nG0 A0\nG91 G91.1\nG1 Z-20 F300\n"
                                         "G1 X20 Z2\nG2 X10 Z0 I5 K0\nG0 Z18\nG90\nG0 A90\nG1 Z11\nG1 X10\nG0 Z30\nM2\n",
       dlLinuxCnc, {}},
      {"modal motion, lower case, comments", "g18 g21 g90 g90.1\ng0 z30 (up)\nx0\ng0 a0 ; turn\ng1 z10 f300\n"
                                             "x20 z12\ng2 x30 z12 i25 k12\ng0 z30\na90\ng1 z11\nx10\ng0 z30\nm2\n",
       dlLinuxCnc, {}},
      {"a move in machine coordinates", "G18 G21 G90 G90.1\nG52 X7\nG0 Z30\nG0 X-7\nG0 A0\nG1 Z10 F300\n"
                                        "G1 X20 Z12 G53\nG52 X0\nG2 X30 Z12 I25 K12\nG0 Z30\nG0 A90\nG1 Z11\n"
                                        "G1 X10\nG0 Z30\nM2\n", dlLinuxCnc, {}},
      {"the rotary axis as B", "G18 G21 G90 G90.1\nG0 Z30\nG0 X0\nG0 B0 A45\nG1 Z10 F300\nG1 X20 Z12\n"
                               "G2 X30 Z12 I25 K12\nG0 Z30\nG0 B90\nG1 Z11\nG1 X10\nG0 Z30\nM2\n", dlLinuxCnc,
       {rlB, false, false}},
      {"the rotary axis on Y", "G18 G21 G90 G91.1\nG0 Z30\nG0 X0 Y0\nG1 Z10 F300\nG1 X20 Z12\n"
                               "G2 X30 Z12 I5 K0\nG0 Z30\nG0 Y90\nG1 Z11\nG1 X10\nG0 Z30\nM2\n", dlGrblY, {}},
      {"a turn written with the start of a pass", "G18 G21 G90 G90.1\nG0 Z30\nG0 X0 A0\nG1 Z10 F300\n"
                                                  "G1 X20 Z12\nG2 X30 Z12 I25 K12\nG0 Z30\nG0 A450\nG1 Z11\n"
                                                  "G1 X10\nG0 Z30\nM2\n", dlLinuxCnc, {}},
  };
  const TTool Ball{tsBall, 6, 90};
  const TCutResult Expected = Simulate(Reference, Ball, 16, 5);
  ASSERT_FALSE(Expected.Surface.Empty());
  EXPECT_LT(*std::min_element(Expected.Surface.Radii.begin(), Expected.Surface.Radii.end()), 10.01f);
  for (const TReadCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TCutResult Cut = Simulate(Case.Lines, Ball, 16, 5, Case.Dialect, Case.Rotary);
    EXPECT_EQ(Cut.Unfollowed, ufNone);
    EXPECT_EQ(Cut.Passes, Expected.Passes);
    EXPECT_LT(Largest(Expected.Surface, Cut.Surface, false), 1e-5);
  }
}

// A feed move that turns the rotary axis as it goes cuts a helix: one turn along 40 mm passes
// X 10 at 90 degrees, X 20 at 180; a rapid that turns and moves at once inside the stock cuts.
TEST(CutSimulation, MovesThatTurnTheRotaryAxisCutAlongTheTurn) {
  const char *Lines = "G18 G21 G90\nG0 Z30\nG0 X0\nG0 A0\nG1 Z10 F300\nG1 X40 A360\nG0 Z30\nM2\n";
  const TCutResult Cut = Simulate(Lines, {tsBall, 6, 90}, 16, 5);
  const TCutSurface &Surface = Cut.Surface;
  ASSERT_FALSE(Surface.Empty());
  const auto At = [&](double X, double Degrees) {
    const std::size_t Column = static_cast<std::size_t>(std::lround((X - Surface.Columns.FirstX) / Surface.Columns.StepX));
    const std::size_t Row = static_cast<std::size_t>(std::lround(Degrees / Surface.RowAngle)) % Surface.Rows;
    return static_cast<double>(Surface.Radius(Row, Column));
  };
  EXPECT_NEAR(At(10, 90), 10.0, 0.01);
  EXPECT_NEAR(At(20, 180), 10.0, 0.01);
  EXPECT_NEAR(At(30, 270), 10.0, 0.01);
  EXPECT_EQ(At(20, 0), 16.0);
  EXPECT_EQ(At(10, 270), 16.0);
  EXPECT_EQ(Cut.RapidCuts, 0u);

  const char *Rapid = "G18 G21 G90\nG0 Z30\nG0 X0\nG0 A0\nG1 Z10 F300\nG0 X20 A90\nG0 Z30\nM2\n";
  const TCutResult Turned = Simulate(Rapid, {tsBall, 6, 90}, 16, 5);
  ASSERT_TRUE(Turned.RapidCut.has_value());
  EXPECT_EQ(Turned.RapidCut->Line, 6u);
  EXPECT_NEAR(Turned.RapidCut->Depth, 6.0, 0.01);
}

TEST(CutSimulation, LinesItCannotFollowAreNamed) {
  struct TUnfollowedCase {
    const char *Name;
    const char *Lines;
    TUnfollowed Kind;
    std::size_t Line;
  };
  const TUnfollowedCase Cases[] = {
      {"an arc in the XY plane", "G17 G21 G90\nG0 Z30\nG0 X0\nG0 A0\nG1 Z10 F300\nG2 X10 Y0 I5 J0\nG0 Z30\n", ufPlane, 6},
      {"inches", "G18 G20 G90\nG0 Z1\nG0 X0\nG0 A0\nG1 Z0.4 F10\nG1 X1\nG0 Z1\n", ufInch, 2},
      {"scaling", "G18 G21 G90\nG0 Z30\nG0 X0\nG51 X2 Z2\nG0 A0\nG1 Z10 F300\nG0 Z30\n", ufScaled, 5},
      {"the tool beside the axis", "G18 G21 G90\nG0 Z30\nG0 X0 Y3\nG0 A0\nG1 Z10 F300\nG1 X10\nG0 Z30\n", ufOffAxis, 5},
      {"a turn while off the plane", "G18 G21 G90\nG0 Z30\nG0 X0\nG17\nG2 X10 Y0 I5 J0 A10\n", ufPlane, 5},
      {"a move to no number", "G18 G21 G90\nG0 Z30\nG0 X0\nG0 A0\nG1 Z10 F300\nG1 XNAN\nG1 X10 ZINF\n", ufNoNumber, 6},
  };
  for (const TUnfollowedCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TCutResult Cut = Simulate(Case.Lines, {tsBall, 6, 90}, 16, 5);
    EXPECT_EQ(Cut.Unfollowed, Case.Kind);
    EXPECT_EQ(Cut.UnfollowedLine, Case.Line);
  }
}

// ---- Rapids that would cut ----------------------------------------------------------------

TEST(CutSimulation, RapidIntoMaterialIsFoundWithItsLineAngleAndDepth) {
  // A groove at A0 down to Z10 in a stock of radius 20; then rapids: one down into the groove
  // (air: free), one down into the stock at A90, one into the groove where the part is meant
  // to stand (the part has radius 12 there: the groove cut into it).
  const char *Lines = "G18 G21 G90 G90.1\n"  // 1
                      "G0 Z30\n"              // 2
                      "G0 X0\n"               // 3
                      "G0 A0\n"               // 4
                      "G1 Z10 F300\n"         // 5
                      "G1 X40\n"              // 6
                      "G0 Z30\n"              // 7
                      "G0 X20\n"              // 8
                      "G0 Z11\n"              // 9: into the groove: air, but the part's
                      "G0 Z30\n"              // 10
                      "G0 A90\n"              // 11
                      "G0 Z15\n"              // 12: into the stock by 5
                      "G0 Z30\n"              // 13
                      "M2\n";
  const TTool Ball{tsBall, 6, 90};
  const TCutResult Free = Simulate(Lines, Ball, 20, 5);
  ASSERT_TRUE(Free.RapidCut.has_value());
  EXPECT_EQ(Free.RapidCuts, 1u);
  EXPECT_EQ(Free.RapidCut->Line, 12u);
  EXPECT_NEAR(Free.RapidCut->Angle, 90.0, 1e-9);
  EXPECT_NEAR(Free.RapidCut->X, 20.0, 0.05);
  EXPECT_NEAR(Free.RapidCut->Depth, 5.0, 5e-4); // the column nearest X 20 lies beside it

  const TCutResult WithPart = Simulate(Lines, Ball, 20, 5, dlLinuxCnc, {}, {{0, 12}, {40, 12}});
  ASSERT_TRUE(WithPart.RapidCut.has_value());
  EXPECT_EQ(WithPart.RapidCuts, 2u);
  EXPECT_EQ(WithPart.RapidCut->Line, 9u);
  EXPECT_NEAR(WithPart.RapidCut->Angle, 0.0, 1e-9);
  EXPECT_NEAR(WithPart.RapidCut->Depth, 1.0, 5e-4);
}

TEST(CutSimulation, TurnInsideTheStockIsARapidThatCuts) {
  const char *Lines = "G18 G21 G90\nG0 Z30\nG0 X10\nG0 A0\nG1 Z12 F300\nG0 A30\nG0 Z30\nM2\n";
  const TCutResult Cut = Simulate(Lines, {tsFlat, 6, 90}, 20, 5);
  ASSERT_TRUE(Cut.RapidCut.has_value());
  EXPECT_EQ(Cut.RapidCut->Line, 6u);
  EXPECT_NEAR(Cut.RapidCut->Depth, 8.0, 1e-3); // the tool's tip at 12 under the stock at 20
  EXPECT_GT(Cut.RapidCut->Angle, 0.0);
  EXPECT_LE(Cut.RapidCut->Angle, 30.0 + 1e-9);
}

// The generator's own programs never rapid through material, roughing layers included.
TEST(CutSimulation, GeneratedProgramsRapidOnlyThroughAir) {
  const char *Vase = "G21\nG90\nG0 X0 Y12\nG1 X5 Y12 F300\nG1 X15 Y8\nG2 X25 Y8 I20 J3\nG1 X35 Y14\n"
                     "G2 X45 Y14 I40 J10\nG1 X60 Y10\nM2\n";
  for (const TDialect Dialect : {dlLinuxCnc, dlGrbl, dlGrblY}) {
    for (const TStock Stock : {TStock{40, 0}, TStock{40, 3}}) {
      SCOPED_TRACE(testing::Message() << "dialect " << int(Dialect) << ", layers " << Stock.LayerDepth);
      const TCutResult Cut = Simulate(Written(Vase, {360, 5, 25, Dialect, {}, Stock}), {tsBall, 6, 90}, 20, 5, Dialect,
                                      {}, {{0, 12}, {5, 12}, {15, 8}, {60, 10}});
      EXPECT_EQ(Cut.RapidCuts, 0u);
      EXPECT_EQ(Cut.Unfollowed, ufNone);
      EXPECT_EQ(Cut.Passes, Stock.LayerDepth > 0 ? 72u * 4 : 72u);
      // Every pass is cut whole, the last one too (its lines run on past a comment with an A).
      // At X 30 the tip climbs the slope from (25, 8) to (35, 14) at Z 11; a ball whose tip
      // follows a slope m sits R (sqrt(1 + m^2) - 1) deeper into it beside its tip.
      const TCutSurface &Surface = Cut.Surface;
      const std::size_t Column = static_cast<std::size_t>(std::lround((30 - Surface.Columns.FirstX) / Surface.Columns.StepX));
      for (const double Degrees : {0.0, 5.0, 350.0, 355.0}) {
        const std::size_t Row = static_cast<std::size_t>(std::lround(Degrees / Surface.RowAngle));
        EXPECT_NEAR(Surface.Radius(Row, Column), 11.0 - 3.0 * (std::sqrt(1.0 + 0.6 * 0.6) - 1.0), 1e-4) << Degrees;
      }
    }
  }
}

// ---- The part as STL --------------------------------------------------------------------

namespace {

struct TTriangle {
  float Normal[3];
  float Corner[3][3];
};

// A binary STL read back: its header, count and triangles; false when its size does not
// match its count.
bool ReadStl(const std::string &Bytes, std::vector<TTriangle> &Triangles) {
  if (Bytes.size() < 84) return false;
  std::uint32_t Count = 0;
  std::memcpy(&Count, Bytes.data() + 80, 4);
  if (Bytes.size() != 84 + 50 * static_cast<std::size_t>(Count)) return false;
  Triangles.resize(Count);
  for (std::uint32_t Index = 0; Index < Count; ++Index) {
    const char *At = Bytes.data() + 84 + 50 * static_cast<std::size_t>(Index);
    std::memcpy(Triangles[Index].Normal, At, 12);
    std::memcpy(Triangles[Index].Corner, At + 12, 36);
  }
  return true;
}

// The edges not met exactly once each way (0 for a closed surface whose triangles all face as
// their neighbours do).
std::size_t OpenEdges(const std::vector<TTriangle> &Triangles) {
  std::map<std::array<float, 6>, int> Edges;
  for (const TTriangle &Triangle : Triangles)
    for (int Side = 0; Side < 3; ++Side) {
      const float *A = Triangle.Corner[Side], *B = Triangle.Corner[(Side + 1) % 3];
      ++Edges[{A[0], A[1], A[2], B[0], B[1], B[2]}];
    }
  std::size_t Open = 0;
  for (const auto &[Edge, Count] : Edges) {
    const auto Back = Edges.find({Edge[3], Edge[4], Edge[5], Edge[0], Edge[1], Edge[2]});
    if (Count != 1 || Back == Edges.end() || Back->second != 1) ++Open;
  }
  return Open;
}

} // namespace

TEST(PartStl, ReadBackItIsTheSimulatedPartClosedAndFacingOut) {
  const TTool Ball{tsBall, 6, 90};
  const double Radius = 10, Stock = 14, Step = 10;
  const TJob Job{360, Step, Stock + 5, dlLinuxCnc, {}, {2 * Stock, 0}};
  const TCutResult Cut = Simulate(Written(Cylinder(Radius, Stock), Job), Ball, Stock, Step);
  const TCutSurface &Surface = Cut.Surface;
  std::vector<TTriangle> Triangles;
  ASSERT_TRUE(ReadStl(PartStl(Surface, Cut.Exact.get()), Triangles));
  ASSERT_GT(Triangles.size(), 4 * Surface.Rows);

  // Closed: every edge is met once each way, which also says every triangle faces as its
  // neighbours do; and out: the volume the triangles enclose is positive, about the part's.
  ASSERT_EQ(OpenEdges(Triangles), 0u);
  double Volume = 0.0;
  for (const TTriangle &Triangle : Triangles) {
    const float *P = Triangle.Corner[0], *Q = Triangle.Corner[1], *R = Triangle.Corner[2];
    Volume += (P[0] * (Q[1] * R[2] - Q[2] * R[1]) - P[1] * (Q[0] * R[2] - Q[2] * R[0]) +
               P[2] * (Q[0] * R[1] - Q[1] * R[0])) / 6.0;
  }
  // The part: the floor at radius 10 (with its scallops) from X 0 to 40, shoulders and the
  // stock beyond, between the grid's ends.
  const double Length = Surface.Columns.X(Surface.Columns.Count - 1) - Surface.Columns.X(0);
  EXPECT_GT(Volume, std::numbers::pi * Radius * Radius * Length);
  EXPECT_LT(Volume, std::numbers::pi * Stock * Stock * Length);

  // The ring at mid-length: every corner there lies on the simulated radius at its angle, and
  // the highest is the scallop's ridge.
  const double Middle = Surface.Columns.X(0) + Length / 2.0;
  float RingX = 0.0f;
  for (const TTriangle &Triangle : Triangles)
    for (const auto &Corner : Triangle.Corner)
      if (std::fabs(Corner[0] - Middle) < std::fabs(RingX - Middle)) RingX = Corner[0];
  const std::size_t Column = static_cast<std::size_t>(std::lround((RingX - Surface.Columns.FirstX) / Surface.Columns.StepX));
  ASSERT_NEAR(Surface.Columns.X(Column), RingX, 1e-4);
  double Highest = 0.0;
  std::size_t OnRing = 0;
  for (const TTriangle &Triangle : Triangles)
    for (const auto &Corner : Triangle.Corner) {
      if (Corner[0] != RingX) continue;
      const double R = std::hypot(Corner[1], Corner[2]);
      if (R < 1e-6) continue; // the end's centre
      double Angle = std::atan2(Corner[1], Corner[2]) / Degree;
      if (Angle < 0) Angle += 360.0;
      const std::size_t Row = static_cast<std::size_t>(std::lround(Angle / Surface.RowAngle)) % Surface.Rows;
      EXPECT_NEAR(R, Surface.Radius(Row, Column), 2e-5);
      Highest = std::max(Highest, R);
      ++OnRing;
    }
  EXPECT_GE(OnRing, Surface.Rows);
  EXPECT_NEAR(Highest - Radius, ClosedScallop(Ball, Radius, Step / 2.0 * Degree), 2e-4);
}

// ---- Feed moves that turn the rotary axis ---------------------------------------------

namespace {

// A ball's tip on a helix at a constant radius: the rotary turning one way, several turns, X
// advancing Pitch a turn, in inverse-time feeds, as Lines lines of an equal share each.
std::string Helix(double Radius, double Pitch, int Turns, int Lines, bool Backwards) {
  std::string Program = "G18 G21 G90 G90.1\r\nG0 Z30.0000\r\nG0 X0.0000 A0.0000\r\nG1 Z" + Number(Radius) + " F300\r\nG93\r\n";
  for (int Line = 1; Line <= Lines; ++Line) {
    const double Along = static_cast<double>(Line) / Lines;
    const double Angle = (Backwards ? -360.0 : 360.0) * Turns * Along;
    Program += "G1 X" + Number(Pitch * Turns * Along) + " A" + Number(Angle) + " F" + Number(Lines / 10.0) + "\r\n";
  }
  return Program + "G94\r\nG0 Z30.0000\r\nM2\r\n";
}

} // namespace

// The thread a ball leaves on a helix of small pitch: in the plane through the axis, the ball's
// circle laid every pitch, its ridges rho - sqrt(rho^2 - (p / 2)^2) high (the helix's lead
// angle, p / (2 pi (r + rho)), tilts that circle by less than a micrometre here).
TEST(CutSimulation, AHelixLeavesTheThreadOfItsPitch) {
  struct THelixCase {
    const char *Name;
    double Pitch;
    int Turns, Lines;
    bool Backwards;
  } Cases[] = {
      {"one line, ten turns", 1.0, 10, 1, false},
      {"a line a turn", 1.0, 10, 10, false},
      {"turning the other way", 1.0, 10, 40, true},
      {"a finer pitch", 0.6, 12, 48, false},
  };
  const TTool Ball{tsBall, 6, 90};
  const double Rho = 3.0, R = 20.0;
  for (const THelixCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TCutResult Cut = Simulate(Helix(R, Case.Pitch, Case.Turns, Case.Lines, Case.Backwards), Ball, 24, 0);
    ASSERT_FALSE(Cut.Surface.Empty());
    EXPECT_EQ(Cut.Unfollowed, ufNone);
    EXPECT_EQ(Cut.RapidCuts, 0u);
    // Away from the thread's ends, where the ball has passed on either side.
    const double Length = Case.Pitch * Case.Turns;
    const TBand Thread = BandOver(Cut.Surface, 2.0, Length - 2.0);
    const double Ridge = Rho - std::sqrt(Rho * Rho - Case.Pitch * Case.Pitch / 4.0);
    EXPECT_NEAR(Thread.Highest - R, Ridge, 3e-4);
    EXPECT_NEAR(Thread.Lowest, R, 3e-4);
  }
}

namespace {

// A tool position on the helix: the tip at X, Z, the rotary axis at A degrees.
struct THelixPoint {
  double X = 0.0, Z = 0.0, A = 0.0;
};

// The stretches of the ray at Psi (radians, >= 0) from the tool's axis, at X, that lie inside
// the tool standing at Point: its edge, and the shank straight up from it.
void ToolOnRay(const TTool &Tool, const THelixPoint &Point, double X, double Psi,
               std::vector<std::pair<double, double>> &Stretches) {
  const double R = Tool.Diameter / 2.0, DX = X - Point.X;
  const double Half2 = R * R - DX * DX;
  if (Half2 < 0.0) return;
  const double Sin = std::sin(Psi), Cos = std::cos(Psi);
  // The shank: Y = r sin Psi within its half width, Z = r cos Psi over its bottom.
  const double Out = Sin > 0.0 ? std::sqrt(Half2) / Sin : 1e9;
  const double Bottom = Tool.Shape == tsBall ? Point.Z + R : Point.Z;
  if (Bottom / Cos <= Out) Stretches.push_back({Bottom / Cos, Out});
  if (Tool.Shape != tsBall) return;
  // The ball about its centre: r^2 - 2 r Zc cos Psi + Zc^2 + DX^2 - R^2 = 0.
  const double Zc = Point.Z + R;
  const double Disc = Zc * Zc * Cos * Cos - (Zc * Zc - Half2);
  if (Disc < 0.0) return;
  Stretches.push_back({Zc * Cos - std::sqrt(Disc), Zc * Cos + std::sqrt(Disc)});
}

// The radius the stock of radius Top is cut down to on one ray: the lowest point from which
// the ray runs inside the tools all the way out to Top (Top when no tool reaches Top).
double OpenFrom(std::vector<std::pair<double, double>> &Stretches, double Top) {
  std::sort(Stretches.begin(), Stretches.end());
  double Low = Top;
  double Start = 0.0, End = -1.0;
  for (const auto &[From, To] : Stretches) {
    if (From > End + 1e-9) {
      if (End >= Top && Start <= Top) Low = std::fmin(Low, Start);
      Start = From;
      End = To;
    } else {
      End = std::fmax(End, To);
    }
  }
  if (End >= Top && Start <= Top) Low = std::fmin(Low, Start);
  return Low;
}

} // namespace

// A helix over a profile whose radius rises and falls (a wave along X, a line of the program
// every 20 degrees), against a brute-force sweep: the tool stood every fiftieth of a degree
// along the moves as a controller runs them (X, Z and the rotary axis in step), every ray of a
// sample of the grid cut down to the lowest point from which it runs inside those tools out to
// the stock.
TEST(CutSimulation, AHelixOverAChangingRadiusCutsWhatItsToolSweeps) {
  struct TSweepCase {
    const char *Name;
    TTool Tool;
    double Pitch;
  } Cases[] = {
      {"a ball, 1 mm a turn", {tsBall, 4, 90}, 1.0},
      {"a ball, 2.5 mm a turn", {tsBall, 6, 90}, 2.5},
      {"a flat end mill, 1.5 mm a turn", {tsFlat, 4, 90}, 1.5},
  };
  const double Stock = 23.0;
  const int Turns = 6, LinesATurn = 18;
  for (const TSweepCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The line ends as written (four decimals): the brute force follows the same moves.
    std::vector<THelixPoint> Points;
    const auto Rounded = [](double Value) { return std::stod(Number(Value)); };
    for (int Line = 0; Line <= Turns * LinesATurn; ++Line) {
      const double X = Case.Pitch * Line / LinesATurn;
      Points.push_back({Rounded(X), Rounded(19.0 + 1.5 * std::sin(X * std::numbers::pi / 4.0)),
                        Rounded(360.0 * Line / LinesATurn)});
    }
    std::string Program = "G18 G21 G90\nG0 Z30\nG0 X" + Number(Points[0].X) + " A0\nG1 Z" +
                          Number(Points[0].Z) + " F300\n";
    for (std::size_t Index = 1; Index < Points.size(); ++Index)
      Program += "G1 X" + Number(Points[Index].X) + " Z" + Number(Points[Index].Z) + " A" +
                 Number(Points[Index].A) + "\n";
    Program += "G0 Z30\nM2\n";
    const TCutResult Cut = Simulate(Program, Case.Tool, Stock, 0);
    const TCutSurface &Surface = Cut.Surface;
    ASSERT_FALSE(Surface.Empty());
    EXPECT_EQ(Cut.Unfollowed, ufNone);

    std::vector<THelixPoint> Swept;
    std::vector<std::pair<double, double>> Stretches;
    for (std::size_t Index = 1; Index < Points.size(); ++Index) {
      const THelixPoint &From = Points[Index - 1], &To = Points[Index];
      const int Steps = static_cast<int>(std::ceil((To.A - From.A) / 0.02));
      for (int Step = 0; Step <= Steps; ++Step) {
        const double T = static_cast<double>(Step) / Steps;
        Swept.push_back({From.X + (To.X - From.X) * T, From.Z + (To.Z - From.Z) * T, From.A + (To.A - From.A) * T});
      }
    }
    // No tool further beside a ray than this meets it above the profile's lowest (17.5).
    const double R = Case.Tool.Diameter / 2.0;
    const double Reach = std::asin(R / 17.0) / Degree;
    // The cut the grid holds may stand this far along X from the helix's own: where a wall
    // of it stands steep (the tool's side at the helix's last turn, on the rim), the depth
    // at one X is compared with the helix's own over that stretch.
    const double Along = Case.Pitch * Surface.RowAngle / 720.0 * 1.01 + 1e-6;
    const auto Brute = [&](double X, double Angle) {
      Stretches.clear();
      for (int Turn = 0; Turn <= Turns; ++Turn) {
        const double Centre = Angle + 360.0 * Turn;
        auto Point = std::lower_bound(Swept.begin(), Swept.end(), Centre - Reach,
                                      [](const THelixPoint &P, double A) { return P.A < A; });
        for (; Point != Swept.end() && Point->A <= Centre + Reach; ++Point)
          if (std::fabs(Point->X - X) <= R) ToolOnRay(Case.Tool, *Point, X, std::fabs(Point->A - Centre) * Degree, Stretches);
      }
      // A row near 360 degrees sees the helix's start from below 0 as well.
      for (auto Point = Swept.begin(); Point != Swept.end() && Point->A <= Angle + Reach - 360.0; ++Point)
        if (std::fabs(Point->X - X) <= R) ToolOnRay(Case.Tool, *Point, X, std::fabs(Point->A + 360.0 - Angle) * Degree, Stretches);
      return OpenFrom(Stretches, Stock);
    };
    double Worst = 0.0, Deepest = 0.0;
    for (std::size_t Row = 0; Row < Surface.Rows; Row += 11) {
      const double Angle = Surface.RowDegrees(Row);
      for (std::size_t Column = 0; Column < Surface.Columns.Count; Column += 4) {
        const double X = Surface.Columns.X(Column);
        const double At = Brute(X, Angle), Before = Brute(X - Along, Angle), After = Brute(X + Along, Angle);
        const double Low = std::fmin(At, std::fmin(Before, After)), High = std::fmax(At, std::fmax(Before, After));
        const double Cut = Surface.Radius(Row, Column);
        Deepest = std::fmax(Deepest, Stock - At);
        Worst = std::fmax(Worst, std::fmax(Low - Cut, Cut - High));
      }
    }
    EXPECT_GT(Deepest, 5.0);
    EXPECT_LT(Worst, GridTolerance);
  }
}

// ---- Between the grid's points: the rays, and the STL filled in from them -------------------

namespace {

std::vector<TTriangle> StlTriangles(const std::string &Bytes) {
  std::vector<TTriangle> Triangles;
  EXPECT_TRUE(ReadStl(Bytes, Triangles));
  return Triangles;
}

// Where the ray from the axis at X and Degrees leaves the triangles last (Moller and Trumbore's
// crossing of a ray and a triangle); -1 where it meets none.
double StlRadius(const std::vector<TTriangle> &Triangles, double X, double Degrees) {
  const std::array<double, 3> D{0.0, std::sin(Degrees * Degree), std::cos(Degrees * Degree)};
  const auto Cross = [](const std::array<double, 3> &A, const std::array<double, 3> &B) {
    return std::array<double, 3>{A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
  };
  const auto Dot = [](const std::array<double, 3> &A, const std::array<double, 3> &B) {
    return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
  };
  double Outermost = -1.0;
  for (const TTriangle &Triangle : Triangles) {
    const auto &T = Triangle.Corner;
    if (X < std::min({T[0][0], T[1][0], T[2][0]}) - 1e-6 || X > std::max({T[0][0], T[1][0], T[2][0]}) + 1e-6) continue;
    const std::array<double, 3> E1{T[1][0] - T[0][0], T[1][1] - T[0][1], T[1][2] - T[0][2]};
    const std::array<double, 3> E2{T[2][0] - T[0][0], T[2][1] - T[0][1], T[2][2] - T[0][2]};
    const std::array<double, 3> H = Cross(D, E2);
    const double Det = Dot(E1, H);
    if (std::fabs(Det) < 1e-14) continue;
    const std::array<double, 3> S{X - T[0][0], -T[0][1], -T[0][2]};
    const double U = Dot(S, H) / Det;
    if (U < -1e-9 || U > 1.0 + 1e-9) continue;
    const std::array<double, 3> Q = Cross(S, E1);
    const double V = Dot(D, Q) / Det;
    if (V < -1e-9 || U + V > 1.0 + 1e-9) continue;
    Outermost = std::max(Outermost, Dot(E2, Q) / Det);
  }
  return Outermost;
}

} // namespace

// The cut on a ray anywhere, from the passes themselves, against the brute-force sweep: the
// grooves' walls, the ridges and creases between the grid's points, the stock beyond.
TEST(CutSimulation, CutOnAnyRayIsTheBruteForceSweep) {
  const double Top = 16.0, Clearance = 30.0;
  const std::string Lines = PassLines(SmallJob, Clearance);
  const std::vector<TPlace> All = Places(SmallJob, Clearance);
  const TTool Tools[] = {{tsFlat, 6, 90}, {tsBall, 6, 90}, {tsVee, 6, 90}, {tsVee, 4, 60}};
  std::mt19937 Random(5);
  std::uniform_real_distribution<double> Across(-3.0, 33.0), Around(-15.0, 55.0);
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Tool.Shape == tsFlat ? "flat" : Tool.Shape == tsBall ? "ball" : "V");
    const TCutResult Cut = Simulate(Lines, Tool, Top, 5);
    ASSERT_TRUE(Cut.Exact);
    for (int Ray = 0; Ray < 40; ++Ray) {
      const double X = Across(Random), Degrees = Around(Random);
      SCOPED_TRACE(testing::Message() << "X " << X << ", angle " << Degrees);
      EXPECT_NEAR(Cut.Exact->Radius(X, Degrees), BruteRadius(Tool, All, Top, X, Degrees), 0.003);
    }
  }
}

// The STL stays within 0.005 mm of the exact cut everywhere: on a ray its radius is the brute
// force's, or, beside a wall (where a ray a few micrometres over meets the wall's foot or its
// top), the cut within 0.005 mm along X and around (at the radius drawn) comes within 0.005 mm
// of it. The grid's
// own straight lines miss by up to millimetres there. And the STL is closed: every edge is met
// once each way.
TEST(CutSimulation, StlFollowsTheCutBetweenTheGridPoints) {
  const double Top = 16.0, Clearance = 30.0;
  const std::string Lines = PassLines(SmallJob, Clearance);
  const std::vector<TPlace> All = Places(SmallJob, Clearance);
  const TTool Tools[] = {{tsFlat, 6, 90}, {tsBall, 6, 90}, {tsVee, 4, 60}};
  std::mt19937 Random(11);
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Tool.Shape == tsFlat ? "flat" : Tool.Shape == tsBall ? "ball" : "V");
    const TCutResult Cut = Simulate(Lines, Tool, Top, 5);
    const std::vector<TTriangle> Triangles = StlTriangles(PartStl(Cut.Surface, Cut.Exact.get()));
    const std::vector<TTriangle> Plain = StlTriangles(PartStl(Cut.Surface));
    const TColumns &Columns = Cut.Surface.Columns;
    std::uniform_real_distribution<double> Across(Columns.FirstX + 0.01, Columns.X(Columns.Count - 1) - 0.01),
        Around(-15.0, 55.0);
    // The rays where the grid's straight lines miss the cut most (of many tried: walls, creases,
    // ridges between the paths), and as many anywhere.
    struct TRay {
      double Miss, X, Degrees;
    };
    std::vector<TRay> Rays;
    for (int Try = 0; Try < 4000; ++Try) {
      const double X = Across(Random), Degrees = Around(Random), At = Degrees < 0.0 ? Degrees + 360.0 : Degrees;
      const std::size_t C = static_cast<std::size_t>((X - Columns.FirstX) / Columns.StepX);
      const std::size_t Row = static_cast<std::size_t>(At / Cut.Surface.RowAngle);
      const double U = (X - Columns.X(C)) / Columns.StepX, V = (At - Cut.Surface.RowDegrees(Row)) / Cut.Surface.RowAngle;
      Rays.push_back({std::fabs(DrawnRadius(Cut.Surface, C, U, Row, V) - Cut.Exact->Radius(X, Degrees)), X, Degrees});
    }
    std::partial_sort(Rays.begin(), Rays.begin() + 30, Rays.end(), [](const TRay &A, const TRay &B) { return A.Miss > B.Miss; });
    Rays.resize(50);
    double PlainWorst = 0.0;
    for (const TRay &Ray : Rays) {
      const double X = Ray.X, Degrees = Ray.Degrees;
      SCOPED_TRACE(testing::Message() << "X " << X << ", angle " << Degrees);
      const double Drawn = StlRadius(Triangles, X, Degrees), Brute = BruteRadius(Tool, All, Top, X, Degrees);
      PlainWorst = std::max(PlainWorst, std::fabs(StlRadius(Plain, X, Degrees) - Brute));
      if (std::fabs(Drawn - Brute) <= 0.005) continue;
      double Low = Brute, High = Brute;
      for (int I = -2; I <= 2; ++I)
        for (int J = -2; J <= 2; ++J) {
          const double Near = BruteRadius(Tool, All, Top, X + I * 0.0025, Degrees + J * 0.0025 / Drawn / Degree);
          Low = std::min(Low, Near);
          High = std::max(High, Near);
        }
      EXPECT_GE(Drawn, Low - 0.005) << "brute " << Brute;
      EXPECT_LE(Drawn, High + 0.005) << "brute " << Brute;
    }
    EXPECT_GT(PlainWorst, 0.05); // the rays do cross walls and creases
    EXPECT_EQ(OpenEdges(Triangles), 0u);
  }
}

// Stopped by its bound of work part way (inside a cell, too), the STL is still closed, and
// what it filled in, the cells that bend most, follows the cut there.
TEST(CutSimulation, StlStoppedByItsBoundIsClosed) {
  const double Top = 16.0, Clearance = 30.0;
  const TTool Flat{tsFlat, 6, 90};
  const TCutResult Cut = Simulate(PassLines(SmallJob, Clearance), Flat, Top, 5);
  const std::size_t Whole = StlTriangles(PartStl(Cut.Surface, Cut.Exact.get())).size();
  const std::size_t Plain = StlTriangles(PartStl(Cut.Surface)).size();
  for (const std::size_t Bound : {std::size_t{1}, std::size_t{20000}, std::size_t{400000}}) {
    SCOPED_TRACE(Bound);
    const std::vector<TTriangle> Triangles = StlTriangles(PartStl(Cut.Surface, Cut.Exact.get(), Bound));
    EXPECT_GT(Triangles.size(), Plain);
    EXPECT_LT(Triangles.size(), Whole);
    EXPECT_EQ(OpenEdges(Triangles), 0u);
  }
}

// The most left on the part and the deepest cut into it, sought between the grid's points too:
// each where the brute-force sweep says, and none deeper near by (the part: the profile's radius
// at X, worked out here from its lines and its arc). On a grid as coarse as a long part's (its
// columns 0.4 mm apart), its points alone miss the deepest by hundredths.
TEST(CutSimulation, MeasuresAreTheBruteForceSweepsExtremes) {
  const double Top = 16.0, Clearance = 30.0;
  const std::string Lines = PassLines(SmallJob, Clearance);
  const std::vector<TPlace> All = Places(SmallJob, Clearance);
  const auto PartAt = [](double X) {
    if (X <= 8) return 12.0;
    if (X <= 14) return 12.0 - (X - 8) / 2.0;
    if (X <= 22) return 9.0 - std::sqrt(std::max(16.0 - (X - 18) * (X - 18), 0.0));
    if (X <= 26) return 9.0 + (X - 22);
    return 13.0;
  };
  std::vector<TPartRadius> Part;
  for (double X = 0; X <= 30.0001; X += 0.01) Part.push_back({X, PartAt(X)});
  const TTool Tools[] = {{tsFlat, 6, 90}, {tsBall, 6, 90}, {tsVee, 6, 90}};
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Tool.Shape == tsFlat ? "flat" : Tool.Shape == tsBall ? "ball" : "V");
    TCutSettings Settings;
    Settings.Tool = Tool;
    Settings.StockRadius = Top;
    Settings.StepAngle = 5;
    Settings.MostCells = 40000;
    const TCutResult Cut = SimulateCut(Lines, Settings);
    ASSERT_GT(Cut.Surface.Columns.StepX, 0.3);
    const TCutMeasures Measures = MeasureCut(Cut.Surface, Part, 40, Cut.Exact.get());
    ASSERT_TRUE(Measures.Measured);
    ASSERT_GT(Measures.DeepestCut, 0.05);
    const auto Off = [&](double X, double Degrees) { return BruteRadius(Tool, All, Top, X, Degrees) - PartAt(X); };
    EXPECT_NEAR(Off(Measures.LeftX, Measures.LeftAngle), Measures.MostLeft, 0.003);
    EXPECT_NEAR(Off(Measures.CutX, Measures.CutAngle), -Measures.DeepestCut, 0.003);
    const double StepX = Cut.Surface.Columns.StepX, Row = Cut.Surface.RowAngle;
    for (int I = -4; I <= 4; ++I)
      for (int J = -4; J <= 4; ++J) {
        const double X = Measures.CutX + StepX * I / 4.0, Degrees = Measures.CutAngle + Row * J / 4.0;
        if (Degrees < 0.0 || Degrees > 40.0 || X < 0.0 || X > 30.0) continue;
        EXPECT_LE(-Off(X, Degrees), Measures.DeepestCut + 0.003) << "X " << X << ", angle " << Degrees;
      }
  }
}

// A step finer than the grid's rows (more passes than its 14,400 rows): each pass is laid at the
// rows nearest it, within half a row of its own angle, and the cut stays the brute-force sweep's
// as near as that shift gives (the surface's slope across the angle times half a row).
TEST(CutSimulation, StepFinerThanTheRowsIsLaidAtTheNearestRows) {
  const double Top = 16.0, Clearance = 30.0, Step = 0.0173;
  std::vector<TPass> Passes;
  for (int Index = 0; Index <= 60; ++Index) {
    const TPass Forward{Index * Step, Profile.StartX, Profile.Moves};
    Passes.push_back(Index % 2 ? Back(Forward, Index * Step) : Forward);
  }
  const std::string Lines = PassLines(Passes, Clearance);
  const std::vector<TPlace> All = Places(Passes, Clearance);
  const TTool Ball{tsBall, 6, 90};
  const TCutResult Cut = Simulate(Lines, Ball, Top, Step);
  const TCutSurface &Surface = Cut.Surface;
  ASSERT_GT(Surface.RowAngle, Step);
  std::mt19937 Random(3);
  std::uniform_int_distribution<std::size_t> Column(0, Surface.Columns.Count - 1);
  const long Last = static_cast<long>(60 * Step / Surface.RowAngle);
  std::uniform_int_distribution<long> Row(-40, Last + 40);
  for (int Ray = 0; Ray < 24; ++Ray) {
    const std::size_t C = Column(Random);
    const std::size_t At = static_cast<std::size_t>((Row(Random) + static_cast<long>(Surface.Rows)) % static_cast<long>(Surface.Rows));
    const double X = Surface.Columns.X(C), Degrees = Surface.RowDegrees(At);
    SCOPED_TRACE(testing::Message() << "X " << X << ", angle " << Degrees);
    // The brute force's radius over the half row either side: the grid's lies within it.
    double Low = 1e9, High = -1e9;
    for (int Half = -2; Half <= 2; ++Half) {
      const double Brute = BruteRadius(Ball, All, Top, X, Degrees + Half * Surface.RowAngle / 4.0);
      Low = std::min(Low, Brute);
      High = std::max(High, Brute);
    }
    EXPECT_GE(Surface.Radius(At, C), Low - 0.003);
    EXPECT_LE(Surface.Radius(At, C), High + 0.003);
  }
}
