// The turned part in numbers: the radius the passes leave over X, the stations round the turn
// that follow the passes, an open turn left open, a long profile sampled without losing a
// groove, and the stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "shape/PartMesh.h"
#include "support/MotionItems.h"

using namespace tornaline;
using tornaline::test::Motion;

namespace {

// Feed moves through the points, in order.
TParsedProgram Cuts(std::initializer_list<std::pair<double, double>> Points) {
  TParsedProgram Program;
  for (auto From = Points.begin(), To = From + 1; To != Points.end(); ++From, ++To)
    Program.push_back(Motion(1, From->first, From->second, To->first, To->second));
  return Program;
}

std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.12g", std::round(Value * 1000) / 1000 + 0.0);
  return Text;
}

// "(0 10) (20 5) | (30 5) (40 5)": each run's points.
std::string Runs(const std::vector<std::vector<TPartPoint>> &Meridian) {
  std::string Text;
  for (const std::vector<TPartPoint> &Run : Meridian) {
    if (!Text.empty()) Text += " | ";
    for (std::size_t I = 0; I < Run.size(); ++I)
      Text += (I ? " (" : "(") + Number(Run[I].X) + " " + Number(Run[I].R) + ")";
  }
  return Text;
}

// The stations' angles that carry a pass line.
std::vector<std::string> LineAngles(const TPartMesh &Mesh) {
  std::vector<std::string> Angles;
  for (std::size_t I = 0; I < Mesh.Stations.size(); ++I)
    if (Mesh.PassStations[I]) Angles.push_back(Number(Mesh.Stations[I]));
  return Angles;
}

double Azimuth(const TPartVertex &Vertex) {
  const double Degrees = std::atan2(Vertex.Y, Vertex.Z) * 180.0 / std::numbers::pi;
  return Degrees < -1e-9 ? Degrees + 360.0 : std::max(Degrees, 0.0);
}

std::size_t CountKind(const TPartMesh &Mesh, TPartFaceKind Kind) {
  return static_cast<std::size_t>(
      std::count_if(Mesh.Faces.begin(), Mesh.Faces.end(), [Kind](const TPartFace &Face) { return Face.Kind == Kind; }));
}

} // namespace

TEST(PartMesh, RadiusIsTheLowestCutAtEachX) {
  struct TCase {
    const char *Name;
    TParsedProgram Program;
    const char *Meridian;
  };
  const TCase Cases[] = {
      {"a slope, then straight on", Cuts({{0, 10}, {20, 5}, {40, 5}}), "(0 10) (20 5) (40 5)"},
      {"a step down", Cuts({{0, 10}, {3, 10}, {3, 5}, {6, 5}}), "(0 10) (3 10) (3 5) (6 5)"},
      {"a groove cut straight down and up", Cuts({{0, 10}, {3, 10}, {3, 4}, {3, 10}, {6, 10}}),
       "(0 10) (3 10) (3 4) (3 10) (6 10)"},
      {"back over the cut, lower: the lower one stays", Cuts({{0, 10}, {10, 10}, {0, 6}}), "(0 6) (10 10)"},
      {"two cuts crossing between their ends",
       {Motion(1, 0, 0, 10, 10), Motion(0, 10, 10, 10, 0), Motion(1, 10, 0, 0, 10)}, "(0 0) (5 5) (10 0)"},
      {"past the axis nothing is left", Cuts({{0, 5}, {10, -5}}), "(0 5) (5 0) (10 0)"},
      {"a jump in X leaves two parts", {Motion(1, 0, 5, 4, 5), Motion(1, 6, 5, 10, 5)},
       "(0 5) (4 5) | (6 5) (10 5)"},
      {"a rapid cuts as a feed does", {Motion(1, 0, 8, 10, 8), Motion(0, 10, 8, 20, 2)}, "(0 8) (10 8) (20 2)"},
  };
  for (const TCase &Case : Cases)
    EXPECT_EQ(Runs(PartMeridian(PreviewShape(Case.Program), 2000)), Case.Meridian) << Case.Name;
}

