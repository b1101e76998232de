// The upper envelope of lines and half circles against the plain highest of them at each X,
// worked out here curve by curve; where two curves cross and where they stand furthest apart,
// against closed forms and a fine sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "shape/Envelope.h"

using namespace tornaline;

namespace {

// The height of a curve written out here: a line through its point, a circle's half.
double Height(const TCurve &Curve, double X) {
  if (Curve.Kind == ckLine) return Curve.Y + Curve.SlopeOrRadius * (X - Curve.X);
  // Rounding can put an X at the very end of a half circle a hair beyond the radius. The clamp
  // turns the slightly negative square into zero there, where the root would otherwise be NaN and
  // spoil every comparison that follows.
  const double Rise = std::sqrt(std::max(0.0, Curve.SlopeOrRadius * Curve.SlopeOrRadius - (X - Curve.X) * (X - Curve.X)));
  return Curve.Kind == ckUpper ? Curve.Y + Rise : Curve.Y - Rise;
}

struct TRandomCurves {
  std::vector<TCurve> Curves;
  std::vector<TPiece> Pieces;
};

// Lines and half circles over random stretches of [0, 20], some of them short.
TRandomCurves RandomCurves(std::mt19937 &Random, int Count) {
  std::uniform_real_distribution<double> Along(0.0, 20.0), Up(-5.0, 5.0), Slope(-3.0, 3.0), Radius(0.2, 8.0);
  TRandomCurves Set;
  for (int I = 0; I < Count; ++I) {
    TCurve Curve;
    double X0, X1;
    switch (I % 3) {
    case 0:
      Curve = {ckLine, Along(Random), Up(Random), Slope(Random)};
      X0 = Along(Random);
      // Only multiples of three get here, so I % 2 alternates between lines: curve 0 has a stretch
      // under 2 long, curve 3 one of up to 20.
      X1 = X0 + Along(Random) / (I % 2 ? 1.0 : 10.0);
      break;
    default: {
      const double R = Radius(Random);
      Curve = {I % 3 == 1 ? ckUpper : ckLower, Along(Random), Up(Random), R};
      // Both ends are drawn across the circle's own width, so the stretch never leaves it: centre
      // 5 and radius 2 give 3 + 4 * t, with t from 0 to 1.
      const double A = Curve.X - R + 2 * R * Along(Random) / 20.0, B = Curve.X - R + 2 * R * Along(Random) / 20.0;
      X0 = std::min(A, B);
      X1 = std::max(A, B);
      break;
    }
    }
    // The index is taken before the curve is pushed, so piece N belongs to curve N. The test below
    // relies on that when it looks up a curve's own stretch by its curve number.
    Set.Pieces.push_back({X0, X1, static_cast<std::uint32_t>(Set.Curves.size())});
    Set.Curves.push_back(Curve);
  }
  return Set;
}

} // namespace

TEST(Envelope, HighestCurveAtEveryX) {
  std::mt19937 Random(20240611);
  for (int Round = 0; Round < 40; ++Round) {
    const TRandomCurves Set = RandomCurves(Random, 3 + Round * 3);
    const TEnvelope Envelope = UpperEnvelope(Set.Curves, Set.Pieces);
    // The pieces run in order, one after another, each inside its curve's own stretch.
    for (std::size_t I = 0; I < Envelope.Pieces.size(); ++I) {
      const TPiece &Piece = Envelope.Pieces[I];
      EXPECT_LT(Piece.X0, Piece.X1);
      if (I > 0) {
        EXPECT_LE(Envelope.Pieces[I - 1].X1, Piece.X0);
      }
      const TPiece &Own = Set.Pieces[Piece.Curve];
      EXPECT_GE(Piece.X0, Own.X0);
      EXPECT_LE(Piece.X1, Own.X1);
    }
    for (int Step = 0; Step <= 4000; ++Step) {
      // Half circles reach from -8 to 28 at most, and the sweep covers that in steps of 0.009. The
      // small offset keeps samples off round values.
      const double X = -8.0 + 36.0 * Step / 4000.0 + 1e-7;
      // NaN stands for no curve at this X, and the envelope has to answer NaN there too.
      double Highest = NAN;
      for (const TPiece &Piece : Set.Pieces)
        if (X >= Piece.X0 && X <= Piece.X1) {
          const double Here = Height(Set.Curves[Piece.Curve], X);
          if (std::isnan(Highest) || Here > Highest) Highest = Here;
        }
      const double Found = EnvelopeHeight(Envelope, X);
      if (std::isnan(Highest)) {
        EXPECT_TRUE(std::isnan(Found)) << "round " << Round << " X " << X;
      } else {
        EXPECT_NEAR(Found, Highest, 1e-9) << "round " << Round << " X " << X;
      }
    }
  }
}

