// The drop cutter against a brute-force sweep of the tool written here: the outline sampled
// densely, the tool's edge set on every sample, the tip as high as the highest of them asks.
// A table of outlines whose material left has a closed form, then random outlines for the two
// properties: no point of the tool under the outline, and the tool on it wherever it can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "shape/DropCutter.h"
#include "support/MotionItems.h"

using namespace tornaline;
using tornaline::test::Motion;

namespace {

constexpr double Pi = std::numbers::pi;

// The tool's edge above its tip at U from its axis.
double Lift(const TTool &Tool, double U) {
  const double R = Tool.Diameter / 2, A = std::fabs(U);
  switch (Tool.Shape) {
  case tsBall: return R - std::sqrt(std::max(0.0, R * R - A * A));
  case tsVee: return A / std::tan(Tool.Angle / 2 * Pi / 180);
  default: return 0.0;
  }
}

// An arc's sweep as a controller reads it: from the start's angle, clockwise for G2, a whole
// turn when it ends where it starts.
struct TSweep {
  double A0 = 0, Sweep = 0, R = 0;
  bool Clockwise = false;
  explicit TSweep(const TPathElement &E)
      : A0(std::atan2(E.Y0 - E.CY, E.X0 - E.CX)), R(std::hypot(E.X0 - E.CX, E.Y0 - E.CY)), Clockwise(E.Clockwise) {
    const double A1 = std::atan2(E.Y1 - E.CY, E.X1 - E.CX);
    Sweep = std::fmod((Clockwise ? A0 - A1 : A1 - A0) + 4 * Pi, 2 * Pi);
    if (E.X0 == E.X1 && E.Y0 == E.Y1) Sweep = 2 * Pi;
  }
  double Angle(double Along) const { return Clockwise ? A0 - Along : A0 + Along; }
  bool Holds(double Angle) const {
    const double Along = std::fmod((Clockwise ? A0 - Angle : Angle - A0) + 4 * Pi, 2 * Pi);
    return Along <= Sweep + 1e-12 || Along >= 2 * Pi - 1e-12;
  }
};

struct TPoint {
  double X, Y;
};

// Points along every element, Step apart at most, the ends included; sorted along X.
std::vector<TPoint> Samples(const TOutline &Outline, double Step) {
  std::vector<TPoint> Points;
  for (const TPathElement &E : Outline) {
    if (!E.Arc) {
      const int N = std::max(1, static_cast<int>(std::ceil(std::hypot(E.X1 - E.X0, E.Y1 - E.Y0) / Step)));
      for (int I = 0; I <= N; ++I)
        Points.push_back({E.X0 + (E.X1 - E.X0) * I / N, E.Y0 + (E.Y1 - E.Y0) * I / N});
      continue;
    }
    const TSweep Arc(E);
    const int N = std::max(1, static_cast<int>(std::ceil(Arc.R * Arc.Sweep / Step)));
    for (int I = 0; I <= N; ++I) {
      const double A = Arc.Angle(Arc.Sweep * I / N);
      Points.push_back({E.CX + Arc.R * std::cos(A), E.CY + Arc.R * std::sin(A)});
    }
  }
  std::sort(Points.begin(), Points.end(), [](const TPoint &A, const TPoint &B) { return A.X < B.X; });
  return Points;
}

// Every height the elements reach at exactly X, the lowest and the highest.
bool HeightsAt(const std::vector<TPathElement> &Elements, double X, double &Low, double &High) {
  Low = INFINITY, High = -INFINITY;
  const auto Take = [&](double Y) { Low = std::min(Low, Y), High = std::max(High, Y); };
  for (const TPathElement &E : Elements) {
    if (!E.Arc) {
      if (E.X0 == E.X1) {
        if (X == E.X0) Take(E.Y0), Take(E.Y1);
      } else if (X >= std::min(E.X0, E.X1) && X <= std::max(E.X0, E.X1)) {
        Take(E.Y0 + (E.Y1 - E.Y0) * (X - E.X0) / (E.X1 - E.X0));
      }
      continue;
    }
    const TSweep Arc(E);
    const double T = X - E.CX;
    if (std::fabs(T) > Arc.R) continue;
    const double Rise = std::sqrt(Arc.R * Arc.R - T * T);
    for (const double Y : {E.CY + Rise, E.CY - Rise})
      if (Arc.Holds(std::atan2(Y - E.CY, T))) Take(Y);
  }
  return High >= Low;
}

// The sweep: the tip at X as high as the outline asks anywhere under the tool, at every sample
// and exactly at the tool's edges and axis (where the highest often lies).
class TBruteForce {
public:
  TBruteForce(const TOutline &Outline, const TTool &Tool, double Step = 0.001)
      : Outline(Outline), Tool(Tool), R(Tool.Diameter / 2), Points(Samples(Outline, Step)) {}