TEST(PartMesh, ArcsAreRoundOnThePart) {
  // A half circle of radius 5 over (5 0): the radius at X is the circle's height there.
  const TPartMesh Mesh = PartMesh(PreviewShape({Motion(1, 0, 1, 0, 0), Motion(2, 0, 0, 10, 0, 5, 0)}), {});
  ASSERT_EQ(Mesh.Missing, pmNone);
  ASSERT_EQ(Mesh.Meridian.size(), 1u);
  EXPECT_GT(Mesh.Meridian.front().size(), 16u);
  for (const TPartPoint &Point : Mesh.Meridian.front())
    EXPECT_NEAR(Point.R, std::sqrt(std::max(0.0, 25.0 - (Point.X - 5) * (Point.X - 5))), 0.01) << Point.X;
}

TEST(PartMesh, VerticesLieOnTheMeridianAtTheStations) {
  const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 10}, {3, 10}, {3, 4}, {8, 6}})), {90, 10, {}});
  ASSERT_EQ(Mesh.Meridian.size(), 1u);
  std::size_t Surface = 0;
  for (const TPartFace &Face : Mesh.Faces) {
    if (Face.Kind != pfSurface) continue;
    ++Surface;
    for (const std::uint32_t Corner : Face.Corners) {
      const TPartVertex &Vertex = Mesh.Vertices[Corner];
      const double Radius = std::hypot(Vertex.Y, Vertex.Z);
      const auto &Run = Mesh.Meridian.front();
      EXPECT_TRUE(std::any_of(Run.begin(), Run.end(), [&](const TPartPoint &Point) {
        return Point.X == Vertex.X && std::abs(Point.R - Radius) < 1e-9;
      }));
      const double Angle = Azimuth(Vertex);
      EXPECT_TRUE(std::any_of(Mesh.Stations.begin(), Mesh.Stations.end(),
                              [&](double Station) { return std::abs(Station - Angle) < 1e-6; }));
    }
  }
  EXPECT_EQ(Surface, (Mesh.Meridian.front().size() - 1) * (Mesh.Stations.size() - 1));
}

TEST(PartMesh, StationsFollowThePasses) {
  struct TCase {
    const char *Name;
    double Total, Step;
    std::size_t Passes;
    std::size_t Lines;                    // stations that carry a pass line
    std::vector<std::string> FirstLines; // their first angles
    std::size_t Stations;
    bool Closed;
  };
  const TCase Cases[] = {
      {"the default: a line at each pass", 360, 5, 72, 72, {"0", "5", "10", "15"}, 72, true},
      {"sparse passes: faces in between", 360, 90, 4, 4, {"0", "90", "180", "270"}, 48, true},
      {"a quarter turn ends on a station of its own", 90, 30, 3, 3, {"0", "30", "60"}, 13, false},
      {"dense passes: every tenth drawn", 360, 0.5, 720, 72, {"0", "5", "10", "15"}, 72, true},
      {"twice round: the second turn on the first", 720, 5, 144, 36, {"0", "10", "20", "30"}, 72, true},
      {"one pass in a small turn", 10, 30, 1, 1, {"0"}, 3, false},
  };
  for (const TCase &Case : Cases) {
    // A cone: one band of faces round the turn.
    const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 5}, {10, 6}})), {Case.Total, Case.Step, {}});
    ASSERT_EQ(Mesh.Missing, pmNone) << Case.Name;
    EXPECT_EQ(Mesh.Passes, Case.Passes) << Case.Name;
    std::vector<std::string> Drawn = LineAngles(Mesh);
    EXPECT_EQ(Drawn.size(), Case.Lines) << Case.Name;
    Drawn.resize(std::min<std::size_t>(Drawn.size(), 4));
    EXPECT_EQ(Drawn, Case.FirstLines) << Case.Name;
    EXPECT_EQ(Mesh.Stations.size(), Case.Stations) << Case.Name;
    EXPECT_EQ(Mesh.Closed, Case.Closed) << Case.Name;
    EXPECT_EQ(CountKind(Mesh, pfSurface), Case.Closed ? Case.Stations : Case.Stations - 1) << Case.Name;
    for (std::size_t I = 1; I < Mesh.Stations.size(); ++I)
      EXPECT_LE(Mesh.Stations[I] - Mesh.Stations[I - 1], MaxFaceDegrees + 1e-9) << Case.Name;
  }
}

