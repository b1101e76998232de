#include "shape/Envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tornaline {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Crossings this close to an end of the interval are the end itself: a sliver of a piece
// there would be no piece at all.
constexpr double EndMargin = 1e-9;

// How far apart two circles may stand and still touch: what the rounding of their centres and
// radii leaves.
constexpr double CrossingTolerance = 1e-9;

bool IsCircle(const TCurve &Curve) { return Curve.Kind != ckLine; }

// The lowest and highest of the curve over [X0, X1].
void CurveRange(const TCurve &Curve, double X0, double X1, double &Low, double &High) {
  const double H0 = CurveHeight(Curve, X0), H1 = CurveHeight(Curve, X1);
  Low = std::fmin(H0, H1);
  High = std::fmax(H0, H1);
  if (!IsCircle(Curve) || Curve.X <= X0 || Curve.X >= X1) return;
  if (Curve.Kind == ckUpper) High = Curve.Y + Curve.SlopeOrRadius;
  else Low = Curve.Y - Curve.SlopeOrRadius;
}

// Where the full line or circle of A meets that of B, before the halves are looked at.
std::size_t RawCrossings(const TCurve &A, const TCurve &B, double (&X)[2], double (&Y)[2]) {
  if (!IsCircle(A) && !IsCircle(B)) {
    if (A.SlopeOrRadius == B.SlopeOrRadius) return 0;
    X[0] = (B.Y - A.Y + A.SlopeOrRadius * A.X - B.SlopeOrRadius * B.X) / (A.SlopeOrRadius - B.SlopeOrRadius);
    Y[0] = CurveHeight(A, X[0]);
    return 1;
  }
  if (!IsCircle(A)) return RawCrossings(B, A, X, Y);
  const double R = A.SlopeOrRadius;
  if (!IsCircle(B)) {
    // y - cy = Q + M t with t = x - cx, on t^2 + (y - cy)^2 = R^2.
    const double M = B.SlopeOrRadius;
    const double Q = B.Y - A.Y + M * (A.X - B.X);
    const double QuadA = 1.0 + M * M, HalfB = Q * M, QuadC = Q * Q - R * R;
    double Disc = HalfB * HalfB - QuadA * QuadC;
    if (Disc < 0.0) {
      // A touch that rounding has pushed apart.
      if (Disc < -1e-12 * (HalfB * HalfB + std::fabs(QuadA * QuadC))) return 0;
      Disc = 0.0;
    }
    const double Root = std::sqrt(Disc);
    // The root away from cancellation, then the other from the product.
    const double Far = HalfB >= 0.0 ? -HalfB - Root : -HalfB + Root;
    const double T0 = Far / QuadA, T1 = Far == 0.0 ? T0 : QuadC / Far;
    X[0] = A.X + T0;
    X[1] = A.X + T1;
    Y[0] = A.Y + Q + M * T0;
    Y[1] = A.Y + Q + M * T1;
    return 2;
  }
  const double S = B.SlopeOrRadius;
  const double DX = B.X - A.X, DY = B.Y - A.Y;
  const double D = std::hypot(DX, DY);
  if (D == 0.0 || D > R + S + CrossingTolerance || D < std::fabs(R - S) - CrossingTolerance) return 0;
  const double Along = (R * R - S * S + D * D) / (2.0 * D);
  const double Across = std::sqrt(std::fmax(0.0, R * R - Along * Along));
  const double MX = A.X + Along * DX / D, MY = A.Y + Along * DY / D;
  X[0] = MX + Across * DY / D;
  Y[0] = MY - Across * DX / D;
  X[1] = MX - Across * DY / D;
  Y[1] = MY + Across * DX / D;
  return 2;
}

// True when the point (X, Y) of the curve's full circle lies on the curve's half (a rounding
// either side of the circle's middle counts as both).
bool OnHalf(const TCurve &Curve, double Y) {
  const double Margin = 1e-9 * (1.0 + Curve.SlopeOrRadius + std::fabs(Curve.Y));
  switch (Curve.Kind) {
  case ckUpper: return Y >= Curve.Y - Margin;
  case ckLower: return Y <= Curve.Y + Margin;
  case ckLine: break;
  }
  return true;
}

// One envelope being written: pieces of one curve next to each other become one.
void Append(std::vector<TPiece> &Out, std::uint32_t Curve, double X0, double X1) {
  if (!(X1 > X0)) return;
  if (!Out.empty() && Out.back().Curve == Curve && Out.back().X1 == X0) {
    Out.back().X1 = X1;
    return;
  }
  Out.push_back({X0, X1, Curve});
}

