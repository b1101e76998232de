#include "simulation/SweptTool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tornaline {

namespace {

constexpr double Missed = std::numeric_limits<double>::infinity();
constexpr double Tiny = 1e-18;

// The piece with its tip kept at or above the rotary axis.
struct TPiece {
  double X0, Z0, UX, UZ; // start, and the way to the end
  explicit TPiece(const TPathPiece &Piece)
      : X0(Piece.X0), Z0(std::max(Piece.Z0, 0.0)), UX(Piece.X1 - Piece.X0), UZ(std::max(Piece.Z1, 0.0) - Z0) {}
  double ZAt(double T) const { return Z0 + T * UZ; }
};

// Where along the piece (0 to 1) the tip stands within Half of X: [TA, TB]; false when nowhere.
bool WithinX(const TPiece &Piece, double X, double Half, double &TA, double &TB) {
  const double P = X - Piece.X0;
  if (std::fabs(Piece.UX) < 1e-12) {
    TA = 0.0;
    TB = 1.0;
    return std::fabs(P) <= Half;
  }
  TA = (P - Half) / Piece.UX;
  TB = (P + Half) / Piece.UX;
  if (TA > TB) std::swap(TA, TB);
  TA = std::max(TA, 0.0);
  TB = std::min(TB, 1.0);
  return TA <= TB;
}

// The roots of A t^2 + B t + C = 0 when it has any: T1 <= T2.
bool Roots(double A, double B, double C, double &T1, double &T2) {
  if (std::fabs(A) < Tiny) {
    if (std::fabs(B) < Tiny) return false;
    T1 = T2 = -C / B;
    return true;
  }
  const double Disc = B * B - 4.0 * A * C;
  if (Disc < 0.0) return false;
  const double Root = std::sqrt(Disc);
  // The root of the larger magnitude first, the other from the product: no cancellation.
  const double Q = -0.5 * (B + std::copysign(Root, B));
  if (Q == 0.0) {
    T1 = T2 = 0.0;
    return true;
  }
  T1 = Q / A;
  T2 = C / Q;
  if (T1 > T2) std::swap(T1, T2);
  return true;
}

// A point tool meets only the ray along its own axis.
double PointEntry(const TPiece &Piece, double X, double Sin) {
  if (Sin > 0.0) return Missed;
  const double P = X - Piece.X0;
  if (std::fabs(Piece.UX) < 1e-12) return std::fabs(P) <= 1e-9 ? std::min(Piece.ZAt(0.0), Piece.ZAt(1.0)) : Missed;
  const double T = P / Piece.UX;
  if (T < -1e-9 || T > 1.0 + 1e-9) return Missed;
  return Piece.ZAt(std::clamp(T, 0.0, 1.0));
}

// Flat end mill: the ray enters through the flat, at r = z / cos Psi, where the flat reaches
// the ray's Y there: (X - x)^2 + (z tan Psi)^2 <= R^2, an ellipse about (X, 0) crossed by the
// piece; the lowest z on that stretch of the piece is at one of its ends.
double FlatEntry(const TPiece &Piece, double Radius, double X, double Sin, double Cos) {
  const double Tan = Sin / Cos, Tan2 = Tan * Tan;
  const double P = X - Piece.X0;
  const double A = Piece.UX * Piece.UX + Tan2 * Piece.UZ * Piece.UZ;
  const double B = -2.0 * P * Piece.UX + 2.0 * Tan2 * Piece.Z0 * Piece.UZ;
  const double C = P * P + Tan2 * Piece.Z0 * Piece.Z0 - Radius * Radius;
  double TA = 0.0, TB = 1.0;
  if (A < Tiny) {
    if (C > 0.0) return Missed;
  } else if (!Roots(A, B, C, TA, TB)) {
    return Missed;
  }
  TA = std::max(TA, 0.0);
  TB = std::min(TB, 1.0);
  if (TA > TB) return Missed;
  return std::min(Piece.ZAt(TA), Piece.ZAt(TB)) / Cos;
}

// The ray's entry into a ball of the tool's radius about (CX, CW).
double SphereEntry(double Radius, double CX, double CW, double X, double Sin, double Cos) {
  const double DX = X - CX;
  const double Disc = Radius * Radius - DX * DX - Sin * Sin * CW * CW;
  if (Disc < 0.0) return Missed;
  return std::max(Cos * CW - std::sqrt(Disc), 0.0);
}

// Ball end mill: its body along the piece is a capsule of its radius about the path of its
// centre (the shank above is entered only through it). The ray enters the infinite cylinder
// about that path first; where that entry lies beyond one end, it enters that end's ball.
double BallEntry(const TPiece &Piece, double Radius, double X, double Sin, double Cos) {
  const double W0 = Piece.Z0 + Radius;
  const double L2 = Piece.UX * Piece.UX + Piece.UZ * Piece.UZ;
  if (L2 < Tiny) return SphereEntry(Radius, Piece.X0, W0, X, Sin, Cos);
  // O - C0 = E = (P, 0, -W0); the ray's way D = (0, Sin, Cos); the path U = (UX, 0, UZ).
  const double P = X - Piece.X0;
  const double DU = Cos * Piece.UZ, EU = P * Piece.UX - W0 * Piece.UZ, ED = -W0 * Cos, EE = P * P + W0 * W0;
  const double A = 1.0 - DU * DU / L2;
  if (A < 1e-12) {
    // Along the path (a plunge seen straight down): its lower ball is met first.
    return std::min(SphereEntry(Radius, Piece.X0, W0, X, Sin, Cos),
                     SphereEntry(Radius, Piece.X0 + Piece.UX, W0 + Piece.UZ, X, Sin, Cos));
  }
  const double B = ED - EU * DU / L2;
  const double C = EE - EU * EU / L2 - Radius * Radius;
  const double Disc = B * B - A * C;
  if (Disc < 0.0) return Missed;
  const double R = (-B - std::sqrt(Disc)) / A;
  const double T = (EU + R * DU) / L2;
  if (T < 0.0) return SphereEntry(Radius, Piece.X0, W0, X, Sin, Cos);
  if (T > 1.0) return SphereEntry(Radius, Piece.X0 + Piece.UX, W0 + Piece.UZ, X, Sin, Cos);
  return std::max(R, 0.0);
}

// The ray's entry into a V-bit whose tip stands at (XE, ZE): r cos Psi - ZE = k d, with
// d = sqrt(DX^2 + (r sin Psi)^2) <= R; the smallest such r.
double ConeEntry(const TToolBody &Tool, double XE, double ZE, double X, double Sin, double Cos) {
  const double K = Tool.Slope, DX = X - XE;
  const double A = Cos * Cos - K * K * Sin * Sin, B = -2.0 * Cos * ZE, C = ZE * ZE - K * K * DX * DX;
  double R1 = 0.0, R2 = 0.0;
  if (!Roots(A, B, C, R1, R2)) return Missed;
  for (const double R : {R1, R2}) {
    if (R < -1e-12 || R * Cos - ZE < -1e-9) continue;
    if (DX * DX + R * R * Sin * Sin > Tool.Radius * Tool.Radius * (1.0 + 1e-12) + 1e-12) continue;
    return std::max(R, 0.0);
  }
  return Missed;
}

// V-bit: the body along the piece is convex; the ray's entry is where its lowest point on
// that body lies: on an end cone, where the plane touching the cone along the piece is met
// (the cone's generator whose slope matches the piece's), or where that plane meets the
// cone's rim (d = R).
double VeeEntry(const TToolBody &Tool, const TPiece &Piece, double X, double Sin, double Cos) {
  const double K = Tool.Slope, Radius = Tool.Radius;
  double Best = std::min(ConeEntry(Tool, Piece.X0, Piece.Z0, X, Sin, Cos),
                          ConeEntry(Tool, Piece.X0 + Piece.UX, Piece.ZAt(1.0), X, Sin, Cos));
  const double P = X - Piece.X0;
  if (std::fabs(Piece.UX) > 1e-12 && K > 0.0) {
    const double M = Piece.UZ / (K * Piece.UX);
    if (std::fabs(M) < 1.0) {
      const double Root = std::sqrt(1.0 - M * M);
      const double Mu = M * Sin / Root;
      const double Slope = Piece.UZ / Piece.UX;
      const double D = Cos + Slope * Mu - K * Sin / Root;
      const double ZLine = Piece.Z0 + Slope * P;
      if (D > 1e-12) {
        const double R = ZLine / D;
        const double T = (P - Mu * R) / Piece.UX;
        if (R >= 0.0 && T >= 0.0 && T <= 1.0 && R * R * (Mu * Mu + Sin * Sin) <= Radius * Radius * (1.0 + 1e-12))
          Best = std::min(Best, R);
      }
    }
  }
  // The rim: r = (z(t) + k R) / cos Psi and (P - t UX)^2 + (r sin Psi)^2 = R^2.
  const double Tan = Sin / Cos, Tan2 = Tan * Tan, Rim = Piece.Z0 + K * Radius;
  double T1 = 0.0, T2 = 0.0;
  if (Roots(Piece.UX * Piece.UX + Tan2 * Piece.UZ * Piece.UZ, -2.0 * P * Piece.UX + 2.0 * Tan2 * Piece.UZ * Rim,
            P * P + Tan2 * Rim * Rim - Radius * Radius, T1, T2)) {
    for (const double T : {T1, T2})
      if (T >= 0.0 && T <= 1.0) Best = std::min(Best, (Rim + T * Piece.UZ) / Cos);
  }
  return Best;
}

} // namespace

