// The tool swept along a straight piece of its path, met by a ray from the rotary axis: the
// closed forms against a sweep of the tool itself, set down at close steps along the piece
// and asked point by point whether it holds a point of the ray (the tool's edge from
// ToolLift, its shank straight up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "shape/Tool.h"
#include "simulation/SweptTool.h"

using namespace tornaline;

namespace {

constexpr double Missed = std::numeric_limits<double>::infinity();

// The tool with its tip at (TipX, TipZ) holds the point (X, Y, Z).
bool ToolHolds(const TTool &Tool, double TipX, double TipZ, double X, double Y, double Z) {
  const double R = ToolRadius(Tool);
  const double Across = std::hypot(X - TipX, Y);
  return Across <= R && Z >= TipZ + ToolLift(Tool, Across);
}

// The least radius at which the ray at X, Psi from the tool's axis, meets the tool at one
// place. Beside the tool's axis by Y, the ray stands at the height Y / tan Psi; the tool's edge
// at its tip's height plus its lift at hypot(X - TipX, Y). The ray is in the tool from the
// first Y at which it stands on or above the edge: the edge rises convexly, so the gap
// between them, edge times tan Psi less Y, first falls to its least and then rises.
double PlaceEntry(const TTool &Tool, double TipX, double TipZ, double X, double Psi) {
  const double R = ToolRadius(Tool), DX = X - TipX;
  if (std::fabs(DX) > R) return Missed;
  const double Wide = std::sqrt(R * R - DX * DX), Tan = std::tan(Psi);
  const auto Edge = [&](double Y) { return std::max(TipZ, 0.0) + ToolLift(Tool, std::hypot(DX, Y)); };
  if (Psi == 0.0) return Edge(0.0);
  const auto Gap = [&](double Y) { return Edge(Y) * Tan - Y; };
  double Low = 0.0, High = Wide;
  for (int Step = 0; Step < 60; ++Step) { // the least of the gap
    const double A = Low + (High - Low) / 3.0, B = High - (High - Low) / 3.0;
    (Gap(A) < Gap(B) ? High : Low) = Gap(A) < Gap(B) ? B : A;
  }
  double In = (Low + High) / 2.0;
  if (Gap(In) > 0.0) return Missed;
  double Out = 0.0;
  if (Gap(Out) <= 0.0) return 0.0;
  for (int Step = 0; Step < 50; ++Step) {
    const double Middle = (Out + In) / 2.0;
    (Gap(Middle) <= 0.0 ? In : Out) = Middle;
  }
  return In / std::sin(Psi);
}

struct TSweep {
  double Entry = Missed;
  bool Holds = false;
};

// The tool set down every two micrometres or so along the piece.
TSweep SweepAlong(const TTool &Tool, const TPathPiece &Piece, double X, double Psi, const double *Point) {
  TSweep Sweep;
  const double Length = std::hypot(Piece.X1 - Piece.X0, Piece.Z1 - Piece.Z0);
  const int Steps = std::max(1, static_cast<int>(Length / 0.002));
  const double R = ToolRadius(Tool);
  for (int Step = 0; Step <= Steps; ++Step) {
    const double T = static_cast<double>(Step) / Steps;
    const double TipX = Piece.X0 + (Piece.X1 - Piece.X0) * T, TipZ = Piece.Z0 + (Piece.Z1 - Piece.Z0) * T;
    if (std::fabs(X - TipX) > R) continue;
    if (Point) {
      if (ToolHolds(Tool, TipX, TipZ, Point[0], Point[1], Point[2])) Sweep.Holds = true;
      continue;
    }
    Sweep.Entry = std::min(Sweep.Entry, PlaceEntry(Tool, TipX, TipZ, X, Psi));
  }
  return Sweep;
}

const TTool Tools[] = {{tsFlat, 6.0, 90.0}, {tsBall, 6.0, 90.0}, {tsVee, 6.0, 90.0}, {tsVee, 4.0, 60.0}};

const char *Name(const TTool &Tool) {
  return Tool.Shape == tsFlat ? "flat" : Tool.Shape == tsBall ? "ball" : Tool.Angle == 90.0 ? "V 90" : "V 60";
}

struct TRayCase {
  const char *Name;
  TPathPiece Piece;
  double X, PsiDegrees;
};

// Pieces flat, sloped, steep, straight down, and of no length; rays along the tool's axis and
// off it, over the piece and beside it.
const TRayCase RayCases[] = {
    {"along X, straight down", {10, 12, 20, 12}, 15, 0},
    {"along X, off the axis", {10, 12, 20, 12}, 15, 6},
    {"along X, beyond its end", {10, 12, 20, 12}, 21.5, 4},
    {"up a slope", {10, 10, 20, 14}, 12, 3},
    {"down a slope, beside its end", {10, 14, 20, 10}, 21, 5},
    {"steeper than a V's edge", {10, 10, 12, 16}, 11, 2},
    {"steeper still, off the axis", {10, 10, 12, 16}, 13.5, 7},
    {"a plunge", {15, 20, 15, 11}, 16, 4},
    {"a plunge seen straight down", {15, 20, 15, 11}, 14, 0},
    {"no length", {15, 11, 15, 11}, 16.5, 3},
    {"near the axis", {10, 1, 20, 0.5}, 14, 20},
};

} // namespace

