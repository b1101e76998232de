#include "simulation/PartStl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace tornaline {

namespace {

using TPoint = std::array<double, 3>;

// The columns the STL keeps: the first, the last, and between them each column past which
// the straight line from the last kept one would stray more than StlFlatness from a row.
std::vector<std::size_t> KeptColumns(const TCutSurface &Surface) {
  const std::size_t Count = Surface.Columns.Count;
  std::vector<std::size_t> Kept{0};
  // For each row, the slopes from the last kept column that keep every column passed over
  // within the flatness (a sleeve that narrows as it goes).
  std::vector<double> Low(Surface.Rows), High(Surface.Rows);
  std::size_t From = 0;
  const auto Restart = [&] {
    std::fill(Low.begin(), Low.end(), -INFINITY);
    std::fill(High.begin(), High.end(), INFINITY);
  };
  Restart();
  for (std::size_t Column = 1; Column + 1 < Count; ++Column) {
    // Column is passed over if the line from From to the column after it stays in every sleeve
    // narrowed by Column itself.
    const double Run = Surface.Columns.X(Column) - Surface.Columns.X(From);
    const double NextRun = Surface.Columns.X(Column + 1) - Surface.Columns.X(From);
    bool Passes = true;
    for (std::size_t Row = 0; Row < Surface.Rows && Passes; ++Row) {
      const double Base = Surface.Radius(Row, From);
      const double Here = Surface.Radius(Row, Column) - Base;
      const double L = std::max(Low[Row], (Here - StlFlatness) / Run);
      const double H = std::min(High[Row], (Here + StlFlatness) / Run);
      const double Slope = (Surface.Radius(Row, Column + 1) - Base) / NextRun;
      Passes = L <= Slope && Slope <= H;
    }
    if (Passes) {
      for (std::size_t Row = 0; Row < Surface.Rows; ++Row) {
        const double Here = Surface.Radius(Row, Column) - Surface.Radius(Row, From);
        Low[Row] = std::max(Low[Row], (Here - StlFlatness) / Run);
        High[Row] = std::min(High[Row], (Here + StlFlatness) / Run);
      }
      continue;
    }
    Kept.push_back(Column);
    From = Column;
    Restart();
  }
  if (Count > 1) Kept.push_back(Count - 1);
  return Kept;
}

void PutFloat(std::string &Out, double Value) {
  const float Single = static_cast<float>(Value);
  char Bytes[4];
  std::memcpy(Bytes, &Single, 4); // STL is little-endian, as the machines this runs on
  Out.append(Bytes, 4);
}

void PutTriangle(std::string &Out, const TPoint &A, const TPoint &B, const TPoint &C) {
  const TPoint U{B[0] - A[0], B[1] - A[1], B[2] - A[2]}, V{C[0] - A[0], C[1] - A[1], C[2] - A[2]};
  TPoint Facing{U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
  const double Length = std::sqrt(Facing[0] * Facing[0] + Facing[1] * Facing[1] + Facing[2] * Facing[2]);
  for (double &Part : Facing) Part = Length > 0.0 ? Part / Length : 0.0;
  const TPoint &Normal = Facing;
  for (const TPoint *Point : {&Normal, &A, &B, &C})
    for (const double Part : *Point) PutFloat(Out, Part);
  Out.append(2, '\0');
}

} // namespace

std::string PartStl(const TCutSurface &Surface) {
  std::string Out(80, '\0');
  const char Title[] = "Tornaline: the part as the simulated cut leaves it, mm";
  std::memcpy(Out.data(), Title, sizeof Title - 1);
  if (Surface.Empty() || Surface.Columns.Count < 2) {
    Out.append(4, '\0');
    return Out;
  }
  const std::vector<std::size_t> Kept = KeptColumns(Surface);
  const std::size_t Rows = Surface.Rows;
  const std::uint32_t Triangles = static_cast<std::uint32_t>(2 * (Kept.size() - 1) * Rows + 2 * Rows);
  char Count[4];
  std::memcpy(Count, &Triangles, 4);
  Out.append(Count, 4);
  Out.reserve(Out.size() + 50 * static_cast<std::size_t>(Triangles));

  std::vector<double> Sin(Rows), Cos(Rows);
  for (std::size_t Row = 0; Row < Rows; ++Row) {
    const double Angle = Surface.RowDegrees(Row) * std::acos(-1.0) / 180.0;
    Sin[Row] = std::sin(Angle);
    Cos[Row] = std::cos(Angle);
  }
  const auto Corner = [&](std::size_t Column, std::size_t Row) {
    const double Radius = Surface.Radius(Row, Column);
    return TPoint{Surface.Columns.X(Column), Radius * Sin[Row], Radius * Cos[Row]};
  };
  for (std::size_t Index = 0; Index + 1 < Kept.size(); ++Index) {
    const std::size_t Column = Kept[Index], Next = Kept[Index + 1];
    for (std::size_t Row = 0; Row < Rows; ++Row) {
      const std::size_t Up = (Row + 1) % Rows;
      PutTriangle(Out, Corner(Column, Row), Corner(Next, Row), Corner(Column, Up));
      PutTriangle(Out, Corner(Next, Row), Corner(Next, Up), Corner(Column, Up));
    }
  }
  // The ends, each a fan about the axis, facing out along X.
  const std::size_t First = Kept.front(), Last = Kept.back();
  const TPoint Start{Surface.Columns.X(First), 0.0, 0.0}, End{Surface.Columns.X(Last), 0.0, 0.0};
  for (std::size_t Row = 0; Row < Rows; ++Row) {
    const std::size_t Up = (Row + 1) % Rows;
    PutTriangle(Out, Start, Corner(First, Row), Corner(First, Up));
    PutTriangle(Out, End, Corner(Last, Up), Corner(Last, Row));
  }
  return Out;
}

} // namespace tornaline