  double Tip(double X) const {
    double Best = -INFINITY;
    auto It = std::lower_bound(Points.begin(), Points.end(), X - R, [](const TPoint &P, double V) { return P.X < V; });
    for (; It != Points.end() && It->X <= X + R; ++It) Best = std::max(Best, It->Y - Lift(Tool, It->X - X));
    for (const double U : {-R, 0.0, R}) {
      double Low, High;
      if (HeightsAt(Outline, X + U, Low, High)) Best = std::max(Best, High - Lift(Tool, U));
    }
    return Best;
  }

  const TOutline &Outline;
  const TTool Tool;
  const double R;
  const std::vector<TPoint> Points;
};

// The written path's height at X (the highest where it goes straight up or down there).
double PathHeight(const std::vector<TPathElement> &Path, double X) {
  double Low, High;
  return HeightsAt(Path, X, Low, High) ? High : NAN;
}

// Lines through the points, in order.
TOutline Lines(std::initializer_list<TPoint> Points) {
  TOutline Outline;
  for (auto From = Points.begin(), To = From + 1; To != Points.end(); ++From, ++To)
    Outline.push_back({From->X, From->Y, To->X, To->Y, false, false, 0, 0, 0});
  return Outline;
}

TPathElement ArcElement(double X0, double Y0, double X1, double Y1, double CX, double CY, bool Clockwise) {
  return {X0, Y0, X1, Y1, true, Clockwise, CX, CY, 0};
}

TOutline Join(TOutline A, const TOutline &B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

const TTool Flat6{tsFlat, 6, 90}, Ball6{tsBall, 6, 90}, Vee6{tsVee, 6, 90};

// The path's extent along X for Ends.
void PathExtent(const TDropCutter &Drop, TPathEnds Ends, double &From, double &To) {
  const double Beyond = Ends == peToolReach ? Drop.Radius : 0.0;
  From = Drop.MinX - Beyond;
  To = Drop.MaxX + Beyond;
}

// The exact tip heights and the written path against the sweep, at Count points along the path.
void ExpectAsSwept(const char *Name, const TOutline &Outline, const TTool &Tool, TPathEnds Ends, int Count = 3000,
                   double Step = 0.001) {
  const TDropCutter Drop = DropCutter(Outline, Tool);
  const std::vector<TPathElement> Path = TipPath(Drop, Ends);
  const TBruteForce Sweep(Outline, Tool, Step);
  double From, To;
  PathExtent(Drop, Ends, From, To);
  ASSERT_FALSE(Path.empty()) << Name;
  EXPECT_EQ(Path.front().X0, From) << Name;
  EXPECT_EQ(Path.back().X1, To) << Name;
  for (std::size_t I = 1; I < Path.size(); ++I) {
    EXPECT_EQ(Path[I].X0, Path[I - 1].X1) << Name;
    EXPECT_EQ(Path[I].Y0, Path[I - 1].Y1) << Name;
  }
  // Off the round numbers where the tip jumps, so each X has one height.
  for (int I = 0; I < Count; ++I) {
    const double X = From + (To - From) * (I + 0.5 + 0.123456789 * std::sin(I)) / Count;
    const double Swept = Sweep.Tip(X);
    const double Exact = EnvelopeHeight(Drop.Envelope, X);
    // Never under what a sample asks; above it only by what falls between samples.
    EXPECT_GE(Exact, Swept - 1e-9) << Name << " at X " << X;
    EXPECT_LE(Exact, Swept + 1e-4) << Name << " at X " << X;
    // The written path: as far from the swept one as the tolerances let it stray, measured in
    // the drawing (straight up where that is short enough, else to the nearest swept tip).
    const double Written = PathHeight(Path, X);
    const auto Apart = [&](double Sign) {
      double Nearest = INFINITY;
      for (int J = -50; J <= 50; ++J) {
        const double Beside = X + J * 0.0002;
        Nearest = std::min(Nearest, std::hypot(Beside - X, std::max(0.0, Sign * (Written - Sweep.Tip(Beside)))));
      }
      return Nearest;
    };
    if (Written < Swept - TipPathUnder) {
      EXPECT_LE(Apart(-1), TipPathUnder) << Name << " under at X " << X;
    }
    if (Written > Swept + TipPathAbove) {
      EXPECT_LE(Apart(1), TipPathAbove) << Name << " above at X " << X;
    }
  }
}

struct TLeftExpected {
  double X;    // inside the stretch
  double Most; // closed form
};

} // namespace

TEST(DropCutter, Table) {
  struct TArcExpected {
    double CX, CY, R;
  };
  struct TCase {
    const char *Name;
    TOutline Outline;
    TTool Tool;
    TPathEnds Ends;
    std::vector<TLeftExpected> Left;
    std::vector<TArcExpected> Arcs; // among the written path's arcs
  };
  const double Flank = std::atan(0.5);
  const TCase Cases[] = {
      {"slopes up and down, flat", Lines({{0, 5}, {10, 10}, {20, 5}}), Flat6, peToolReach, {}, {}},
      {"slopes up and down, ball: round over the top", Lines({{0, 5}, {10, 10}, {20, 5}}), Ball6, peToolReach, {},
       {{10, 7, 3}}},
      {"slopes down and up, ball: it rests on both", Lines({{0, 10}, {10, 5}, {20, 10}}), Ball6, peToolReach,
       {{10, 3 * (1 / std::cos(Flank) - 1)}}, {}},
      {"slopes down and up, flat", Lines({{0, 10}, {10, 5}, {20, 10}}), Flat6, peToolReach, {{10, 1.5}}, {}},
      {"slopes down and up, a V steeper than they are reaches the bottom", Lines({{0, 10}, {10, 5}, {20, 10}}), Vee6,
       peToolReach, {}, {}},
      {"a vertical step down, flat: into the corner", Lines({{0, 10}, {10, 10}, {10, 5}, {20, 5}}), Flat6,
       peToolReach, {}, {}},
      {"a vertical step down, ball: its radius left in the corner", Lines({{0, 10}, {10, 10}, {10, 5}, {20, 5}}),
       Ball6, peToolReach, {{10, 3}}, {}},
      {"a vertical step up, V: its flank against the top", Lines({{0, 5}, {10, 5}, {10, 10}, {20, 10}}), Vee6,
       peToolReach, {{9, 3}}, {}},
      {"a groove narrower than the tool is bridged", Lines({{0, 10}, {8, 10}, {8, 4}, {12, 4}, {12, 10}, {20, 10}}),
       Flat6, peToolReach, {{10, 6}}, {}},
      {"a groove wider than the tool, flat: all of it", Lines({{0, 10}, {8, 10}, {8, 4}, {18, 4}, {18, 10}, {26, 10}}),
       Flat6, peToolReach, {}, {}},
      {"a groove wider than the tool, ball: its corners",
       Lines({{0, 10}, {8, 10}, {8, 4}, {18, 4}, {18, 10}, {26, 10}}), Ball6, peToolReach, {{8, 3}, {18, 3}}, {}},
      {"a convex arc, ball: an arc its radius further out", {ArcElement(0, 5, 10, 5, 5, 5, true)}, Ball6,
       peToolReach, {}, {{5, 2, 8}}},
      {"a convex arc, V", {ArcElement(0, 5, 10, 5, 5, 5, true)}, Vee6, peToolReach, {}, {{5, 5, 5}}},
      {"a concave arc wider than the ball: its radius further in", {ArcElement(0, 10, 20, 10, 10, 10, false)},
       Ball6, peToolReach, {}, {{10, 7, 7}}},
      {"a concave arc narrower than the ball rests it on the rims",
       Join(Join(Lines({{0, 10}, {8, 10}}), {ArcElement(8, 10, 12, 10, 10, 10, false)}), Lines({{12, 10}, {20, 10}})),
       Ball6, peToolReach, {{10, 2 + std::sqrt(5.0) - 3}}, {}},
      {"a back-cut under the outline's upper side", Lines({{0, 5}, {10, 5}, {4, 8}, {14, 8}}), Flat6, peToolReach,
       {{7, 3}}, {}},
      {"a whole turn counts by its upper half", {ArcElement(10, 5, 10, 5, 5, 5, true)}, Ball6, peToolReach,
       {{5, 10}}, {{5, 2, 8}}},
      {"no tool: the outline's upper envelope", Lines({{0, 5}, {10, 5}, {4, 8}, {14, 8}}), TTool{}, peOutline,
       {{7, 3}}, {}},
      {"the ends reached from beyond them", Lines({{0, 5}, {10, 10}}), Flat6, peToolReach, {}, {}},
      {"the ends within the outline's X: its start out of reach", Lines({{0, 5}, {10, 10}}), Flat6, peOutline,
       {{0, 1.5}}, {}},
  };
  for (const TCase &Case : Cases) {
    ExpectAsSwept(Case.Name, Case.Outline, Case.Tool, Case.Ends);
    const TDropCutter Drop = DropCutter(Case.Outline, Case.Tool);
    const std::vector<TPathElement> Path = TipPath(Drop, Case.Ends);
    const std::vector<TMaterialLeft> Left = MaterialLeft(Case.Outline, Drop, Case.Ends);
    ASSERT_EQ(Left.size(), Case.Left.size()) << Case.Name;
    for (std::size_t I = 0; I < Left.size(); ++I) {
      EXPECT_TRUE(Left[I].FromX <= Case.Left[I].X && Case.Left[I].X <= Left[I].ToX)
          << Case.Name << ": " << Left[I].FromX << ".." << Left[I].ToX;
      EXPECT_NEAR(Left[I].Most, Case.Left[I].Most, 1e-6) << Case.Name;
    }
    // The tool at its path cuts under the outline nowhere.
    EXPECT_LE(DeepestGouge(Drop, Path).Depth, TipPathUnder) << Case.Name;
    for (const TArcExpected &Arc : Case.Arcs)
      EXPECT_TRUE(std::any_of(Path.begin(), Path.end(), [&](const TPathElement &E) {
        return E.Arc && std::fabs(E.CX - Arc.CX) < 1e-9 && std::fabs(E.CY - Arc.CY) < 1e-9 &&
               std::fabs(std::hypot(E.X0 - E.CX, E.Y0 - E.CY) - Arc.R) < 1e-9;
      })) << Case.Name;
  }
}

namespace {

// A random profile along X: lines, steps straight up or down, arcs over humps and hollows.
TOutline RandomOutline(std::mt19937 &Random, bool &AlongX) {
  std::uniform_real_distribution<double> Step(0.2, 3.0), Rise(-3.0, 3.0), Unit(0.0, 1.0);
  TOutline Outline;
  double X = 0, Y = 8;
  AlongX = true;
  while (X < 12) {
    const double Kind = Unit(Random);
    const double NX = Kind < 0.1 ? X : X + Step(Random), NY = std::clamp(Y + Rise(Random), 2.0, 14.0);
    if (Kind >= 0.75) {
      // An arc through both points, its centre on their bisector; one that turns back over X
      // on the way is kept and makes the outline double back.
      const double MX = (X + NX) / 2, MY = (Y + NY) / 2, DX = NX - X, DY = NY - Y;
      const double Length = std::hypot(DX, DY), Off = (Unit(Random) - 0.5) * 4 * Length;
      const double CX = MX - DY / Length * Off, CY = MY + DX / Length * Off;
      const bool Clockwise = Unit(Random) < 0.5;
      const TPathElement Arc = ArcElement(X, Y, NX, NY, CX, CY, Clockwise);
      const TSweep Sweep(Arc);
      if (Sweep.Sweep > Pi) AlongX = false;
      for (const double Turn : {0.0, Pi, -Pi})
        if (Sweep.Holds(Turn) && std::fabs(Sweep.A0 - Turn) > 1e-9) AlongX = false;
      Outline.push_back(Arc);
    } else {
      Outline.push_back({X, Y, NX, NY, false, false, 0, 0, 0});
    }
    X = NX, Y = NY;
  }
  return Outline;
}

TTool RandomTool(std::mt19937 &Random) {
  std::uniform_real_distribution<double> Diameter(1.0, 6.0), Angle(60.0, 120.0);
  const TToolShape Shapes[] = {tsFlat, tsBall, tsVee};
  return {Shapes[Random() % 3], Diameter(Random), Angle(Random)};
}

} // namespace

// Random outlines: the exact heights and the written path follow the sweep (the tool never
// under the outline by more than the tolerance, and on it: no higher than the sweep asks), and
// the material left is where, and as much as, the tool at the swept tips leaves.
TEST(DropCutter, RandomOutlines) {
  std::mt19937 Random(7);
  for (int Round = 0; Round < 12; ++Round) {
    bool AlongX = true;
    const TOutline Outline = RandomOutline(Random, AlongX);
    const TTool Tool = RandomTool(Random);
    const std::string Name = "round " + std::to_string(Round);
    ExpectAsSwept(Name.c_str(), Outline, Tool, peToolReach, 1000, 0.003);

    // The lowest the tool reaches over each X, from tips swept on a fine grid.
    const TBruteForce Sweep(Outline, Tool, 0.005);
    const TDropCutter Drop = DropCutter(Outline, Tool);
    const std::vector<TPathElement> Path = TipPath(Drop, peToolReach);
    const std::vector<TMaterialLeft> Left = MaterialLeft(Outline, Drop, peToolReach);
    const double R = Tool.Diameter / 2, From = Drop.MinX - R, To = Drop.MaxX + R, Grid = 0.003;
    std::vector<double> Tips;
    for (double X = From; X <= To; X += Grid) Tips.push_back(Sweep.Tip(X));
    // Fine: on a grid six times finer, for the few points where the grid's answer decides.
    const auto Lowest = [&](double X, bool Fine) {
      double Best = INFINITY;
      const auto Try = [&](double Tip, double Beside) { Best = std::min(Best, Tip + Lift(Tool, X - Beside)); };
      const int First = std::max(0, static_cast<int>(std::ceil((X - R - From) / Grid)));
      const int Last = std::min(static_cast<int>(Tips.size()) - 1, static_cast<int>(std::floor((X + R - From) / Grid)));
      for (int I = First; I <= Last; ++I) Try(Tips[I], From + I * Grid);
      // At its edges too, where the tip may go straight down: as low as it goes beside them.
      for (const double U : {-R, R})
        for (const double Beside : {X + U - 1e-9, X + U + 1e-9})
          if (Beside >= From && Beside <= To) Try(Sweep.Tip(Beside), Beside);
      // A ball's edge climbs ever steeper towards its equator: there its tips are taken closer
      // together, evenly round the ball.
      if (Fine)
        for (double Angle = -Pi / 2; Angle <= Pi / 2; Angle += Grid / 6 / R) {
          const double Beside = X + R * (Tool.Shape == tsBall ? std::sin(Angle) : 2 * Angle / Pi);
          if (Beside >= From && Beside <= To) Try(Sweep.Tip(Beside), Beside);
        }
      return Best;
    };
    // Stretches end at the outline's corners; samples there may fall a rounding beyond them.
    const auto Inside = [&](double X, double Margin) {
      return std::any_of(Left.begin(), Left.end(), [&](const TMaterialLeft &Stretch) {
        return X >= Stretch.FromX - Margin && X <= Stretch.ToX + Margin;
      });
    };
    std::vector<TPoint> MostSeen(Left.size(), TPoint{0, -INFINITY});
    for (const TPoint &Point : Samples(Outline, 0.01)) {
      // The grid can only overstate what is left.
      const double Gap = Lowest(Point.X, false) - Point.Y;
      if (Gap > MaterialLeftThreshold + 0.01 && !Inside(Point.X, 1e-9)) {
        EXPECT_LE(Lowest(Point.X, true) - Point.Y, MaterialLeftThreshold + 0.01) << Name << ": left at X " << Point.X;
      }
      // Where the outline has one height, nothing is left there.
      double Low, High;
      if (AlongX && Gap < 0.001 && HeightsAt(Outline, Point.X, Low, High) && High - Low < 1e-9) {
        EXPECT_FALSE(Inside(Point.X, -0.01)) << Name << ": none left at X " << Point.X;
      }
      for (std::size_t I = 0; I < Left.size(); ++I)
        if (Point.X >= Left[I].FromX && Point.X <= Left[I].ToX && Gap > MostSeen[I].Y) MostSeen[I] = {Point.X, Gap};
    }
    // The most left in each stretch: no sample finds more, and the sweep finds as much where it
    // is said to be.
    for (std::size_t I = 0; I < Left.size(); ++I) {
      // Where the tool's edge goes straight down past a point it reaches that point alone:
      // the most is what lies beside it.
      // The grid first; the fine grid where the grid's answer is not close enough.
      const auto There = [&](bool Fine) {
        double Most = -INFINITY;
        for (const double X : {Left[I].AtX - 1e-6, Left[I].AtX, Left[I].AtX + 1e-6}) {
          double Low, High;
          if (HeightsAt(Outline, X, Low, High)) Most = std::max(Most, Lowest(X, Fine) - Low);
        }
        return Most;
      };
      if (std::fabs(There(false) - Left[I].Most) > 0.005) {
        EXPECT_NEAR(There(true), Left[I].Most, 0.005) << Name << " at X " << Left[I].AtX;
      }
      if (MostSeen[I].Y > Left[I].Most + 0.005) {
        double SeenLow, SeenHigh;
        HeightsAt(Outline, MostSeen[I].X, SeenLow, SeenHigh);
        EXPECT_LE(Lowest(MostSeen[I].X, true) - SeenLow, Left[I].Most + 0.005) << Name << " at X " << MostSeen[I].X;
      }
    }

    // With its tip on the outline instead, the tool cuts as deep as the sweep finds, and no
    // sample deeper.
    double Deepest = 0;
    for (const TPoint &Point : Samples(Outline, 0.002)) Deepest = std::max(Deepest, Sweep.Tip(Point.X) - Point.Y);
    const TGouge Gouge = DeepestGouge(Drop, Outline);
    EXPECT_LE(Deepest, Gouge.Depth + 1e-3) << Name;
    double There = 0;
    for (const double X : {Gouge.TipX - 1e-6, Gouge.TipX, Gouge.TipX + 1e-6}) {
      double Low, High;
      if (HeightsAt(Outline, X, Low, High)) There = std::max(There, Sweep.Tip(X) - Low);
    }
    EXPECT_NEAR(There, Gouge.Depth, 1e-3) << Name;
  }
}

// The shipped vase read as an outline, each tool with its tip following it as today, and along
// the drop cutter's path.
TEST(DropCutter, VaseGouges) {
  const TOutline Vase = Join(Join(Lines({{0, 12}, {5, 12}, {15, 8}}), {ArcElement(15, 8, 25, 8, 20, 3, true)}),
                             Join(Join(Lines({{25, 8}, {35, 14}}), {ArcElement(35, 14, 45, 14, 40, 10, true)}),
                                  Lines({{45, 14}, {60, 10}})));
  struct TCase {
    const char *Name;
    TTool Tool;
    double Depth;    // the tip following the vase
    double OutlineX; // where it cuts deepest
  };
  const TCase Cases[] = {
      {"6 mm flat", Flat6, 2.267, 36.706},
      {"6 mm ball", Ball6, 0.964, 36.595},
      {"3 mm flat", {tsFlat, 3, 90}, 1.362, 36.5},
      {"6 mm V-bit, 90 degrees", Vee6, 0.055, 35.472},
  };
  for (const TCase &Case : Cases) {
    const TDropCutter Drop = DropCutter(Vase, Case.Tool);
    const TGouge AsTip = DeepestGouge(Drop, Vase);
    EXPECT_TRUE(AsTip.Found) << Case.Name;
    EXPECT_NEAR(AsTip.Depth, Case.Depth, 0.001) << Case.Name;
    EXPECT_NEAR(AsTip.OutlineX, Case.OutlineX, 0.001) << Case.Name;
    // Against the sweep too.
    const TBruteForce Sweep(Vase, Case.Tool, 0.002);
    double Deepest = 0;
    for (const TPoint &Point : Samples(Vase, 0.005)) Deepest = std::max(Deepest, Sweep.Tip(Point.X) - Point.Y);
    EXPECT_NEAR(AsTip.Depth, Deepest, 1e-4) << Case.Name;
    for (const TPathEnds Ends : {peOutline, peToolReach})
      EXPECT_LE(DeepestGouge(Drop, TipPath(Drop, Ends)).Depth, TipPathUnder) << Case.Name;
  }
}

TEST(DropCutter, OutlineOfTheFeedMoves) {
  struct TCase {
    const char *Name;
    TParsedProgram Program;
    std::size_t Elements;
    bool FirstIsArc;
  };
  const TCase Cases[] = {
      {"rapids are no part of it", {Motion(0, 0, 20, 0, 10), Motion(1, 0, 10, 5, 10), Motion(0, 5, 10, 9, 20)}, 1,
       false},
      {"a line that goes nowhere is none", {Motion(1, 0, 10, 0, 10), Motion(1, 0, 10, 5, 10)}, 1, false},
      {"arcs stay arcs", {Motion(2, 0, 0, 10, 0, 5, 0), Motion(3, 10, 0, 20, 0, 15, 0)}, 2, true},
      {"a whole turn", {Motion(2, 10, 0, 10, 0, 5, 0)}, 1, true},
      {"a spiral becomes chords", {Motion(3, 5, 0, -10, 0, 0, 0)}, 100, false},
      // So large that no chord angle is left at its radius, its end a rounding past the start's
      // ray (a sweep of 0 once the turn is added): 0 / 0 chords, a count no integer holds, is
      // one, the straight way it goes.
      {"a spiral of no sweep and huge radius is one chord", {Motion(3, 0, 10, -100, 6, 4.1e16, 10)}, 1, false},
      {"settings and dwells are none", {Motion(4, 0, 0, 0, 0), Motion(92, 0, 0, 5, 5)}, 0, false},
  };
  for (const TCase &Case : Cases) {
    const TOutline Outline = OutlineOfProgram(Case.Program);
    if (Case.Elements >= 100) {
      // From radius 5 to 10 half way round, the radius growing with the angle.
      EXPECT_GE(Outline.size(), Case.Elements) << Case.Name;
      EXPECT_EQ(Outline.back().X1, -10) << Case.Name;
      for (const TPathElement &Chord : Outline) {
        const double Angle = std::fmod(std::atan2(Chord.Y1, Chord.X1) + 2 * Pi, 2 * Pi);
        EXPECT_NEAR(std::hypot(Chord.X1, Chord.Y1), 5 + 5 * Angle / Pi, 1e-9) << Case.Name;
      }
    } else {
      EXPECT_EQ(Outline.size(), Case.Elements) << Case.Name;
    }
    if (!Outline.empty()) {
      EXPECT_EQ(Outline.front().Arc, Case.FirstIsArc) << Case.Name;
    }
  }
}

TEST(DropCutter, PathAsItems) {
  TGCodeDefinition Model = Motion(1, 0, 0, 0, 0);
  Model.Feed = 300;
  Model.PriorFeed = 0;
  Model.Line = 7;
  const std::vector<TPathElement> Path = {{0, 5, 2, 5, false, false, 0, 0, 0}, ArcElement(2, 5, 6, 5, 4, 5, true),
                                          ArcElement(6, 5, 8, 5, 7, 5, false)};
  TParsedProgram Items;
  AppendPathItems(Path, Model, Items);
  ASSERT_EQ(Items.size(), 3u);
  EXPECT_EQ(std::vector<double>({Items[0].Number, Items[1].Number, Items[2].Number}), std::vector<double>({1, 2, 3}));
  EXPECT_EQ(Items[1].CentreX, 4);
  EXPECT_EQ(Items[2].StartX, 6);
  EXPECT_EQ(Items[2].EndX, 8);
  // The feed is set once, by the first.
  EXPECT_EQ(Items[0].PriorFeed, 0);
  EXPECT_EQ(Items[1].PriorFeed, 300);
  EXPECT_EQ(Items[2].Line, 7u);
}