// The higher of two curves over [U, V], into Out.
void AppendHigher(const std::vector<TCurve> &Curves, std::uint32_t A, std::uint32_t B, double U, double V,
                  std::vector<TPiece> &Out) {
  const TCurve &CA = Curves[A], &CB = Curves[B];
  double LowA, HighA, LowB, HighB;
  CurveRange(CA, U, V, LowA, HighA);
  CurveRange(CB, U, V, LowB, HighB);
  if (LowA >= HighB) return Append(Out, A, U, V);
  if (LowB >= HighA) return Append(Out, B, U, V);
  double Cuts[2];
  const std::size_t Count = Crossings(CA, CB, U, V, Cuts);
  double From = U;
  for (std::size_t I = 0; I <= Count; ++I) {
    const double To = I < Count ? Cuts[I] : V;
    const double Middle = From / 2.0 + To / 2.0;
    Append(Out, CurveHeight(CA, Middle) >= CurveHeight(CB, Middle) ? A : B, From, To);
    From = To;
  }
}

// The envelope of the envelopes A and B, appended to Out.
void Merge(const std::vector<TCurve> &Curves, const TPiece *A, const TPiece *AEnd, const TPiece *B,
           const TPiece *BEnd, std::vector<TPiece> &Out) {
  double X = -Infinity;
  while (true) {
    while (A != AEnd && A->X1 <= X) ++A;
    while (B != BEnd && B->X1 <= X) ++B;
    if (A == AEnd && B == BEnd) return;
    // Where one of them has run out, the other's remaining pieces follow as they are.
    if (B == BEnd || A == AEnd) {
      const TPiece *Rest = A == AEnd ? B : A, *RestEnd = A == AEnd ? BEnd : AEnd;
      Append(Out, Rest->Curve, std::fmax(Rest->X0, X), Rest->X1);
      for (++Rest; Rest != RestEnd; ++Rest) Append(Out, Rest->Curve, Rest->X0, Rest->X1);
      return;
    }
    const double U = std::fmax(X, std::fmin(A->X0, B->X0));
    const bool AOn = A->X0 <= U, BOn = B->X0 <= U;
    double V;
    if (AOn && BOn) V = std::fmin(A->X1, B->X1);
    else if (AOn) V = std::fmin(A->X1, B->X0);
    else V = std::fmin(B->X1, A->X0);
    if (AOn && BOn) AppendHigher(Curves, A->Curve, B->Curve, U, V, Out);
    else Append(Out, AOn ? A->Curve : B->Curve, U, V);
    X = V;
  }
}

} // namespace

double CurveHeight(const TCurve &Curve, double X) {
  const double T = X - Curve.X;
  switch (Curve.Kind) {
  case ckLine:
    return Curve.Y + Curve.SlopeOrRadius * T;
  case ckUpper:
    return Curve.Y + std::sqrt(std::fmax(0.0, Curve.SlopeOrRadius * Curve.SlopeOrRadius - T * T));
  case ckLower:
    return Curve.Y - std::sqrt(std::fmax(0.0, Curve.SlopeOrRadius * Curve.SlopeOrRadius - T * T));
  }
  return Curve.Y;
}

double CurveSlope(const TCurve &Curve, double X) {
  if (Curve.Kind == ckLine) return Curve.SlopeOrRadius;
  const double T = X - Curve.X;
  const double Rise = std::sqrt(std::fmax(0.0, Curve.SlopeOrRadius * Curve.SlopeOrRadius - T * T));
  const double Slope = Rise > 0.0 ? T / Rise : std::copysign(Infinity, T);
  return Curve.Kind == ckUpper ? -Slope : Slope;
}

std::size_t Crossings(const TCurve &A, const TCurve &B, double X0, double X1, double (&Found)[2]) {
  double RawX[2], RawY[2];
  const std::size_t RawCount = RawCrossings(A, B, RawX, RawY);
  const double Margin = EndMargin * (1.0 + std::fabs(X0) + std::fabs(X1));
  std::size_t Count = 0;
  for (std::size_t I = 0; I < RawCount; ++I) {
    const double X = RawX[I];
    if (!(X > X0 + Margin && X < X1 - Margin)) continue;
    // The full circles meet there; the halves only when the point lies on both. (Not by their
    // heights at X: near a circle's edge a rounding of X is a large one of the height.)
    if (!OnHalf(A, RawY[I]) || !OnHalf(B, RawY[I])) continue;
    if (Count == 1 && X == Found[0]) continue;
    Found[Count++] = X;
  }
  if (Count == 2 && Found[1] < Found[0]) std::swap(Found[0], Found[1]);
  return Count;
}