TToolBody ToolBodyOf(const TTool &Tool) {
  TToolBody Body{Tool.Shape, ToolRadius(Tool), 0.0};
  if (!(Body.Radius > 0.0)) return {tsNone, 0.0, 0.0};
  if (Tool.Shape == tsVee) Body.Slope = ToolLift(Tool, 1.0);
  return Body;
}

double ReachSine(const TToolBody &Tool, double Z) {
  const double R = Tool.Radius;
  if (Tool.Shape == tsNone) return 0.0;
  if (Z <= 0.0) return 1.0;
  switch (Tool.Shape) {
  case tsBall: return R / (Z + R);
  case tsVee: return R / std::hypot(R, Z + Tool.Slope * R);
  default: return R / std::hypot(R, Z);
  }
}

double RayEntry(const TToolBody &Tool, const TPathPiece &Piece, double X, double Sin, double Cos) {
  const TPiece Tip(Piece);
  switch (Tool.Shape) {
  case tsFlat: return FlatEntry(Tip, Tool.Radius, X, Sin, Cos);
  case tsBall: return BallEntry(Tip, Tool.Radius, X, Sin, Cos);
  case tsVee: return VeeEntry(Tool, Tip, X, Sin, Cos);
  case tsNone: break;
  }
  return PointEntry(Tip, X, Sin);
}