TEST(PartMesh, OpenTurnLeavesTheRestOpen) {
  struct TCase {
    const char *Name;
    double Total, Covered;
  };
  const TCase Cases[] = {
      {"a quarter turn", 90, 90},
      {"a turn that ends between passes", 100, 100},
      {"a whole turn", 360, 360},
      {"more than a turn", 400, 360},
  };
  for (const TCase &Case : Cases) {
    const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 5}, {10, 6}})), {Case.Total, 15, {}});
    EXPECT_EQ(Mesh.Span, Case.Covered) << Case.Name;
    // Each face spans its share of the turn; together exactly what the passes turn, no more.
    double Sum = 0.0;
    for (const TPartFace &Face : Mesh.Faces) {
      if (Face.Kind != pfSurface) continue;
      const double From = Azimuth(Mesh.Vertices[Face.Corners[0]]), To = Azimuth(Mesh.Vertices[Face.Corners[3]]);
      EXPECT_TRUE(From <= Case.Covered + 1e-9 && To <= Case.Covered + 1e-9) << Case.Name;
      Sum += To > From ? To - From : To + 360.0 - From;
    }
    EXPECT_NEAR(Sum, Case.Covered, 1e-6) << Case.Name;
    // The ends are sectors of the turn too.
    for (const TPartFace &Face : Mesh.Faces) {
      if (Face.Kind != pfEnd) continue;
      for (const std::uint32_t Corner : Face.Corners)
        EXPECT_LE(Azimuth(Mesh.Vertices[Corner]), Case.Covered + 1e-9) << Case.Name;
    }
  }
}

TEST(PartMesh, NoPartWithoutPasses) {
  struct TCase {
    const char *Name;
    TParsedProgram Program;
    double Total, Step;
    TPartMissing Missing;
  };
  const TCase Cases[] = {
      {"moves along X alone", Cuts({{0, 5}, {10, 5}}), 360, 5, pmNoCut},
      {"no move at all", {}, 360, 5, pmNoCut},
      {"total angle 0", Cuts({{0, 5}, {10, 6}}), 0, 5, pmNoPass},
      {"a step of 0", Cuts({{0, 5}, {10, 6}}), 360, 0, pmTooManyPasses},
      {"a step backwards", Cuts({{0, 5}, {10, 6}}), 360, -5, pmTooManyPasses},
      {"below the axis all along", Cuts({{0, -5}, {10, -6}}), 360, 5, pmNothingLeft},
      {"down to the axis at every X", Cuts({{0, 5}, {0, 0}, {10, 0}, {10, 5}}), 360, 5, pmNothingLeft},
  };
  for (const TCase &Case : Cases) {
    const TPartMesh Mesh = PartMesh(PreviewShape(Case.Program), {Case.Total, Case.Step, 25.0});
    EXPECT_EQ(Mesh.Missing, Case.Missing) << Case.Name;
    EXPECT_TRUE(Mesh.Faces.empty()) << Case.Name;
  }
}

TEST(PartMesh, LongProfileIsSampledKeepingItsGrooves) {
  // 20,000 cuts up a gentle slope, with a groove straight down to 2 and up again.
  TParsedProgram Program;
  const auto Height = [](double X) { return 10.0 + X / 100.0; };
  for (int I = 0; I < 20000; ++I) {
    const double From = I * 0.01, To = (I + 1) * 0.01;
    Program.push_back(Motion(1, From, Height(From), To, Height(To)));
    if (I != 12345) continue;
    Program.push_back(Motion(1, To, Height(To), To, 2.0));
    Program.push_back(Motion(1, To, 2.0, To, Height(To)));
  }
  const TPartMesh Mesh = PartMesh(PreviewShape(Program), {});
  ASSERT_EQ(Mesh.Meridian.size(), 1u);
  const std::vector<TPartPoint> &Run = Mesh.Meridian.front();
  EXPECT_LE(Run.size(), 2000u);
  EXPECT_LE(Run.size() * Mesh.Stations.size(), SurfaceFaceBudget + Mesh.Stations.size());
  const double Width = (Run.back().X - Run.front().X) / static_cast<double>(Run.size() - 1);
  double Least = INFINITY;
  for (const TPartPoint &Point : Run) {
    Least = std::min(Least, Point.R);
    if (Point.R == 2.0) continue;
    // Never above the profile, and below it by no more than its slope over a column.
    EXPECT_LE(Point.R, Height(Point.X) + 1e-9);
    EXPECT_GE(Point.R, Height(Point.X) - Width / 200.0 - 1e-9);
  }
  EXPECT_EQ(Least, 2.0);
  EXPECT_EQ(Run.front().X, 0.0);
  EXPECT_EQ(Run.back().X, 200.0);
}

