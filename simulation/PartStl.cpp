#include "simulation/PartStl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tornaline {

namespace {

using TPoint = std::array<double, 3>;

// The columns the STL keeps: the first, the last, and between them each column past which
// the straight line from the last kept one would stray more than StlFlatness from a row.
std::vector<std::size_t> KeptColumns(const TCutSurface &Surface, const std::vector<bool> &Keep) {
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
    if (Passes && !(Keep.size() > Column && Keep[Column])) {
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

namespace {

// ---- Where the grid's straight lines cut the corner ----------------------------------------

// How far the drawn surface may stand from the cut where it is filled in from the rays, mm,
// and the finest step it is filled in at along X and around the stock's outer radius.
constexpr double DetailTolerance = 0.004;
constexpr double Finest = 0.004;
// The most swept pieces the rays of one STL meet (some seconds of work). A build may set fewer:
// the fuzzers do, so that each of their millions of runs stays small (fewer cells filled in).
#ifndef TORNALINE_MOST_STL_ENTRIES
#define TORNALINE_MOST_STL_ENTRIES (std::size_t{1} << 27)
#endif
constexpr std::size_t MostStlEntries = TORNALINE_MOST_STL_ENTRIES;

// What a crease or a wall between two neighbouring points may add to the straight line between
// them, from the second differences at either end (what a smooth surface bends by taken out:
// the least of those one point further out). A crease at a fraction f of the way bends the
// differences at the two ends by f and 1 - f of the same jump in slope and strays from the line
// by their product over their sum; a wall is such a crease of a vertical slope.
double Crease(double Before, double At0, double At1, double After) {
  const double Background = std::fmin(std::fabs(Before), std::fabs(After));
  const double A = std::fmax(std::fabs(At0) - Background, 0.0), B = std::fmax(std::fabs(At1) - Background, 0.0);
  return A + B > 0.0 ? A * B / (A + B) : 0.0;
}

// A cell between whose points the cut may bend away from the grid's straight lines, by as
// much as Bend mm.
struct TCrease {
  float Bend;
  std::uint32_t Row, Column;
};

// The creased cells, those that bend most first.
std::vector<TCrease> CreasedCells(const TCutSurface &Surface) {
  const std::size_t Rows = Surface.Rows, Count = Surface.Columns.Count;
  std::vector<TCrease> Creased;
  const auto R = [&](std::size_t Row, long long Column) -> double {
    return Surface.Radius(Row, static_cast<std::size_t>(std::clamp<long long>(Column, 0, static_cast<long long>(Count) - 1)));
  };
  // Along X: the second difference at a column, none at the grid's ends (taken as the other's).
  const auto D2X = [&](std::size_t Row, long long Column) -> double {
    if (Column < 1 || Column > static_cast<long long>(Count) - 2) return NAN;
    return R(Row, Column - 1) - 2.0 * R(Row, Column) + R(Row, Column + 1);
  };
  const auto Along = [&](std::size_t Row, std::size_t Column) {
    const long long C = static_cast<long long>(Column);
    double A = D2X(Row, C), B = D2X(Row, C + 1);
    if (std::isnan(A)) A = B;
    if (std::isnan(B)) B = A;
    if (std::isnan(A)) return 0.0;
    double Before = D2X(Row, C - 1), After = D2X(Row, C + 2);
    if (std::isnan(Before)) Before = 0.0;
    if (std::isnan(After)) After = 0.0;
    return Crease(Before, A, B, After);
  };
  const auto D2Y = [&](std::size_t Row, std::size_t Column, long long Offset) {
    const std::size_t At = static_cast<std::size_t>((static_cast<long long>(Row) + Offset + 4 * static_cast<long long>(Rows)) %
                                                    static_cast<long long>(Rows));
    const std::size_t Down = (At + Rows - 1) % Rows, Up = (At + 1) % Rows;
    return static_cast<double>(Surface.Radius(Down, Column)) - 2.0 * Surface.Radius(At, Column) + Surface.Radius(Up, Column);
  };
  const auto Around = [&](std::size_t Row, std::size_t Column) {
    if (Rows < 4) return 0.0;
    return Crease(D2Y(Row, Column, -1), D2Y(Row, Column, 0), D2Y(Row, Column, 1), D2Y(Row, Column, 2));
  };
  for (std::size_t Row = 0; Row < Rows; ++Row) {
    const std::size_t Up = (Row + 1) % Rows;
    for (std::size_t Column = 0; Column + 1 < Count; ++Column) {
      const double Most = std::fmax(std::fmax(Along(Row, Column), Along(Up, Column)),
                                    std::fmax(Around(Row, Column), Around(Row, Column + 1)));
      if (Most > DetailTolerance)
        Creased.push_back({static_cast<float>(Most), static_cast<std::uint32_t>(Row), static_cast<std::uint32_t>(Column)});
    }
  }
  std::stable_sort(Creased.begin(), Creased.end(), [](const TCrease &A, const TCrease &B) { return A.Bend > B.Bend; });
  return Creased;
}

struct TVertex {
  std::uint32_t Key; // J * (NX + 1) + I
  double Radius;
};

struct TLeaf {
  std::uint16_t I0, J0, I1, J1;
  bool RisingDiagonal; // split from (I0, J0) to (I1, J1), else from (I1, J0) to (I0, J1)
};

struct TCellDetail {
  std::vector<TVertex> Vertices; // by key
  std::vector<TLeaf> Leaves;
  const TVertex *Find(std::uint32_t Key) const {
    const auto It = std::lower_bound(Vertices.begin(), Vertices.end(), Key,
                                     [](const TVertex &V, std::uint32_t K) { return V.Key < K; });
    return It != Vertices.end() && It->Key == Key ? &*It : nullptr;
  }
};

// The surface written as triangles: the grid's cells between the kept columns, the creased
// ones filled in from the rays on a lattice of NX by NY steps as finely as the cut bends.
class TStlSurface {
public:
  TStlSurface(const TCutSurface &Surface, const TRayCut *Exact, std::size_t MostEntries)
      : Surface(Surface), Exact(Exact), Rows(Surface.Rows), MostEntries(MostEntries) {
    Sin.resize(Rows);
    Cos.resize(Rows);
    for (std::size_t Row = 0; Row < Rows; ++Row) {
      const double Angle = Surface.RowDegrees(Row) * std::numbers::pi / 180.0;
      Sin[Row] = std::sin(Angle);
      Cos[Row] = std::cos(Angle);
    }
    std::vector<bool> Keep;
    // Each ray meets every pass within the tool's reach: beyond some thousands of passes (a step
    // so fine that the grid's rows are many) the grid stands as it is.
    if (Exact && Exact->PassesPerRay() > 8192.0) Exact = nullptr;
    this->Exact = Exact;
    if (Exact) {
      const auto Levels = [](double Size) {
        int Level = 0;
        while (Level < 8 && Size / static_cast<double>(1 << Level) > Finest) ++Level;
        return Level;
      };
      NX = 1 << Levels(Surface.Columns.StepX);
      NY = 1 << Levels(Surface.RowAngle * std::numbers::pi / 180.0 * Surface.OuterRadius);
      StepI = Surface.Columns.StepX / NX;
      StepJ = Surface.RowAngle * std::numbers::pi / 180.0 * Surface.OuterRadius / NY;
      Known.assign(static_cast<std::size_t>(NX + 1) * (NY + 1), 0.0);
      Stamp.assign(Known.size(), 0);
      Keep.assign(Surface.Columns.Count, false);
      // Those that bend most first, while the rays worked out stay within bounds: a long wavy
      // part on a coarse grid is creased nearly everywhere.
      Start = Exact->Entries();
      for (const TCrease &Crease : CreasedCells(Surface)) {
        if (Exact->Entries() - Start >= MostEntries) break;
        Detail(Crease.Column, Crease.Row);
        Keep[Crease.Column] = Keep[Crease.Column + 1] = true;
      }
    }
    Kept = KeptColumns(Surface, Keep);
  }

  template <class TPut> void Write(TPut &&Put) const {
    for (std::size_t Index = 0; Index + 1 < Kept.size(); ++Index)
      for (std::size_t Row = 0; Row < Rows; ++Row) WriteCell(Index, Row, Put);
    // The ends, each a fan about the axis, facing out along X.
    for (const bool Last : {false, true}) {
      const std::size_t Index = Last ? Kept.size() - 1 : 0;
      const TPoint Centre{Surface.Columns.X(Kept[Index]), 0.0, 0.0};
      std::vector<TPoint> Ring;
      for (std::size_t Row = 0; Row < Rows; ++Row) {
        Ring.clear();
        Ring.push_back(Corner(Index, Row));
        // The points a cell beside the end fills in on it.
        if (const TCellDetail *Beside = DetailOf(Last ? Index - 1 : Index, Row))
          for (int J = 1; J < NY; ++J)
            if (const TVertex *V = Beside->Find(Key(Last ? NX : 0, J)))
              Ring.push_back(Point(Last ? Index - 1 : Index, Row, Last ? NX : 0, J, V->Radius));
        Ring.push_back(Corner(Index, (Row + 1) % Rows));
        for (std::size_t At = 0; At + 1 < Ring.size(); ++At) {
          if (Last) Put(Centre, Ring[At + 1], Ring[At]);
          else Put(Centre, Ring[At], Ring[At + 1]);
        }
      }
    }
  }

private:
  std::uint32_t Key(int I, int J) const { return static_cast<std::uint32_t>(J * (NX + 1) + I); }
  static std::uint64_t CellKey(std::size_t Index, std::size_t Row) { return (static_cast<std::uint64_t>(Index) << 32) | Row; }
  const TCellDetail *DetailOf(std::size_t Index, std::size_t Row) const {
    if (Cells.empty() || Index + 1 >= Kept.size() || Kept[Index + 1] != Kept[Index] + 1) return nullptr;
    const auto It = Cells.find(CellKey(Kept[Index], Row));
    return It == Cells.end() ? nullptr : &Details[It->second];
  }

  double X(std::size_t Index, int I) const {
    if (I == 0) return Surface.Columns.X(Kept[Index]);
    if (I == NX) return Surface.Columns.X(Kept[Index + 1]);
    const double X0 = Surface.Columns.X(Kept[Index]), X1 = Surface.Columns.X(Kept[Index + 1]);
    return X0 + (X1 - X0) * I / NX;
  }
  double Degrees(std::size_t Row, double J) const {
    const double A0 = Surface.RowDegrees(Row), A1 = Row + 1 < Rows ? Surface.RowDegrees(Row + 1) : 360.0;
    return A0 + (A1 - A0) * J / NY;
  }
  TPoint Point(std::size_t Index, std::size_t Row, int I, int J, double Radius) const {
    double S, C;
    if (J == 0) S = Sin[Row], C = Cos[Row];
    else if (J == NY) S = Sin[(Row + 1) % Rows], C = Cos[(Row + 1) % Rows];
    else {
      const double Angle = Degrees(Row, J) * std::numbers::pi / 180.0;
      S = std::sin(Angle);
      C = std::cos(Angle);
    }
    return {X(Index, I), Radius * S, Radius * C};
  }
  TPoint Corner(std::size_t Index, std::size_t Row) const {
    const double Radius = Surface.Radius(Row, Kept[Index]);
    return {Surface.Columns.X(Kept[Index]), Radius * Sin[Row], Radius * Cos[Row]};
  }
  // The cut at a point of the cell from the grid's column C0 to C1: the grid's own at its corners.
  double RadiusAt(std::size_t C0, std::size_t C1, std::size_t Row, double I, double J) const {
    if ((I == 0.0 || I == NX) && (J == 0.0 || J == NY))
      return Surface.Radius(J == 0.0 ? Row : (Row + 1) % Rows, I == 0.0 ? C0 : C1);
    const double X0 = Surface.Columns.X(C0), X1 = Surface.Columns.X(C1);
    return Exact->Radius(X0 + (X1 - X0) * I / NX, Degrees(Row, J));
  }
  TPoint CentrePoint(std::size_t Index, std::size_t Row, double I, double J) const {
    const double X0 = Surface.Columns.X(Kept[Index]), X1 = Surface.Columns.X(Kept[Index + 1]);
    const double Radius = RadiusAt(Kept[Index], Kept[Index + 1], Row, I, J);
    const double Angle = Degrees(Row, J) * std::numbers::pi / 180.0;
    return {X0 + (X1 - X0) * I / NX, Radius * std::sin(Angle), Radius * std::cos(Angle)};
  }

  // ---- Filling a creased cell in ----
  double Lattice(int I, int J) {
    const std::size_t At = Key(I, J);
    if (Stamp[At] != Pass) {
      Stamp[At] = Pass;
      Known[At] = RadiusAt(CellColumn, CellColumn + 1, CellRow, I, J);
    }
    return Known[At];
  }
  void Split(int I0, int J0, int I1, int J1, TCellDetail &Cell) {
    const double R00 = Lattice(I0, J0), R10 = Lattice(I1, J0), R01 = Lattice(I0, J1), R11 = Lattice(I1, J1);
    const double IC = (I0 + I1) / 2.0, JC = (J0 + J1) / 2.0;
    const double Centre = RadiusAt(CellColumn, CellColumn + 1, CellRow, IC, JC);
    const double Rising = (R00 + R11) / 2.0, Falling = (R10 + R01) / 2.0;
    const bool RisingDiagonal = std::fabs(Centre - Rising) <= std::fabs(Centre - Falling);
    const bool CanX = I1 - I0 >= 2, CanY = J1 - J0 >= 2;
    const int IM = (I0 + I1) / 2, JM = (J0 + J1) / 2;
    // How far a point stands from the drawn leaf is its radius's miss across the leaf's slope:
    // beside a wall, a steep leaf a few micrometres off the wall misses the radius by far more.
    const double SlopeX = std::fmax(std::fabs(R10 - R00), std::fabs(R11 - R01)) / (StepI * (I1 - I0));
    const double SlopeY = std::fmax(std::fabs(R01 - R00), std::fabs(R11 - R10)) / (StepJ * (J1 - J0));
    const double Allowed = DetailTolerance * std::sqrt(1.0 + SlopeX * SlopeX + SlopeY * SlopeY);
    const auto Near = [&](int I, int J) {
      const double U = static_cast<double>(I - I0) / (I1 - I0), V = static_cast<double>(J - J0) / (J1 - J0);
      const double Drawn = (1 - U) * (1 - V) * R00 + U * (1 - V) * R10 + (1 - U) * V * R01 + U * V * R11;
      return std::fabs(Lattice(I, J) - Drawn) <= Allowed;
    };
    // Split across what bends: a crease along the angle needs narrower strips of X only.
    bool SplitX = CanX && !(Near(IM, J0) && Near(IM, J1));
    bool SplitY = CanY && !(Near(I0, JM) && Near(I1, JM));
    const bool Middle = std::fabs(Centre - (RisingDiagonal ? Rising : Falling)) <= Allowed &&
                        !(CanX && CanY && !Near(IM, JM));
    if (!Middle && !SplitX && !SplitY) SplitX = CanX, SplitY = CanY;
    if (Exact->Entries() - Start >= MostEntries) SplitX = SplitY = false; // the work's bound reached
    if (!SplitX && !SplitY) {
      Cell.Leaves.push_back({static_cast<std::uint16_t>(I0), static_cast<std::uint16_t>(J0), static_cast<std::uint16_t>(I1),
                             static_cast<std::uint16_t>(J1), RisingDiagonal});
      for (const auto &[I, J] : {std::pair{I0, J0}, std::pair{I1, J0}, std::pair{I0, J1}, std::pair{I1, J1}})
        Cell.Vertices.push_back({Key(I, J), Lattice(I, J)});
      return;
    }
    const int Is[3] = {I0, SplitX ? IM : I1, I1}, Js[3] = {J0, SplitY ? JM : J1, J1};
    for (int B = 0; B < (SplitY ? 2 : 1); ++B)
      for (int A = 0; A < (SplitX ? 2 : 1); ++A) Split(Is[A], Js[B], Is[A + 1], Js[B + 1], Cell);
  }
  void Detail(std::size_t Column, std::size_t Row) {
    ++Pass;
    CellColumn = Column;
    CellRow = Row;
    TCellDetail Cell;
    Split(0, 0, NX, NY, Cell);
    std::sort(Cell.Vertices.begin(), Cell.Vertices.end(), [](const TVertex &A, const TVertex &B) { return A.Key < B.Key; });
    Cell.Vertices.erase(std::unique(Cell.Vertices.begin(), Cell.Vertices.end(),
                                    [](const TVertex &A, const TVertex &B) { return A.Key == B.Key; }),
                        Cell.Vertices.end());
    Cells.emplace(CellKey(Column, Row), static_cast<std::uint32_t>(Details.size()));
    Details.push_back(std::move(Cell));
  }

  // ---- Writing a cell ----
  // The points strictly between (I0, J0) and (I1, J1), along one side of a leaf of the cell
  // (Cell: its detail, or none), in order from the first: its own and, on the cell's side,
  // those of the cell beside it.
  void SideOf(std::size_t Index, std::size_t Row, const TCellDetail *Cell, int I0, int J0, int I1, int J1,
              std::vector<TPoint> &Loop) const {
    const int DI = (I1 > I0) - (I1 < I0), DJ = (J1 > J0) - (J1 < J0);
    const TCellDetail *Beside = nullptr;
    int BI = 0, BJ = 0; // the lattice offset to the cell beside's
    std::size_t BesideIndex = Index, BesideRow = Row;
    if (DJ == 0 && J0 == 0) BesideRow = (Row + Rows - 1) % Rows, BJ = NY;
    else if (DJ == 0 && J0 == NY) BesideRow = (Row + 1) % Rows, BJ = -NY;
    else if (DI == 0 && I0 == 0 && Index > 0) BesideIndex = Index - 1, BI = NX;
    else if (DI == 0 && I0 == NX && Index + 2 < Kept.size()) BesideIndex = Index + 1, BI = -NX;
    if (BesideIndex != Index || BesideRow != Row) Beside = DetailOf(BesideIndex, BesideRow);
    if (!Cell && !Beside) return;
    for (int I = I0 + DI, J = J0 + DJ; I != I1 || J != J1; I += DI, J += DJ) {
      const TVertex *V = Cell ? Cell->Find(Key(I, J)) : nullptr;
      if (!V && Beside) V = Beside->Find(Key(I + BI, J + BJ));
      if (V) Loop.push_back(Point(Index, Row, I, J, V->Radius));
    }
  }

  template <class TPut>
  void WriteLeaf(std::size_t Index, std::size_t Row, const TCellDetail *Cell, int I0, int J0, int I1, int J1,
                 bool RisingDiagonal, double R00, double R10, double R01, double R11, TPut &Put) const {
    const TPoint P00 = Point(Index, Row, I0, J0, R00), P10 = Point(Index, Row, I1, J0, R10),
                 P01 = Point(Index, Row, I0, J1, R01), P11 = Point(Index, Row, I1, J1, R11);
    std::vector<TPoint> &Loop = LoopScratch;
    Loop.clear();
    Loop.push_back(P00);
    SideOf(Index, Row, Cell, I0, J0, I1, J0, Loop);
    Loop.push_back(P10);
    SideOf(Index, Row, Cell, I1, J0, I1, J1, Loop);
    Loop.push_back(P11);
    SideOf(Index, Row, Cell, I1, J1, I0, J1, Loop);
    Loop.push_back(P01);
    SideOf(Index, Row, Cell, I0, J1, I0, J0, Loop);
    if (Loop.size() == 4) {
      if (RisingDiagonal) {
        Put(P00, P10, P11);
        Put(P00, P11, P01);
      } else {
        Put(P00, P10, P01);
        Put(P10, P11, P01);
      }
      return;
    }
    // Points the cells beside fill in on its sides: a fan about its middle takes them in.
    const TPoint Middle = CentrePoint(Index, Row, (I0 + I1) / 2.0, (J0 + J1) / 2.0);
    for (std::size_t At = 0; At < Loop.size(); ++At) Put(Middle, Loop[At], Loop[(At + 1) % Loop.size()]);
  }

  template <class TPut> void WriteCell(std::size_t Index, std::size_t Row, TPut &Put) const {
    const std::size_t Up = (Row + 1) % Rows;
    const double R00 = Surface.Radius(Row, Kept[Index]), R10 = Surface.Radius(Row, Kept[Index + 1]);
    const double R01 = Surface.Radius(Up, Kept[Index]), R11 = Surface.Radius(Up, Kept[Index + 1]);
    const TCellDetail *Cell = Details.empty() ? nullptr : DetailOf(Index, Row);
    if (!Cell) {
      // The grid's cell as it stands: split from its first corner to the opposite one.
      if (Details.empty()) {
        Put(Corner(Index, Row), Corner(Index + 1, Row), Corner(Index, Up));
        Put(Corner(Index + 1, Row), Corner(Index + 1, Up), Corner(Index, Up));
        return;
      }
      WriteLeaf(Index, Row, nullptr, 0, 0, NX, NY, false, R00, R10, R01, R11, Put);
      return;
    }
    for (const TLeaf &Leaf : Cell->Leaves) {
      const auto R = [&](int I, int J) { return Cell->Find(Key(I, J))->Radius; };
      WriteLeaf(Index, Row, Cell, Leaf.I0, Leaf.J0, Leaf.I1, Leaf.J1, Leaf.RisingDiagonal, R(Leaf.I0, Leaf.J0),
                R(Leaf.I1, Leaf.J0), R(Leaf.I0, Leaf.J1), R(Leaf.I1, Leaf.J1), Put);
    }
  }

  const TCutSurface &Surface;
  const TRayCut *Exact;
  std::vector<std::size_t> Kept;
  std::size_t Rows;
  std::vector<double> Sin, Cos;
  int NX = 1, NY = 1;
  double StepI = 1.0, StepJ = 1.0; // a lattice step along X and around the stock's outer radius, mm
  std::unordered_map<std::uint64_t, std::uint32_t> Cells;
  std::vector<TCellDetail> Details;
  // The lattice of the cell being filled in: the radii worked out so far.
  std::vector<double> Known;
  std::vector<std::uint32_t> Stamp;
  std::uint32_t Pass = 0;
  std::size_t CellColumn = 0, CellRow = 0;
  std::size_t Start = 0; // the rays' work before this STL's
  std::size_t MostEntries;
  mutable std::vector<TPoint> LoopScratch;
};

} // namespace

std::string PartStl(const TCutSurface &Surface, const TRayCut *Exact, std::size_t MostEntries) {
  std::string Out(80, '\0');
  const char Title[] = "Tornaline: the part as the simulated cut leaves it, mm";
  std::memcpy(Out.data(), Title, sizeof Title - 1);
  if (Surface.Empty() || Surface.Columns.Count < 2) {
    Out.append(4, '\0');
    return Out;
  }
  const TStlSurface Stl(Surface, Exact, MostEntries ? MostEntries : MostStlEntries);
  Out.append(4, '\0'); // the count, once known
  std::uint32_t Triangles = 0;
  Stl.Write([&](const TPoint &A, const TPoint &B, const TPoint &C) {
    PutTriangle(Out, A, B, C);
    ++Triangles;
  });
  std::memcpy(Out.data() + 80, &Triangles, 4);
  return Out;
}

} // namespace tornaline
