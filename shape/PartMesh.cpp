#include "shape/PartMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

#include "shape/PassAngles.h"

namespace tornaline {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

struct TSegment {
  TPreviewPoint A, B; // A.X <= B.X
};

// Calls Visit with each move of Shape that goes somewhere, its lower X first; nothing is copied:
// a long program has hundreds of thousands.
template <class TVisit> void ForEachSegment(const TPreviewShape &Shape, TVisit &&Visit) {
  for (const TPreviewStroke &Stroke : Shape.Strokes)
    for (std::size_t I = Stroke.Begin + 1; I < Stroke.End; ++I) {
      TPreviewPoint A = Shape.Points[I - 1], B = Shape.Points[I];
      if (A.X == B.X && A.Z == B.Z) continue;
      if (!std::isfinite(A.X) || !std::isfinite(A.Z) || !std::isfinite(B.X) || !std::isfinite(B.Z)) continue;
      if (B.X < A.X) std::swap(A, B);
      Visit(TSegment{A, B});
    }
}

bool Same(const TSegment &One, const TSegment &Other) {
  return One.A.X == Other.A.X && One.A.Z == Other.A.Z && One.B.X == Other.B.X && One.B.Z == Other.B.Z;
}

double ZAt(const TSegment &Segment, double X) {
  if (X <= Segment.A.X) return Segment.A.Z;
  if (X >= Segment.B.X) return Segment.B.Z;
  return Segment.A.Z + (Segment.B.Z - Segment.A.Z) * (X - Segment.A.X) / (Segment.B.X - Segment.A.X);
}

void Lower(double &Least, double Z) { Least = std::min(Least, Z); }

// Closes the run in progress and starts none.
void EndRun(std::vector<std::vector<TPartPoint>> &Runs, std::vector<TPartPoint> &Run) {
  if (!Run.empty()) Runs.push_back(std::move(Run));
  Run.clear();
}

void Append(std::vector<TPartPoint> &Run, double X, double Z) {
  const TPartPoint Point{X, std::max(Z, 0.0)};
  if (Run.empty() || Run.back().X != Point.X || Run.back().R != Point.R) Run.push_back(Point);
}

// Few ends: the lowest Z exactly at each, and just left and right of it where a step falls there.
std::vector<std::vector<TPartPoint>> ExactMeridian(const TPreviewShape &Shape, const std::vector<double> &Xs) {
  const std::size_t Count = Xs.size();
  std::vector<double> At(Count, Infinite), Left(Count, Infinite), Right(Count, Infinite);
  std::vector<TSegment> LeftBy(Count), RightBy(Count); // the cut lowest there
  std::vector<bool> Joined(Count, false); // a cut spans Xs[I] to Xs[I + 1]
  ForEachSegment(Shape, [&](const TSegment &Segment) {
    const auto First = std::lower_bound(Xs.begin(), Xs.end(), Segment.A.X) - Xs.begin();
    const auto Last = std::upper_bound(Xs.begin(), Xs.end(), Segment.B.X) - Xs.begin();
    const bool Upright = Segment.A.X == Segment.B.X;
    for (auto I = First; I < Last; ++I) {
      const double X = Xs[I];
      if (Upright) {
        Lower(At[I], std::min(Segment.A.Z, Segment.B.Z));
        continue;
      }
      const double Z = ZAt(Segment, X);
      Lower(At[I], Z);
      if (X > Segment.A.X && Z < Left[I]) {
        Left[I] = Z;
        LeftBy[I] = Segment;
      }
      if (X < Segment.B.X) {
        if (Z < Right[I]) {
          Right[I] = Z;
          RightBy[I] = Segment;
        }
        Joined[I] = true;
      }
    }
  });
  std::vector<std::vector<TPartPoint>> Runs;
  std::vector<TPartPoint> Run;
  for (std::size_t I = 0; I < Count; ++I) {
    if (Left[I] > At[I] && std::isfinite(Left[I])) Append(Run, Xs[I], Left[I]);
    Append(Run, Xs[I], At[I]);
    if (Right[I] > At[I] && std::isfinite(Right[I])) Append(Run, Xs[I], Right[I]);
    if (!Joined[I]) {
      EndRun(Runs, Run);
      continue;
    }
    // Two cuts that cross between ends: the lower one changes where they cross.
    const TSegment &A = RightBy[I], &B = LeftBy[I + 1];
    if (Same(A, B) || !std::isfinite(Left[I + 1])) continue;
    const double SlopeA = (A.B.Z - A.A.Z) / (A.B.X - A.A.X), SlopeB = (B.B.Z - B.A.Z) / (B.B.X - B.A.X);
    const double Cross = Xs[I] + (ZAt(B, Xs[I]) - ZAt(A, Xs[I])) / (SlopeA - SlopeB);
    if (Cross > Xs[I] && Cross < Xs[I + 1]) Append(Run, Cross, ZAt(A, Cross));
  }
  EndRun(Runs, Run);
  return Runs;
}

// Many ends: the lowest Z in each of Count even columns over [Low, High], at the column's middle.
std::vector<std::vector<TPartPoint>> SampledMeridian(const TPreviewShape &Shape, double Low, double High,
                                                     std::size_t Count) {
  const double Width = (High - Low) / static_cast<double>(Count - 1);
  // Column I is centred on Low + I * Width. Over a profile wider than the largest double, a
  // place is no number: the first column.
  const auto Place = [&](double X) {
    const double At = (X - Low) / Width + 0.5;
    return std::isnan(At) ? 0.0 : At;
  };
  std::vector<bool> Joined(Count, false); // a cut crosses from column I into column I + 1
  const std::vector<double> Least = LowestInColumns(Shape, Count, Place, &Joined);
  std::vector<std::vector<TPartPoint>> Runs;
  std::vector<TPartPoint> Run;
  for (std::size_t I = 0; I < Count; ++I) {
    if (std::isfinite(Least[I])) Append(Run, Low + Width * static_cast<double>(I), Least[I]);
    if (!Joined[I] || !std::isfinite(Least[I])) EndRun(Runs, Run);
  }
  EndRun(Runs, Run);
  return Runs;
}

// The stations round the turn and the passes among them.
struct TTurnStations {
  TPartMissing Missing = pmNone;
  std::size_t Passes = 0;
  double Span = 0.0;
  bool Closed = false;
  std::vector<double> Stations;
  std::vector<bool> PassStations;
  std::size_t PassesPerLine = 1;
};

TTurnStations TurnStations(double TotalAngle, double StepAngle) {
  TTurnStations Turn;
  Turn.Passes = CountPasses(TotalAngle, StepAngle, MaxPasses);
  if (Turn.Passes == 0) Turn.Missing = pmNoPass;
  if (Turn.Passes > MaxPasses) Turn.Missing = pmTooManyPasses;
  if (Turn.Missing != pmNone) return Turn;
  // Every n-th pass when they are dense; angles past a whole turn land on the first turn.
  const std::size_t Every = Turn.PassesPerLine = (Turn.Passes + MaxPassLines - 1) / MaxPassLines;
  std::vector<double> Lines;
  std::size_t Index = 0;
  ForEachPassAngle(TotalAngle, StepAngle, [&](double Angle, bool) {
    if (Index++ % Every == 0) Lines.push_back(Angle >= 360.0 ? std::fmod(Angle, 360.0) : Angle);
    return true;
  });
  std::sort(Lines.begin(), Lines.end());
  Lines.erase(std::unique(Lines.begin(), Lines.end()), Lines.end());
  Turn.Closed = TotalAngle >= 360.0;
  Turn.Span = Turn.Closed ? 360.0 : TotalAngle;
  // The passes lie below the total angle; an open turn ends on a station of its own.
  std::vector<bool> IsLine(Lines.size(), true);
  if (!Turn.Closed) {
    Lines.push_back(Turn.Span);
    IsLine.push_back(false);
  }
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    Turn.Stations.push_back(Lines[I]);
    Turn.PassStations.push_back(IsLine[I]);
    const bool Last = I + 1 == Lines.size();
    if (Last && !Turn.Closed) break;
    const double Next = Last ? Lines.front() + 360.0 : Lines[I + 1];
    const double Parts = std::max(1.0, std::ceil((Next - Lines[I]) / MaxFaceDegrees));
    for (double Part = 1.0; Part < Parts; ++Part) {
      Turn.Stations.push_back(Lines[I] + (Next - Lines[I]) * Part / Parts);
      Turn.PassStations.push_back(false);
    }
  }
  return Turn;
}

