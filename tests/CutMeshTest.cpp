// The simulated surface as the views draw it: the ring of a turned cylinder against the closed
// form of its scallops, the colour of every grid point kept however far the mesh is thinned
// (a cut into the part a single point wide still shows), the mesh closed and facing out, and
// the ramps' levels and scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "generator/GenerateProfile.h"
#include "simulation/CutMesh.h"
#include "simulation/CutSimulation.h"
#include "support/ReadText.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.4f", Value);
  return Text;
}

// A cylinder of radius Radius from X 0 to X 40 between two shoulders up to the stock, cut by a
// ball of Diameter at Step, as the generator writes it.
TCutResult CutCylinder(double Radius, double Stock, double Diameter, double Step) {
  const std::string Fragment = "G0 X0 Y" + Number(Stock) + "\nG1 X0 Y" + Number(Radius) + " F300\nG1 X40 Y" +
                               Number(Radius) + "\nG1 X40 Y" + Number(Stock) + "\n";
  TProblemList Problems;
  TOutputLines Output;
  GenerateProfile(ReadText(Fragment), Problems, Output, 360, Step, Stock + 5, "F300", "M2", dlLinuxCnc, {},
                  {2 * Stock, 0});
  TCutSettings Settings;
  Settings.Tool = {tsBall, Diameter, 90};
  Settings.StockRadius = Stock;
  Settings.StepAngle = Step;
  return SimulateCut(Output.Text(), Settings);
}

// The ridge a ball of radius Rho leaves halfway between passes Step apart on radius R.
double BallScallop(double R, double Rho, double Step) {
  const double Phi = Step / 2.0 * Degree;
  return (R + Rho) * std::cos(Phi) - std::sqrt(Rho * Rho - (R + Rho) * (R + Rho) * std::sin(Phi) * std::sin(Phi)) - R;
}

// A surface of one radius everywhere, by hand.
TCutSurface Even(std::size_t Columns, std::size_t Rows, float Radius) {
  TCutSurface Surface;
  Surface.Columns = {0.0, 0.05, Columns};
  Surface.Rows = Rows;
  Surface.RowAngle = 360.0 / static_cast<double>(Rows);
  Surface.OuterRadius = Radius + 2.0;
  Surface.Radii.assign(Rows * Columns, Radius);
  return Surface;
}

} // namespace

TEST(CutMesh, RingAtMidLengthIsTheClosedFormScallop) {
  struct TCase {
    const char *Name;
    double Radius, Diameter, Step;
  };
  const TCase Cases[] = {
      {"6 mm ball, 10 degrees, radius 20", 20, 6, 10},
      {"6 mm ball, 5 degrees, radius 10: rows thinned", 10, 6, 5},
      {"3 mm ball, 7.5 degrees, radius 12", 12, 3, 7.5},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const double Stock = Case.Radius + 4.0;
    const TCutResult Cut = CutCylinder(Case.Radius, Stock, Case.Diameter, Case.Step);
    const std::vector<TPartRadius> Part{{0, Stock}, {0, Case.Radius}, {40, Case.Radius}, {40, Stock}};
    const TCutMesh Mesh = CutMesh(Cut.Surface, Part, Case.Step);
    ASSERT_FALSE(Mesh.Empty());
    EXPECT_LE(Mesh.Faces.size(), CutFaceBudget + 2 * Mesh.Rows);
    const double Scallop = BallScallop(Case.Radius, Case.Diameter / 2.0, Case.Step);
    EXPECT_DOUBLE_EQ(Mesh.LeftScale, CutScaleOf(Scallop));

    // The ring at X 20, between the two kept rings either side of it (the surface runs
    // straight between them): at each pass the radius, halfway between two the ridge; its
    // colour the ridge's level, the passes' the part's own.
    double Below = -1e9, Above = 1e9;
    for (const auto &Vertex : Mesh.Vertices) {
      if (Vertex[0] <= 20.0) Below = std::max<double>(Below, Vertex[0]);
      if (Vertex[0] >= 20.0) Above = std::min<double>(Above, Vertex[0]);
    }
    ASSERT_GT(Below, -1e9);
    ASSERT_LT(Above, 1e9);
    std::map<long, std::pair<double, int>> Ring; // by the angle in hundredths of a degree
    for (std::size_t Index = 0; Index < Mesh.Vertices.size(); ++Index) {
      const auto &Vertex = Mesh.Vertices[Index];
      if (Vertex[0] != Below && Vertex[0] != Above) continue;
      const double Angle = std::atan2(Vertex[1], Vertex[2]) / Degree;
      const double Share = Above > Below ? (Vertex[0] == Below ? (Above - 20.0) : (20.0 - Below)) / (Above - Below) : 0.5;
      auto &[Radius, Level] = Ring[std::lround(std::fmod(Angle + 360.0, 360.0) * 100.0)];
      Radius += Share * std::hypot(Vertex[1], Vertex[2]);
      Level = std::max<int>(Level, Mesh.Levels[Index]);
    }
    const int Passes = static_cast<int>(std::lround(360.0 / Case.Step));
    for (int Pass = 0; Pass < Passes; ++Pass) {
      const long At = std::lround(Pass * Case.Step * 100.0), Halfway = std::lround((Pass + 0.5) * Case.Step * 100.0);
      ASSERT_TRUE(Ring.count(At) && Ring.count(Halfway)) << "pass " << Pass;
      EXPECT_NEAR(Ring[At].first, Case.Radius, 2e-3);
      EXPECT_EQ(Ring[At].second, 0);
      EXPECT_NEAR(Ring[Halfway].first, Case.Radius + Scallop, 2e-3);
      EXPECT_EQ(Ring[Halfway].second, CutLevel(Scallop, Mesh.LeftScale, Mesh.CutScale));
    }
  }
}

