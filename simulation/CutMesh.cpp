#include "simulation/CutMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "simulation/PartStl.h"

namespace tornaline {

namespace {

constexpr double Degree = 3.14159265358979323846 / 180.0;

// The rows kept: every Stride-th. With the step known, the stride divides the rows from a pass
// to the halfway row, so both keep their rows and the scallops their shape.
std::size_t RowStride(const TCutSurface &Surface, double StepAngle) {
  if (Surface.Rows <= CutMostRows) return 1;
  const double Half = StepAngle > 0.0 && std::isfinite(StepAngle) ? StepAngle / 2.0 / Surface.RowAngle : 0.0;
  const auto HalfRows = static_cast<std::size_t>(std::lround(Half));
  const bool Laid = HalfRows >= 1 && std::fabs(Half - static_cast<double>(HalfRows)) < 1e-6;
  for (std::size_t Stride = 2; Stride < Surface.Rows; ++Stride) {
    if (Laid && HalfRows % Stride != 0 && Stride < HalfRows) continue;
    if (Laid && Stride > HalfRows && Stride % HalfRows != 0) continue;
    if ((Surface.Rows + Stride - 1) / Stride <= CutMostRows) return Stride;
  }
  return Surface.Rows;
}

// What the columns are kept by: per row, the radius and its distance to the part (0 where no
// part lies under it), each within its own tolerance of a straight line.
struct TColumnFields {
  const TCutSurface &Surface;
  const std::vector<double> &Intended; // the part's radius per column, -infinity: none
  const std::vector<std::size_t> &Rows;
  double Radius(std::size_t Index, std::size_t Column) const { return Surface.Radius(Rows[Index], Column); }
  double Off(std::size_t Index, std::size_t Column) const {
    return std::isfinite(Intended[Column]) ? Radius(Index, Column) - Intended[Column] : 0.0;
  }
};

// The columns kept for the rows kept, from the candidates: the first, the last, each where the
// part begins or ends, and between them each candidate past which a straight line from the
// last kept one would stray from a row more than Tolerance in radius or OffTolerance in the
// distance to the part (the colours change there). Stops past Most columns.
std::vector<std::size_t> KeptColumns(const TColumnFields &Fields, const std::vector<std::size_t> &Candidates,
                                     double Tolerance, double OffTolerance, std::size_t Most) {
  const TCutSurface &Surface = Fields.Surface;
  const std::size_t Count = Candidates.size(), Rows = Fields.Rows.size();
  std::vector<std::size_t> Kept{Candidates.front()};
  // For each row and field, the slopes from the last kept column that keep every column passed
  // over within its tolerance (a sleeve that narrows as it goes).
  std::vector<double> Low(2 * Rows), High(2 * Rows), NextLow(2 * Rows), NextHigh(2 * Rows);
  const auto Restart = [&] {
    std::fill(Low.begin(), Low.end(), -INFINITY);
    std::fill(High.begin(), High.end(), INFINITY);
  };
  Restart();
  std::size_t From = Candidates.front();
  const auto Value = [&](std::size_t Field, std::size_t Index, std::size_t Column) {
    return Field == 0 ? Fields.Radius(Index, Column) : Fields.Off(Index, Column);
  };
  const auto HasPart = [&](std::size_t Column) { return std::isfinite(Fields.Intended[Column]); };
  for (std::size_t Place = 1; Place + 1 < Count && Kept.size() <= Most; ++Place) {
    const std::size_t Column = Candidates[Place], Next = Candidates[Place + 1];
    const bool Edge = HasPart(Column) != HasPart(Next) || HasPart(Column) != HasPart(Candidates[Place - 1]);
    const double Run = Surface.Columns.X(Column) - Surface.Columns.X(From);
    const double NextRun = Surface.Columns.X(Next) - Surface.Columns.X(From);
    // The sleeves narrowed by Column, kept only when the next column stays inside them all.
    bool Passes = !Edge;
    for (std::size_t Slot = 0; Slot < 2 * Rows && Passes; ++Slot) {
      const std::size_t Field = Slot / Rows, Index = Slot % Rows;
      const double Within = Field == 0 ? Tolerance : OffTolerance;
      const double Base = Value(Field, Index, From);
      const double Here = Value(Field, Index, Column) - Base;
      NextLow[Slot] = std::max(Low[Slot], (Here - Within) / Run);
      NextHigh[Slot] = std::min(High[Slot], (Here + Within) / Run);
      const double Slope = (Value(Field, Index, Next) - Base) / NextRun;
      Passes = NextLow[Slot] <= Slope && Slope <= NextHigh[Slot];
    }
    if (Passes) {
      Low.swap(NextLow);
      High.swap(NextHigh);
      continue;
    }
    Kept.push_back(Column);
    From = Column;
    Restart();
  }
  if (Count > 1) Kept.push_back(Candidates.back());
  return Kept;
}

// The fewest columns within budget: the finest tolerances that fit, found by halving their
// logarithm (a wavy stretch can need many columns at one tolerance and few at a little more:
// the search goes on until the two are close). At the finest, the radius within the STL's
// flatness and the distance within half a colour level. A long grid is looked at through
// every n-th column, a few times as many as are kept: the colours still stand for them all.
std::vector<std::size_t> ColumnsWithin(const TColumnFields &Fields, double OffFinest, std::size_t Most) {
  const std::size_t Count = Fields.Surface.Columns.Count, Every = std::max<std::size_t>(1, Count / (8 * Most));
  std::vector<std::size_t> Candidates;
  for (std::size_t Column = 0; Column < Count; Column += Every) Candidates.push_back(Column);
  if (Candidates.back() != Count - 1) Candidates.push_back(Count - 1);
  std::vector<std::size_t> Best = KeptColumns(Fields, Candidates, StlFlatness, OffFinest, Most);
  if (Best.size() <= Most) return Best;
  double Fits = std::max(Fields.Surface.OuterRadius, 1.0) / StlFlatness, Fails = 1.0;
  Best = KeptColumns(Fields, Candidates, StlFlatness * Fits, OffFinest * Fits, Most);
  for (int Round = 0; Round < 14 && Best.size() <= Most; ++Round) {
    const double Try = std::sqrt(Fits * Fails);
    std::vector<std::size_t> Kept = KeptColumns(Fields, Candidates, StlFlatness * Try, OffFinest * Try, Most);
    if (Kept.size() <= Most) {
      Fits = Try;
      Best = std::move(Kept);
    } else Fails = Try;
  }
  if (Best.size() <= Most) return Best;
  // Even a line from end to end strays: evenly spaced columns.
  Best.clear();
  for (std::size_t Index = 0; Index < Most; ++Index) Best.push_back(Index * (Count - 1) / std::max<std::size_t>(Most - 1, 1));
  Best.erase(std::unique(Best.begin(), Best.end()), Best.end());
  return Best;
}

std::array<float, 3> NormalOf(const std::vector<std::array<float, 3>> &Vertices, const std::array<std::uint32_t, 4> &C,
                              bool &Found) {
  const auto &A = Vertices[C[0]], &B = Vertices[C[1]], &P = Vertices[C[2]], &Q = Vertices[C[3]];
  const double U[3] = {double(P[0]) - A[0], double(P[1]) - A[1], double(P[2]) - A[2]};
  const double V[3] = {double(Q[0]) - B[0], double(Q[1]) - B[1], double(Q[2]) - B[2]};
  const double N[3] = {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
  const double Length = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  Found = Length > 0.0 && std::isfinite(Length);
  if (!Found) return {};
  return {float(N[0] / Length), float(N[1] / Length), float(N[2] / Length)};
}

std::uint8_t Mix(std::uint8_t From, std::uint8_t To, double T) {
  return static_cast<std::uint8_t>(std::lround(From + (To - From) * T));
}

} // namespace

double CutScaleOf(double Most) {
  if (!(Most > CutLeastScale) || !std::isfinite(Most)) return CutLeastScale;
  const double Power = std::pow(10.0, std::floor(std::log10(Most)));
  for (const double Step : {1.0, 2.0, 5.0, 10.0})
    if (Step * Power >= Most * (1.0 - 1e-12)) return Step * Power;
  return 10.0 * Power;
}

std::int8_t CutLevel(double Off, double LeftScale, double CutScale) {
  if (!std::isfinite(Off)) return CutNoPart;
  if (std::fabs(Off) < CutNothing) return 0;
  // Whatever the `cut:` line names shows, however faint: a level up from 0.
  const double Share = Off > 0.0 ? Off / LeftScale : -Off / CutScale;
  const int Level = std::clamp(static_cast<int>(std::ceil(Share * CutLevels - 1e-9)), 1, CutLevels);
  return static_cast<std::int8_t>(Off > 0.0 ? Level : -Level);
}

std::int8_t FaceLevel(const TCutMesh &Mesh, const TCutFace &Face) {
  const std::size_t Distinct = Face.Corners[2] == Face.Corners[3] ? 3 : 4;
  int Deepest = 0, Sum = 0;
  for (std::size_t Index = 0; Index < Distinct; ++Index) {
    const std::int8_t Level = Mesh.Levels[Face.Corners[Index]];
    if (Level == CutNoPart) return CutNoPart;
    Deepest = std::min<int>(Deepest, Level);
    Sum += std::max<int>(Level, 0);
  }
  // A cut into the part stands out over the whole face: it is what must not be missed.
  if (Deepest < 0) return static_cast<std::int8_t>(Deepest);
  return static_cast<std::int8_t>((Sum + static_cast<int>(Distinct) - 1) / static_cast<int>(Distinct));
}

std::array<std::uint8_t, 3> CutLevelColour(int Level) {
  // The part's wood on it; a clear blue for material left, a red for cuts into it; grey stock.
  constexpr std::array<std::uint8_t, 3> On{0xec, 0xd9, 0xb8}, Left{0x1f, 0x5f, 0xd0}, Cut{0xd4, 0x1c, 0x1c},
      None{0xb8, 0xb8, 0xb8};
  if (Level == CutNoPart) return None;
  const double T = std::min(std::abs(Level), CutLevels) / static_cast<double>(CutLevels);
  const std::array<std::uint8_t, 3> &To = Level > 0 ? Left : Cut;
  return {Mix(On[0], To[0], T), Mix(On[1], To[1], T), Mix(On[2], To[2], T)};
}

TCutMesh CutMesh(const TCutSurface &Surface, const std::vector<TPartRadius> &Part, double StepAngle, double Span) {
  TCutMesh Mesh;
  if (Surface.Empty() || Surface.Columns.Count < 2) return Mesh;
  Mesh.Measures = MeasureCut(Surface, Part, Span);
  const auto Measured = [&](std::size_t Row) {
    return !(Span < 360.0) || std::fabs(Surface.ProgramAngle(Row)) <= Span + 1e-9;
  };
  Mesh.LeftScale = CutScaleOf(Mesh.Measures.MostLeft);
  Mesh.CutScale = CutScaleOf(Mesh.Measures.DeepestCut);

  const std::size_t Stride = RowStride(Surface, StepAngle);
  std::vector<std::size_t> Rows;
  for (std::size_t Row = 0; Row < Surface.Rows; Row += Stride) Rows.push_back(Row);
  const std::size_t Most = std::max<std::size_t>(CutFaceBudget / Rows.size(), 2);
  const std::vector<double> Intended = PartRadii(Part, Surface.Columns);
  const double OffFinest = std::min(Mesh.LeftScale, Mesh.CutScale) / CutLevels / 2.0;
  const std::vector<std::size_t> Columns = ColumnsWithin({Surface, Intended, Rows}, OffFinest, Most);
  Mesh.Rows = Rows.size();
  Mesh.Columns = Columns.size();

  // Each vertex stands for the grid's points nearer to it than to the next kept row or column:
  // it takes the deepest cut into the part among them, so none goes unseen; else the most
  // material left along its own row (the rows kept are those of the passes and of the ridges
  // between them: a neighbouring row's would tint the passes).
  const std::size_t Half = Stride / 2;
  std::vector<double> MostAbove(Surface.Columns.Count), MostBelow(Surface.Columns.Count);
  Mesh.Vertices.reserve(Rows.size() * Columns.size() + 2);
  Mesh.Levels.reserve(Rows.size() * Columns.size() + 2);
  std::vector<double> Sin(Rows.size()), Cos(Rows.size());
  for (std::size_t Index = 0; Index < Rows.size(); ++Index) {
    const double Angle = Surface.RowDegrees(Rows[Index]) * Degree;
    Sin[Index] = std::sin(Angle);
    Cos[Index] = std::cos(Angle);
  }
  // Vertex (column c, row r) is at c * Rows.size() + r: a ring per column.
  for (std::size_t Index = 0; Index < Columns.size(); ++Index) {
    const std::size_t Column = Columns[Index];
    const std::size_t From = Index == 0 ? 0 : (Columns[Index - 1] + Column + 1) / 2;
    const std::size_t To = Index + 1 == Columns.size() ? Surface.Columns.Count - 1 : (Column + Columns[Index + 1]) / 2;
    const double X = Surface.Columns.X(Column);
    for (std::size_t RowIndex = 0; RowIndex < Rows.size(); ++RowIndex) {
      const std::size_t Row = Rows[RowIndex];
      const double Radius = Surface.Radius(Row, Column);
      Mesh.Vertices.push_back({float(X), float(Radius * Sin[RowIndex]), float(Radius * Cos[RowIndex])});
      Mesh.MaxR = std::max(Mesh.MaxR, Radius);
      if (!std::isfinite(Intended[Column]) || !Measured(Row)) {
        Mesh.Levels.push_back(CutNoPart);
        continue;
      }
      double Above = 0.0, Below = 0.0;
      for (std::size_t Step = 0; Step <= 2 * Half && Step < Surface.Rows; ++Step) {
        const std::size_t Near = (Row + Surface.Rows - Half + Step) % Surface.Rows;
        if (!Measured(Near)) continue;
        for (std::size_t Other = From; Other <= To; ++Other) {
          if (!std::isfinite(Intended[Other])) continue;
          const double Off = static_cast<double>(Surface.Radius(Near, Other)) - Intended[Other];
          if (Near == Row) Above = std::max(Above, Off);
          Below = std::min(Below, Off);
        }
      }
      const std::int8_t Cut = CutLevel(Below, Mesh.LeftScale, Mesh.CutScale);
      Mesh.Levels.push_back(Cut < 0 ? Cut : CutLevel(Above, Mesh.LeftScale, Mesh.CutScale));
    }
  }
  Mesh.MinX = Surface.Columns.X(Columns.front());
  Mesh.MaxX = Surface.Columns.X(Columns.back());

  const std::size_t Around = Rows.size();
  const auto At = [&](std::size_t Index, std::size_t RowIndex) {
    return static_cast<std::uint32_t>(Index * Around + RowIndex % Around);
  };
  Mesh.Faces.reserve((Columns.size() + 1) * Around);
  for (std::size_t Index = 0; Index + 1 < Columns.size(); ++Index)
    for (std::size_t RowIndex = 0; RowIndex < Around; ++RowIndex) {
      TCutFace Face;
      Face.Corners = {At(Index, RowIndex), At(Index + 1, RowIndex), At(Index + 1, RowIndex + 1), At(Index, RowIndex + 1)};
      bool Found = false;
      Face.Normal = NormalOf(Mesh.Vertices, Face.Corners, Found);
      if (Found) Mesh.Faces.push_back(Face);
    }
  // The ends, each a fan about the axis, facing out along X.
  for (const bool High : {false, true}) {
    const std::size_t Index = High ? Columns.size() - 1 : 0;
    const auto Centre = static_cast<std::uint32_t>(Mesh.Vertices.size());
    Mesh.Vertices.push_back({float(Surface.Columns.X(Columns[Index])), 0.0f, 0.0f});
    Mesh.Levels.push_back(CutNoPart);
    for (std::size_t RowIndex = 0; RowIndex < Around; ++RowIndex) {
      TCutFace Face;
      Face.Kind = cfEnd;
      Face.Normal = {High ? 1.0f : -1.0f, 0.0f, 0.0f};
      const std::uint32_t A = At(Index, RowIndex), B = At(Index, RowIndex + 1);
      Face.Corners = High ? std::array<std::uint32_t, 4>{Centre, B, A, A} : std::array<std::uint32_t, 4>{Centre, A, B, B};
      if (Surface.Radius(Rows[RowIndex], Columns[Index]) > 0.0f || Surface.Radius(Rows[(RowIndex + 1) % Around], Columns[Index]) > 0.0f)
        Mesh.Faces.push_back(Face);
    }
  }
  return Mesh;
}

} // namespace tornaline