TEnvelope UpperEnvelope(std::vector<TCurve> Curves, const std::vector<TPiece> &Candidates) {
  TEnvelope Envelope;
  Envelope.Curves = std::move(Curves);
  // Bottom up: every candidate an envelope of its own, then neighbours merged pairwise, level
  // by level. Neighbours in the list are mostly neighbours in X, so a merge mostly copies.
  std::vector<TPiece> Level, Next;
  std::vector<std::size_t> Ends, NextEnds;
  Level.reserve(Candidates.size());
  for (const TPiece &Piece : Candidates) {
    if (!(Piece.X1 > Piece.X0)) continue;
    Level.push_back(Piece);
    Ends.push_back(Level.size());
  }
  Next.reserve(Level.size() + Level.size() / 2);
  while (Ends.size() > 1) {
    Next.clear();
    NextEnds.clear();
    std::size_t Begin = 0;
    for (std::size_t I = 0; I < Ends.size(); I += 2) {
      if (I + 1 == Ends.size()) {
        Next.insert(Next.end(), Level.begin() + static_cast<std::ptrdiff_t>(Begin), Level.end());
      } else {
        const TPiece *Base = Level.data();
        Merge(Envelope.Curves, Base + Begin, Base + Ends[I], Base + Ends[I], Base + Ends[I + 1], Next);
        Begin = Ends[I + 1];
      }
      NextEnds.push_back(Next.size());
    }
    std::swap(Level, Next);
    std::swap(Ends, NextEnds);
  }
  Envelope.Pieces = std::move(Level);
  return Envelope;
}

double EnvelopeHeight(const TEnvelope &Envelope, double X) {
  const std::vector<TPiece> &Pieces = Envelope.Pieces;
  auto It = std::lower_bound(Pieces.begin(), Pieces.end(), X, [](const TPiece &Piece, double Value) {
    return Piece.X1 < Value;
  });
  double Height = std::numeric_limits<double>::quiet_NaN();
  // A piece ending at X and the next starting there: the higher holds.
  for (; It != Pieces.end() && It->X0 <= X; ++It) {
    const double Here = CurveHeight(Envelope.Curves[It->Curve], X);
    if (std::isnan(Height) || Here > Height) Height = Here;
  }
  return Height;
}

TCurve Mirrored(const TCurve &Curve) {
  TCurve Mirror = Curve;
  Mirror.Y = -Curve.Y;
  switch (Curve.Kind) {
  case ckLine: Mirror.SlopeOrRadius = -Curve.SlopeOrRadius; break;
  case ckUpper: Mirror.Kind = ckLower; break;
  case ckLower: Mirror.Kind = ckUpper; break;
  }
  return Mirror;
}

TLargestDifference LargestDifference(const TCurve &Upper, const TCurve &Lower, double X0, double X1) {
  TLargestDifference Largest{-Infinity, X0};
  const auto Try = [&](double X) {
    if (!(X >= X0 && X <= X1)) return;
    const double Value = CurveHeight(Upper, X) - CurveHeight(Lower, X);
    if (Value > Largest.Value) Largest = {Value, X};
  };
  Try(X0);
  Try(X1);
  // A half circle has slope m where x - cx = Side R s, s = m / sqrt(1 + m^2): Side -1 on the
  // upper half, +1 on the lower.
  const auto Side = [](const TCurve &Curve) { return Curve.Kind == ckUpper ? -1.0 : 1.0; };
  if (IsCircle(Upper) && IsCircle(Lower)) {
    const double Denominator = Side(Upper) * Upper.SlopeOrRadius - Side(Lower) * Lower.SlopeOrRadius;
    if (Denominator != 0.0) {
      const double S = (Lower.X - Upper.X) / Denominator;
      if (std::fabs(S) < 1.0) Try(Upper.X + Side(Upper) * Upper.SlopeOrRadius * S);
    }
  } else if (IsCircle(Upper) || IsCircle(Lower)) {
    const TCurve &Circle = IsCircle(Upper) ? Upper : Lower, &Line = IsCircle(Upper) ? Lower : Upper;
    const double M = Line.SlopeOrRadius;
    Try(Circle.X + Side(Circle) * Circle.SlopeOrRadius * M / std::sqrt(1.0 + M * M));
  }
  return Largest;
}

} // namespace tornaline