// The mesh keeps a few hundred columns of thousands; each kept point stands for those around it.
TEST(CutMesh, AOnePointCutIntoThePartShowsHoweverThinTheMesh) {
  struct TCase {
    const char *Name;
    std::size_t Column, Row;
    float Depth;
  };
  const TCase Cases[] = {
      {"between kept columns and rows", 1234, 301, 0.002f},
      {"on the last row", 4321, 719, 0.3f},
      {"on the first column", 0, 5, 0.05f},
      {"next to the last column", 5998, 360, 0.01f},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TCutSurface Surface = Even(6000, 720, 10.0f);
    Surface.Radii[Case.Row * Surface.Columns.Count + Case.Column] -= Case.Depth;
    const std::vector<TPartRadius> Part{{0, 10}, {Surface.Columns.X(5999), 10}};
    const TCutMesh Mesh = CutMesh(Surface, Part, 0.0);
    ASSERT_LT(Mesh.Columns, 1000u);
    ASSERT_LT(Mesh.Rows, 720u);
    EXPECT_NEAR(Mesh.Measures.DeepestCut, Case.Depth, 1e-6);
    const double X = Surface.Columns.X(Case.Column), Angle = Surface.RowDegrees(Case.Row);
    int Cuts = 0;
    for (std::size_t Index = 0; Index < Mesh.Vertices.size(); ++Index) {
      if (Mesh.Levels[Index] >= 0 || Mesh.Levels[Index] == CutNoPart) continue;
      ++Cuts;
      EXPECT_EQ(Mesh.Levels[Index], CutLevel(-Mesh.Measures.DeepestCut, Mesh.LeftScale, Mesh.CutScale));
      // Where the cut is: the nearest kept ring and row.
      const auto &Vertex = Mesh.Vertices[Index];
      const double VertexAngle = std::atan2(Vertex[1], Vertex[2]) / Degree;
      EXPECT_LT(std::fabs(std::remainder(VertexAngle - Angle, 360.0)), 360.0 / static_cast<double>(Mesh.Rows));
      EXPECT_LT(std::fabs(Vertex[0] - X), Surface.Columns.X(5999) / 2.0);
    }
    EXPECT_GE(Cuts, 1);
    // Material left nowhere: nothing blue.
    EXPECT_EQ(std::count_if(Mesh.Levels.begin(), Mesh.Levels.end(), [](std::int8_t Level) { return Level > 0; }), 0);
  }
}