TEST(Envelope, Crossings) {
  struct TCase {
    const char *Name;
    TCurve A, B;
    std::vector<double> Expected;
  };
  // Expected crossings are listed from left to right, since they are compared by position. For the
  // hollow and the hump, 1 - r = -1 + r gives r = 1, so X is plus or minus the root of 4 - 1.
  const TCase Cases[] = {
      {"two lines", {ckLine, 0, 0, 1}, {ckLine, 0, 2, -1}, {1}},
      {"parallel lines", {ckLine, 0, 0, 1}, {ckLine, 0, 2, 1}, {}},
      {"a line through a hump", {ckLine, 0, 1, 0}, {ckUpper, 0, 0, 2}, {-std::sqrt(3.0), std::sqrt(3.0)}},
      {"the line under the hump's circle meets its hollow", {ckLine, 0, -1, 0}, {ckUpper, 0, 0, 2}, {}},
      {"a hollow and a hump", {ckLower, 0, 1, 2}, {ckUpper, 0, -1, 2}, {-std::sqrt(3.0), std::sqrt(3.0)}},
      {"two humps side by side", {ckUpper, -1, 0, 2}, {ckUpper, 1, 0, 2}, {0}},
      {"a tangent line", {ckLine, 0, 2, 0}, {ckUpper, 0, 0, 2}, {0}},
  };
  for (const TCase &Case : Cases) {
    double Found[2];
    const std::size_t Count = Crossings(Case.A, Case.B, -5, 5, Found);
    // The loop below indexes Expected by Count, so a wrong count must end the test here.
    ASSERT_EQ(Count, Case.Expected.size()) << Case.Name;
    for (std::size_t I = 0; I < Count; ++I) EXPECT_NEAR(Found[I], Case.Expected[I], 1e-6) << Case.Name;
  }
}

TEST(Envelope, LargestDifference) {
  // Against the largest of a fine sweep.
  struct TCase {
    const char *Name;
    TCurve Upper, Lower;
    double X0, X1;
  };
  const TCase Cases[] = {
      {"a hump over a line", {ckUpper, 2, 0, 3}, {ckLine, 0, 0, 0.5}, 0, 4},
      {"a line over a hollow", {ckLine, 0, 1, -0.2}, {ckLower, 1, 1, 2}, -0.5, 2.5},
      {"a hump over a hump", {ckUpper, 0, 0, 4}, {ckUpper, 1, -1, 2}, -0.5, 2.5},
      {"a hump over a hollow", {ckUpper, 0, 0, 4}, {ckLower, 1, 3, 2}, -0.5, 2.5},
      {"a hollow over a hollow", {ckLower, 0, 2, 4}, {ckLower, 0.5, 1, 3}, -2, 2},
      {"two lines", {ckLine, 0, 1, 1}, {ckLine, 0, 0, 0.5}, 0, 3},
  };
  for (const TCase &Case : Cases) {
    double Best = -INFINITY;
    // Both ends are sampled, which matters for the two lines: 1 + 0.5 * X is largest at X = 3,
    // giving 2.5. An inner maximum falls between samples at most 2e-5 apart, where the difference
    // is nearly flat, so the sweep's error stays well below 1e-7.
    for (int I = 0; I <= 200000; ++I) {
      const double X = Case.X0 + (Case.X1 - Case.X0) * I / 200000.0;
      Best = std::max(Best, Height(Case.Upper, X) - Height(Case.Lower, X));
    }
    const TLargestDifference Found = LargestDifference(Case.Upper, Case.Lower, Case.X0, Case.X1);
    EXPECT_NEAR(Found.Value, Best, 1e-7) << Case.Name;
    // No sweep is involved here, so the tolerance is tight: the X returned must itself give the
    // value returned.
    EXPECT_NEAR(Height(Case.Upper, Found.X) - Height(Case.Lower, Found.X), Found.Value, 1e-12) << Case.Name;
  }
}