TPartVertex Minus(const TPartVertex &A, const TPartVertex &B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }

TPartVertex Cross(const TPartVertex &A, const TPartVertex &B) {
  return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// The unit normal of a face from its diagonals; none for a face without area.
std::optional<TPartVertex> FaceNormal(const std::vector<TPartVertex> &Vertices, const std::array<std::uint32_t, 4> &Corners) {
  const TPartVertex N = Cross(Minus(Vertices[Corners[2]], Vertices[Corners[0]]), Minus(Vertices[Corners[3]], Vertices[Corners[1]]));
  const double Length = std::sqrt(N.X * N.X + N.Y * N.Y + N.Z * N.Z);
  if (!(Length > 0.0) || !std::isfinite(Length)) return std::nullopt;
  return TPartVertex{N.X / Length, N.Y / Length, N.Z / Length};
}

TPartVertex OnTurn(double X, double R, double Degrees) {
  const double Angle = Degrees * std::numbers::pi / 180.0;
  return {X, R * std::sin(Angle), R * std::cos(Angle)};
}

// One ring of vertices at X and radius R, one a station; returns the first one's index.
std::uint32_t AddRing(TPartMesh &Mesh, const std::vector<double> &Stations, double X, double R) {
  const auto First = static_cast<std::uint32_t>(Mesh.Vertices.size());
  for (const double Station : Stations) Mesh.Vertices.push_back(OnTurn(X, R, Station));
  return First;
}

// The flat sector or disc closing a ring; Outward is -1 at the low X end, +1 at the high.
void AddEnd(TPartMesh &Mesh, std::uint32_t Ring, std::size_t Around, std::size_t Stations, double X, double Outward,
            TPartFaceKind Kind) {
  const auto Centre = static_cast<std::uint32_t>(Mesh.Vertices.size());
  Mesh.Vertices.push_back({X, 0.0, 0.0});
  for (std::size_t J = 0; J < Around; ++J) {
    const auto A = static_cast<std::uint32_t>(Ring + J), B = static_cast<std::uint32_t>(Ring + (J + 1) % Stations);
    TPartFace Face;
    Face.Corners = {Centre, A, B, B};
    Face.Normal = {Outward, 0.0, 0.0};
    Face.Kind = Kind;
    Mesh.Faces.push_back(Face);
  }
}

void AddSurface(TPartMesh &Mesh, const std::vector<TPartPoint> &Run) {
  const std::size_t Stations = Mesh.Stations.size();
  const std::size_t Around = Mesh.Closed ? Stations : Stations - 1;
  std::vector<std::uint32_t> Rings;
  for (const TPartPoint &Point : Run) Rings.push_back(AddRing(Mesh, Mesh.Stations, Point.X, Point.R));
  // Face numbers first: a face names its neighbours across the pass lines.
  std::vector<std::int32_t> LineNumbers;
  std::int32_t Lines = 0;
  for (const bool Line : Mesh.PassStations) LineNumbers.push_back(Line ? Lines++ : -1);
  const auto Base = static_cast<std::int32_t>(Mesh.Faces.size());
  std::vector<std::int32_t> Numbers((Run.size() - 1) * Around, -1);
  for (std::size_t I = 0; I + 1 < Run.size(); ++I)
    for (std::size_t J = 0; J < Around; ++J) {
      const std::size_t Next = (J + 1) % Stations;
      TPartFace Face;
      Face.Corners = {static_cast<std::uint32_t>(Rings[I] + J), static_cast<std::uint32_t>(Rings[I + 1] + J),
                      static_cast<std::uint32_t>(Rings[I + 1] + Next), static_cast<std::uint32_t>(Rings[I] + Next)};
      const std::optional<TPartVertex> Normal = FaceNormal(Mesh.Vertices, Face.Corners);
      if (!Normal) continue; // on the axis
      Face.Normal = *Normal;
      Face.FirstLine = LineNumbers[J];
      Face.NextLine = LineNumbers[Next];
      Numbers[I * Around + J] = static_cast<std::int32_t>(Mesh.Faces.size());
      Mesh.Faces.push_back(Face);
    }
  std::size_t Made = 0;
  for (std::size_t I = 0; I + 1 < Run.size(); ++I)
    for (std::size_t J = 0; J < Around; ++J) {
      if (Numbers[I * Around + J] < 0) continue;
      TPartFace &Face = Mesh.Faces[static_cast<std::size_t>(Base) + Made++];
      if (J > 0 || Mesh.Closed) Face.BeforeFirst = Numbers[I * Around + (J + Around - 1) % Around];
      if (J + 1 < Around || Mesh.Closed) Face.AfterNext = Numbers[I * Around + (J + 1) % Around];
    }
  if (Run.front().R > 0.0) AddEnd(Mesh, Rings.front(), Around, Stations, Run.front().X, -1.0, pfEnd);
  if (Run.back().R > 0.0) AddEnd(Mesh, Rings.back(), Around, Stations, Run.back().X, 1.0, pfEnd);
}

void AddStock(TPartMesh &Mesh, double Radius) {
  constexpr std::size_t Sides = 48;
  std::vector<double> Stations;
  for (std::size_t J = 0; J < Sides; ++J) Stations.push_back(360.0 * static_cast<double>(J) / Sides);
  const std::uint32_t Low = AddRing(Mesh, Stations, Mesh.MinX, Radius), High = AddRing(Mesh, Stations, Mesh.MaxX, Radius);
  for (std::size_t J = 0; J < Sides; ++J) {
    const std::size_t Next = (J + 1) % Sides;
    TPartFace Face;
    Face.Corners = {static_cast<std::uint32_t>(Low + J), static_cast<std::uint32_t>(High + J),
                    static_cast<std::uint32_t>(High + Next), static_cast<std::uint32_t>(Low + Next)};
    Face.Normal = OnTurn(0.0, 1.0, 360.0 * (static_cast<double>(J) + 0.5) / Sides);
    Face.Kind = pfStock;
    Mesh.Faces.push_back(Face);
  }
  AddEnd(Mesh, Low, Sides, Sides, Mesh.MinX, -1.0, pfStock);
  AddEnd(Mesh, High, Sides, Sides, Mesh.MaxX, 1.0, pfStock);
}

} // namespace