// A job under a turn leaves the stock beyond its last pass: grey, and not what the legend measures.
TEST(CutMesh, BeyondTheLastPassOfAnOpenTurnIsStock) {
  TCutSurface Surface = Even(200, 72, 10.0f);
  for (std::size_t Row = 0; Row < 72; ++Row) // cut to the part up to 90 degrees, stock beyond
    if (Surface.RowDegrees(Row) > 90.0 + 1e-9)
      for (std::size_t Column = 0; Column < 200; ++Column) Surface.Radii[Row * 200 + Column] = 12.0f;
  const std::vector<TPartRadius> Part{{0, 10}, {Surface.Columns.X(199), 10}};
  const TCutMesh Mesh = CutMesh(Surface, Part, 0.0, 90.0);
  EXPECT_NEAR(Mesh.Measures.MostLeft, 0.0, 1e-9);
  for (std::size_t Index = 0; Index < Mesh.Vertices.size(); ++Index) {
    const auto &Vertex = Mesh.Vertices[Index];
    if (Vertex[1] == 0.0f && Vertex[2] == 0.0f) continue; // an end's centre
    const double Angle = std::fmod(std::atan2(Vertex[1], Vertex[2]) / Degree + 360.0, 360.0);
    EXPECT_EQ(Mesh.Levels[Index], Angle <= 90.0 + 1e-3 || Angle > 359.99 ? 0 : CutNoPart) << Angle;
  }
  // The whole turn measured: the stock stands 2 mm above the part.
  EXPECT_NEAR(CutMesh(Surface, Part, 0.0).Measures.MostLeft, 2.0, 1e-6);
}

// Every edge of a closed surface is shared by two faces that run along it in opposite ways,
// and every face of the turned surface faces away from the axis.
TEST(CutMesh, ClosedAndFacingOut) {
  const TCutResult Cut = CutCylinder(10, 14, 6, 10);
  const TCutMesh Mesh = CutMesh(Cut.Surface, {}, 10);
  ASSERT_FALSE(Mesh.Empty());
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> Edges;
  for (const TCutFace &Face : Mesh.Faces) {
    const std::size_t Corners = Face.Corners[2] == Face.Corners[3] ? 3 : 4;
    for (std::size_t C = 0; C < Corners; ++C) ++Edges[{Face.Corners[C], Face.Corners[(C + 1) % Corners]}];
    if (Face.Kind != cfSurface) continue;
    double Y = 0, Z = 0;
    for (std::size_t C = 0; C < 4; ++C) {
      Y += Mesh.Vertices[Face.Corners[C]][1];
      Z += Mesh.Vertices[Face.Corners[C]][2];
    }
    EXPECT_GT(Face.Normal[1] * Y + Face.Normal[2] * Z, 0.0);
  }
  for (const auto &[Edge, Count] : Edges) {
    EXPECT_EQ(Count, 1);
    EXPECT_EQ(Edges.count({Edge.second, Edge.first}), 1u) << Edge.first << " " << Edge.second;
  }
  // No part given: nothing to colour against.
  EXPECT_TRUE(std::all_of(Mesh.Levels.begin(), Mesh.Levels.end(), [](std::int8_t Level) { return Level == CutNoPart; }));
}

TEST(CutMesh, LevelsAndScales) {
  struct TLevelCase {
    double Off;
    int Level;
  };
  // Full scales: 1 mm of material left, 0.01 mm cut into the part; what the cut line calls
  // nothing (under a thousandth) is the part's own colour, anything more a level at least.
  const TLevelCase Levels[] = {
      {0.0, 0},      {0.0009, 0},   {-0.0009, 0},  {0.0011, 1},  {1.0 / 16, 1},   {0.07, 2},    {0.5, 8},
      {1.0, 16},     {3.0, 16},     {-0.0011, -2}, {-0.005, -8}, {-0.01, -16},    {-2.0, -16},  {NAN, CutNoPart},
  };
  for (const TLevelCase &Case : Levels) EXPECT_EQ(CutLevel(Case.Off, 1.0, 0.01), Case.Level) << Case.Off;

  const std::pair<double, double> Scales[] = {{0.6805, 1.0}, {0.12, 0.2}, {0.2, 0.2}, {3.0, 5.0}, {5.01, 10.0},
                                              {0.0, CutLeastScale}, {0.011, 0.02}, {0.0001, CutLeastScale}};
  for (const auto &[Most, Scale] : Scales) EXPECT_DOUBLE_EQ(CutScaleOf(Most), Scale) << Most;

  // The part's own colour at 0, each ramp's full colour at its end, apart from one another.
  const auto On = CutLevelColour(0), Left = CutLevelColour(CutLevels), Cut = CutLevelColour(-CutLevels);
  EXPECT_NE(On, Left);
  EXPECT_NE(On, Cut);
  EXPECT_GT(Left[2], Left[0]); // blue
  EXPECT_GT(Cut[0], Cut[2]);   // red
  EXPECT_EQ(CutLevelColour(CutLevels + 5), Left);
}
