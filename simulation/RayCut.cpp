#include "simulation/RayCut.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tornaline {

namespace {

constexpr double Degree = std::numbers::pi / 180.0;
// As the grid's rows count a point on the swept tool's surface in it.
constexpr double Slack = 1e-5;

} // namespace

TRayCut::TRayCut(const TToolBody &Tool, double Top, std::vector<TLaidPath> Laid) : Body(Tool), Top(Top) {
  BucketWidth = std::fmax(0.25, Tool.Radius / 4.0);
  double Widest = 0.0;
  for (std::uint32_t Index = 0; Index < Laid.size(); ++Index) {
    TLaidPath &Path = Laid[Index];
    if (Path.Pieces.empty() || Path.Angles.empty()) continue;
    TIndexedPath Indexed;
    Indexed.Pieces = std::move(Path.Pieces);
    double First = INFINITY, Last = -INFINITY;
    for (const TPathPiece &Piece : Indexed.Pieces) {
      First = std::fmin(First, std::fmin(Piece.X0, Piece.X1));
      Last = std::fmax(Last, std::fmax(Piece.X0, Piece.X1));
      const double Reach = ReachSine(Tool, std::fmax(std::fmin(Piece.Z0, Piece.Z1), 0.0));
      Indexed.Reach.push_back(Reach);
      Widest = std::fmax(Widest, Reach);
    }
    if (!std::isfinite(First) || !std::isfinite(Last)) continue;
    // At most 64 K stretches a path: one kilometres long has wider ones.
    const double Width = std::fmax(BucketWidth, (Last - First + 2.0 * Tool.Radius) / 65536.0);
    if (!std::isfinite(Width)) continue; // a path of no real extent the grid could not hold either
    Indexed.Width = Width;
    Indexed.FirstX = First - Tool.Radius - Width;
    const double Span = (Last - Indexed.FirstX + Tool.Radius) / Width + 2.0;
    Indexed.Bucket.resize(static_cast<std::size_t>(std::fmin(Span, 65540.0)));
    std::vector<double> StretchReach(Indexed.Bucket.size(), 0.0); // the widest sine of each stretch's pieces
    for (std::uint32_t At = 0; At < Indexed.Pieces.size(); ++At) {
      const TPathPiece &Piece = Indexed.Pieces[At];
      const double From = (std::fmin(Piece.X0, Piece.X1) - Tool.Radius - Indexed.FirstX) / Width;
      const double To = (std::fmax(Piece.X0, Piece.X1) + Tool.Radius - Indexed.FirstX) / Width;
      for (std::size_t B = static_cast<std::size_t>(std::fmax(From, 0.0));
           B < Indexed.Bucket.size() && static_cast<double>(B) <= To; ++B) {
        Indexed.Bucket[B].push_back(At);
        StretchReach[B] = std::fmax(StretchReach[B], Indexed.Reach[At]);
      }
    }
    const std::uint32_t Kept = static_cast<std::uint32_t>(Paths.size());
    for (const double Angle : Path.Angles) {
      double Degrees = std::fmod(Angle, 360.0);
      if (Degrees < 0.0) Degrees += 360.0;
      Placements.push_back({Degrees, Kept});
    }
    Indexed.BucketAngle.resize(StretchReach.size());
    for (std::size_t B = 0; B < StretchReach.size(); ++B)
      Indexed.BucketAngle[B] = std::asin(std::fmin(StretchReach[B], 1.0)) + 1e-12;
    Paths.push_back(std::move(Indexed));
  }
  std::sort(Placements.begin(), Placements.end(),
            [](const TPlacement &A, const TPlacement &B) { return A.Degrees < B.Degrees; });
  ReachDegrees = std::asin(std::fmin(Widest, 1.0)) / Degree;
}

double TRayCut::Radius(double X, double Degrees) const {
  std::vector<TCandidate> &Candidates = Scratch;
  Candidates.clear();
  double At = std::fmod(Degrees, 360.0);
  if (At < 0.0) At += 360.0;
  const auto Visit = [&](const TPlacement &Placement) {
    ++EntryCount; // each placement looked at is work too: a job of many passes has many
    const TIndexedPath &Path = Paths[Placement.Path];
    const double B = std::floor((X - Path.FirstX) / Path.Width);
    if (B < 0.0 || B >= static_cast<double>(Path.Bucket.size())) return;
    const double Psi = std::fabs(std::remainder(At - Placement.Degrees, 360.0)) * Degree;
    if (Psi > Path.BucketAngle[static_cast<std::size_t>(B)]) return;
    const double Sin = std::sin(Psi), Cos = std::cos(Psi);
    if (!(Cos > 0.0)) return;
    for (const std::uint32_t Index : Path.Bucket[static_cast<std::size_t>(B)]) {
      if (Sin > Path.Reach[Index]) continue;
      const TPathPiece &Piece = Path.Pieces[Index];
      ++EntryCount;
      const double Entry = RayEntry(Body, Piece, X, Sin, Cos);
      if (Entry < Top) Candidates.push_back({Entry, &Piece, Sin, Cos});
    }
  };
  // The placements within the widest reach of the ray's angle, across 0 too.
  const double Reach = ReachDegrees + 1e-6;
  const auto Scan = [&](double From, double To) {
    auto It = std::lower_bound(Placements.begin(), Placements.end(), From,
                               [](const TPlacement &P, double Value) { return P.Degrees < Value; });
    for (; It != Placements.end() && It->Degrees <= To; ++It) Visit(*It);
  };
  if (2.0 * Reach >= 360.0) {
    Scan(0.0, 360.0);
  } else {
    Scan(std::fmax(At - Reach, 0.0), std::fmin(At + Reach, 360.0));
    if (At - Reach < 0.0) Scan(At - Reach + 360.0, 360.0);
    if (At + Reach > 360.0) Scan(0.0, At + Reach - 360.0);
  }
  // Down from the outer radius through every stretch that holds the ray where it stands: each
  // time to the lowest entry of those that hold it there (a job of many passes meets thousands
  // of pieces on one ray; a few of them lower it).
  double Radius = Top;
  for (bool Lowered = true; Lowered;) {
    Lowered = false;
    double Lowest = Radius;
    for (const TCandidate &Candidate : Candidates) {
      if (!(Candidate.Entry < Lowest)) continue;
      if (!SweptHolds(Body, *Candidate.Piece, X, Radius * Candidate.Sin, Radius * Candidate.Cos, Slack)) continue;
      Lowest = Candidate.Entry;
      Lowered = true;
    }
    Radius = Lowest;
  }
  return std::fmax(Radius, 0.0);
}

} // namespace tornaline