bool SweptHolds(const TToolBody &Tool, const TPathPiece &Piece, double X, double Y, double Z, double Slack) {
  const TPiece Tip(Piece);
  const double R = Tool.Radius;
  if (Tool.Shape == tsNone) {
    double TA = 0.0, TB = 0.0;
    return Y <= Slack && WithinX(Tip, X, 1e-9, TA, TB) && std::min(Tip.ZAt(TA), Tip.ZAt(TB)) <= Z + Slack;
  }
  const double Half2 = (R + Slack) * (R + Slack) - Y * Y;
  if (Half2 < 0.0) return false;
  double TA = 0.0, TB = 0.0;
  if (!WithinX(Tip, X, std::sqrt(Half2), TA, TB)) return false;
  switch (Tool.Shape) {
  case tsBall: {
    // The shank above the ball's centre, or the capsule about the centre's path.
    if (std::min(Tip.ZAt(TA), Tip.ZAt(TB)) + R <= Z + Slack) return true;
    const double L2 = Tip.UX * Tip.UX + Tip.UZ * Tip.UZ;
    const double VX = X - Tip.X0, VZ = Z - (Tip.Z0 + R);
    const double T = L2 < Tiny ? 0.0 : std::clamp((VX * Tip.UX + VZ * Tip.UZ) / L2, 0.0, 1.0);
    const double DX = VX - T * Tip.UX, DZ = VZ - T * Tip.UZ;
    return DX * DX + Y * Y + DZ * DZ <= (R + Slack) * (R + Slack);
  }
  case tsVee: {
    // The edge's height over the point, z(t) + k sqrt((X - x(t))^2 + Y^2), is convex along
    // the piece: its least is where its slope vanishes, or at an end of the stretch.
    const auto Edge = [&](double T) {
      const double DX = X - Tip.X0 - T * Tip.UX;
      return Tip.ZAt(T) + Tool.Slope * std::sqrt(DX * DX + Y * Y);
    };
    double Least = std::min(Edge(TA), Edge(TB));
    if (std::fabs(Tip.UX) > 1e-12 && Tool.Slope > 0.0) {
      const double M = Tip.UZ / (Tool.Slope * Tip.UX);
      if (std::fabs(M) < 1.0) {
        const double Q = M * Y / std::sqrt(1.0 - M * M);
        const double T = std::clamp((X - Tip.X0 - Q) / Tip.UX, TA, TB);
        Least = std::min(Least, Edge(T));
      }
    }
    return Least <= Z + Slack;
  }
  default:
    return std::min(Tip.ZAt(TA), Tip.ZAt(TB)) <= Z + Slack;
  }
}

} // namespace tornaline