std::vector<std::vector<TPartPoint>> PartMeridian(const TPreviewShape &Shape, std::size_t MaxPoints) {
  MaxPoints = std::max<std::size_t>(MaxPoints, 2);
  // The ends' X, kept only while they are few: past MaxPoints only their range matters.
  std::unordered_set<double> Ends;
  double Low = Infinite, High = -Infinite;
  const auto Note = [&](double X) {
    Low = std::min(Low, X);
    High = std::max(High, X);
    if (Ends.size() <= MaxPoints) Ends.insert(X);
  };
  ForEachSegment(Shape, [&](const TSegment &Segment) {
    Note(Segment.A.X);
    Note(Segment.B.X);
    // Where a cut passes the axis the radius stops at 0: a bend of its own.
    if ((Segment.A.Z < 0.0) != (Segment.B.Z < 0.0) && Segment.A.X < Segment.B.X && Segment.A.Z != 0.0 && Segment.B.Z != 0.0)
      Note(Segment.A.X + (Segment.B.X - Segment.A.X) * Segment.A.Z / (Segment.A.Z - Segment.B.Z));
  });
  if (Ends.empty()) return {};
  if (Ends.size() > MaxPoints) return SampledMeridian(Shape, Low, High, MaxPoints);
  std::vector<double> Xs(Ends.begin(), Ends.end());
  std::sort(Xs.begin(), Xs.end());
  return ExactMeridian(Shape, Xs);
}