// Sampled or not, an upright move reaches its lower end, wherever it stands in its stroke: the
// last move of a profile that plunges straight down to 2 (sampled, that end was passed over and
// the part stood at the slope's height there).
TEST(PartMesh, UprightMoveReachesItsLowerEnd) {
  struct TCase {
    const char *Name;
    int Plunge; // after which of the cuts up the slope
    std::size_t MaxPoints;
  };
  const TCase Cases[] = {
      {"in the middle, exact", 3, 2000},
      {"at the end, exact", 9, 2000},
      {"in the middle, sampled", 300, 20},
      {"at the end, sampled", 999, 20},
  };
  for (const TCase &Case : Cases) {
    TParsedProgram Program;
    const int Cuts = Case.MaxPoints > 100 ? 10 : 1000;
    for (int I = 0; I < Cuts; ++I) {
      Program.push_back(Motion(1, I, 10.0 + I / 100.0, I + 1, 10.0 + (I + 1) / 100.0));
      if (I != Case.Plunge) continue;
      Program.push_back(Motion(1, I + 1, 10.0 + (I + 1) / 100.0, I + 1, 2.0));
      if (I + 1 < Cuts) Program.push_back(Motion(1, I + 1, 2.0, I + 1, 10.0 + (I + 1) / 100.0));
    }
    double Least = INFINITY;
    for (const std::vector<TPartPoint> &Run : PartMeridian(PreviewShape(Program), Case.MaxPoints))
      for (const TPartPoint &Point : Run) Least = std::min(Least, Point.R);
    EXPECT_EQ(Least, 2.0) << Case.Name;
  }
}

// More ends than are kept, from -1.7e308 to 1.7e308: the X range itself overflows a double,
// and an X's column was no number, cast to an index (undefined: the sanitized suite stops).
TEST(PartMesh, ProfileWiderThanADoubleIsSampledToo) {
  // From -1.7e308 to 1.7e308 in earnest: I x (1.7e308 / 1500) alone overflows to infinity
  // from I = 1587 on, and the ends beyond it were no numbers at all.
  const auto X = [](int I) { return 1.7e308 * (I / 1500.0 - 1.0); };
  TParsedProgram Program{Motion(1, X(0), 5, X(0), 6)};
  for (int I = 0; I < 3000; ++I) Program.push_back(Motion(1, X(I), 6, X(I + 1), 1 + I % 7));
  const TPartMesh Mesh = PartMesh(PreviewShape(Program), {});
  for (const std::vector<TPartPoint> &Run : Mesh.Meridian)
    for (const TPartPoint &Point : Run) EXPECT_GE(Point.R, 0.0);
  for (const TPartFace &Face : Mesh.Faces)
    for (const std::uint32_t Corner : Face.Corners) EXPECT_LT(Corner, Mesh.Vertices.size());
}

TEST(PartMesh, StockWhenGiven) {
  const TPreviewShape Shape = PreviewShape(Cuts({{0, 5}, {0, 6}, {10, 6}}));
  const TPartMesh Bare = PartMesh(Shape, {360, 5, {}});
  EXPECT_EQ(CountKind(Bare, pfStock), 0u);
  EXPECT_EQ(Bare.MaxR, 6.0);
  const TPartMesh Stocked = PartMesh(Shape, {360, 5, 12.5});
  EXPECT_GT(CountKind(Stocked, pfStock), 0u);
  EXPECT_EQ(Stocked.MaxR, 12.5);
  for (const TPartFace &Face : Stocked.Faces)
    if (Face.Kind == pfStock)
      for (const std::uint32_t Corner : Face.Corners) {
        const TPartVertex &Vertex = Stocked.Vertices[Corner];
        const double Radius = std::hypot(Vertex.Y, Vertex.Z);
        EXPECT_TRUE(Radius == 0.0 || std::abs(Radius - 12.5) < 1e-9);
        EXPECT_TRUE(Vertex.X == 0.0 || Vertex.X == 10.0);
      }
  EXPECT_EQ(CountKind(PartMesh(Shape, {360, 5, 0.0}), pfStock), 0u);
}

TEST(PartMesh, StartOfTheFirstPass) {
  const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 10}, {20, 5}})), {});
  ASSERT_TRUE(Mesh.HasStart);
  EXPECT_EQ(std::vector<double>({Mesh.Start.X, Mesh.Start.Y, Mesh.Start.Z}), std::vector<double>({0, 0, 10}));
  EXPECT_TRUE(Mesh.Heading.X > 0.9 && Mesh.Heading.Z < 0);
}