TEST(SweptTool, EntryOfTheRayIsWhereTheSweptToolFirstHoldsIt) {
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Name(Tool));
    const TToolBody Body = ToolBodyOf(Tool);
    for (const TRayCase &Case : RayCases) {
      SCOPED_TRACE(Case.Name);
      const double Psi = Case.PsiDegrees * std::numbers::pi / 180.0;
      const double Entry = RayEntry(Body, Case.Piece, Case.X, std::sin(Psi), std::cos(Psi));
      const TSweep Sweep = SweepAlong(Tool, Case.Piece, Case.X, Psi, nullptr);
      if (Sweep.Entry == Missed) {
        EXPECT_EQ(Entry, Missed);
        continue;
      }
      // The sweep steps two micrometres along the piece: the tip's height moves up to that
      // between steps, and more on a ray well off the tool's axis.
      EXPECT_NEAR(Entry, Sweep.Entry, 0.004);
    }
  }
}

TEST(SweptTool, RandomPiecesAndRaysMatchTheSweep) {
  std::mt19937 Random(29);
  std::uniform_real_distribution<double> Along(0.0, 20.0), High(4.0, 16.0), Off(-3.5, 3.5), Angle(0.0, 14.0);
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Name(Tool));
    const TToolBody Body = ToolBodyOf(Tool);
    int Met = 0;
    for (int Case = 0; Case < 25; ++Case) {
      const double X0 = Along(Random), Z0 = High(Random);
      const TPathPiece Piece{X0, Z0, X0 + Off(Random), Z0 + Off(Random)};
      const double X = (Piece.X0 + Piece.X1) / 2.0 + Off(Random);
      const double Psi = Angle(Random) * std::numbers::pi / 180.0;
      SCOPED_TRACE(testing::Message() << "piece " << Piece.X0 << " " << Piece.Z0 << " " << Piece.X1 << " "
                                      << Piece.Z1 << ", ray at X " << X << ", psi " << Psi);
      const double Entry = RayEntry(Body, Piece, X, std::sin(Psi), std::cos(Psi));
      const TSweep Sweep = SweepAlong(Tool, Piece, X, Psi, nullptr);
      if (Sweep.Entry == Missed) {
        // A ray that only grazes the tool can fall between the sweep's steps.
        if (Entry != Missed) {
          const double Y = Entry * std::sin(Psi), Z = Entry * std::cos(Psi);
          EXPECT_TRUE(SweptHolds(Body, Piece, X, Y, Z, 1e-6));
        }
        continue;
      }
      ++Met;
      EXPECT_NEAR(Entry, Sweep.Entry, 0.004);
    }
    EXPECT_GT(Met, 10); // the cases meet the tool often enough to say something
  }
}

TEST(SweptTool, SweptToolHoldsThePointsTheSweepHolds) {
  std::mt19937 Random(24);
  std::uniform_real_distribution<double> Along(0.0, 20.0), High(4.0, 16.0), Off(-3.5, 3.5), Above(-1.0, 4.0);
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Name(Tool));
    const TToolBody Body = ToolBodyOf(Tool);
    int Held = 0, Missing = 0;
    for (int Case = 0; Case < 300; ++Case) {
      const double X0 = Along(Random), Z0 = High(Random);
      const TPathPiece Piece{X0, Z0, X0 + Off(Random), Z0 + Off(Random)};
      const double Point[3] = {(Piece.X0 + Piece.X1) / 2.0 + Off(Random), std::fabs(Off(Random)),
                               std::min(Piece.Z0, Piece.Z1) + Above(Random)};
      const TSweep Sweep = SweepAlong(Tool, Piece, Point[0], 0.0, Point);
      // Points within a micrometre's step of the surface may fall either way.
      const bool Inside = SweptHolds(Body, Piece, Point[0], Point[1], Point[2], -0.004);
      const bool Near = SweptHolds(Body, Piece, Point[0], Point[1], Point[2], 0.004);
      if (Inside) {
        EXPECT_TRUE(Sweep.Holds);
      }
      if (!Near) {
        EXPECT_FALSE(Sweep.Holds);
      }
      (Sweep.Holds ? Held : Missing) += 1;
    }
    EXPECT_GT(Held, 30);
    EXPECT_GT(Missing, 30);
  }
}

// A point tool (no tool known) cuts along its own axis only.
TEST(SweptTool, PointCutsOnlyAlongItsAxis) {
  const TToolBody Point = ToolBodyOf({tsNone, 6.0, 90.0});
  const TPathPiece Piece{10, 10, 20, 15};
  EXPECT_DOUBLE_EQ(RayEntry(Point, Piece, 14, 0.0, 1.0), 12.0);
  EXPECT_EQ(RayEntry(Point, Piece, 14, std::sin(0.01), std::cos(0.01)), Missed);
  EXPECT_EQ(RayEntry(Point, Piece, 21, 0.0, 1.0), Missed);
  EXPECT_EQ(ReachSine(Point, 12.0), 0.0);
}

// The widest angle a tool meets a ray at: where the ray just touches its edge.
TEST(SweptTool, ReachIsWhereTheRayGrazesTheTool) {
  for (const TTool &Tool : Tools) {
    SCOPED_TRACE(Name(Tool));
    const TToolBody Body = ToolBodyOf(Tool);
    const double Sine = ReachSine(Body, 10.0);
    const double Inside = std::asin(Sine) * 0.999, Outside = std::asin(Sine) * 1.001;
    const TPathPiece Place{20, 10, 20, 10};
    EXPECT_LT(RayEntry(Body, Place, 20, std::sin(Inside), std::cos(Inside)), Missed);
    EXPECT_EQ(RayEntry(Body, Place, 20, std::sin(Outside), std::cos(Outside)), Missed);
  }
}