TPartMesh PartMesh(const TPreviewShape &Shape, const TPartSettings &Settings) {
  TPartMesh Mesh;
  if (!Shape.HasStart) return Mesh;
  TTurnStations Turn = TurnStations(Settings.TotalAngle, Settings.StepAngle);
  Mesh.Missing = Turn.Missing;
  Mesh.Passes = Turn.Passes;
  if (Mesh.Missing != pmNone) return Mesh;
  Mesh.Span = Turn.Span;
  Mesh.Closed = Turn.Closed;
  Mesh.Stations = std::move(Turn.Stations);
  Mesh.PassStations = std::move(Turn.PassStations);
  Mesh.Lines = static_cast<std::size_t>(std::count(Mesh.PassStations.begin(), Mesh.PassStations.end(), true));
  Mesh.PassesPerLine = Turn.PassesPerLine;
  // A long program has far more points than a view can show: the meridian is sampled so that
  // the faces round the turn stay within what a redraw affords.
  const std::size_t Around = Mesh.Closed ? Mesh.Stations.size() : Mesh.Stations.size() - 1;
  const std::size_t Points = std::clamp<std::size_t>(SurfaceFaceBudget / std::max<std::size_t>(Around, 1), 200, 2000);
  Mesh.Meridian = PartMeridian(Shape, Points);
  if (Mesh.Meridian.empty()) {
    Mesh.Missing = pmNoCut;
    return Mesh;
  }
  Mesh.MinX = Infinite;
  Mesh.MaxX = -Infinite;
  for (const std::vector<TPartPoint> &Run : Mesh.Meridian)
    for (const TPartPoint &Point : Run) {
      Mesh.MinX = std::min(Mesh.MinX, Point.X);
      Mesh.MaxX = std::max(Mesh.MaxX, Point.X);
      Mesh.MaxR = std::max(Mesh.MaxR, Point.R);
    }
  if (!(Mesh.MaxR > 0.0)) {
    Mesh.Missing = pmNothingLeft;
    return Mesh;
  }
  std::size_t Rings = 0;
  for (const std::vector<TPartPoint> &Run : Mesh.Meridian) Rings += Run.size() + 2;
  Mesh.Vertices.reserve(Rings * Mesh.Stations.size() + 256);
  Mesh.Faces.reserve(Rings * Around + 256);
  for (const std::vector<TPartPoint> &Run : Mesh.Meridian) AddSurface(Mesh, Run);
  if (Settings.StockRadius && *Settings.StockRadius > 0.0 && std::isfinite(*Settings.StockRadius)) {
    AddStock(Mesh, *Settings.StockRadius);
    Mesh.MaxR = std::max(Mesh.MaxR, *Settings.StockRadius);
  }
  Mesh.HasStart = true;
  Mesh.Start = {Shape.Start.X, 0.0, Shape.Start.Z};
  Mesh.Heading = {Shape.Heading.X, 0.0, Shape.Heading.Z};
  return Mesh;
}

} // namespace tornaline
