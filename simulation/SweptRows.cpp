#include "simulation/SweptRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tornaline {

namespace {

constexpr std::size_t BlockColumns = 32;
constexpr std::uint32_t NoPiece = 0xffffffffu;
// A point on the swept tool's surface counts as in it: rows of radii kept as floats are a
// micrometre apart at most.
constexpr double Slack = 1e-5;

// True when the tool's edge stands at least Height over its tip at the distance whose square
// is Distance2 from its axis: the ray's entry is then no lower than the row already is.
bool LiftsAbove(const TToolBody &Tool, double Distance2, double Height) {
  if (Height <= 0.0) return true;
  switch (Tool.Shape) {
  case tsBall: return Height < Tool.Radius && Distance2 >= Height * (2.0 * Tool.Radius - Height);
  case tsVee: return Tool.Slope * Tool.Slope * Distance2 >= Height * Height;
  default: return false;
  }
}

// One row being cut: its radii, the highest of them in each block of columns (a piece whose
// lowest point lies above that in every block it reaches cannot lower the row), and the
// pockets met so far.
class TRowSweep {
public:
  TRowSweep(const TToolBody &Tool, const TColumns &Columns, std::size_t First, std::size_t Width, double Sin,
            double Cos, double Top, TRowKind Kind)
      : Row(Width, Kind == rkCut ? Top : std::numeric_limits<double>::infinity()), Tool(Tool), Columns(Columns),
        First(First), Sin(Sin), Cos(Cos), Tan(Sin / Cos), Kind(Kind),
        BlockHigh((Width + BlockColumns - 1) / BlockColumns, Row.empty() ? 0.0 : Row.front()) {}

  // The row begins as Low (the columns from the row's first).
  void StartFrom(const float *Low) {
    for (std::size_t Column = 0; Column < Row.size(); ++Column) Row[Column] = Low[Column];
    for (std::size_t Block = 0; Block < BlockHigh.size(); ++Block) UpdateBlock(Block);
  }

  // The piece that cut a column deepest at the row before most often does at this one too:
  // tried first, it leaves little for the other pieces to better.
  void Seed(const TSweptPath &Path, const std::vector<std::uint32_t> &Winners) {
    for (std::size_t Column = 0; Column < Row.size(); ++Column) {
      const std::uint32_t Piece = Winners[Column];
      if (Piece != NoPiece) Try(Path.Pieces[Piece], Column, RayEntry(Tool, Path.Pieces[Piece], X(Column), Sin, Cos));
    }
    for (std::size_t Block = 0; Block < BlockHigh.size(); ++Block) UpdateBlock(Block);
  }

  void Cut(const TSweptPath &Path, std::vector<std::uint32_t> *Winners) {
    const long long Width = static_cast<long long>(Row.size());
    const long long Offset = static_cast<long long>(First);
    if (Width == 0 || Cos <= 0.0) return;
    const double InverseCos = 1.0 / Cos;
    for (std::size_t Piece = 0; Piece < Path.Pieces.size(); ++Piece) {
      if (Sin > Path.Reach[Piece]) continue;
      long long C0 = std::max(Path.From[Piece] - Offset, 0LL), C1 = std::min(Path.To[Piece] - Offset, Width - 1);
      if (C0 > C1) continue;
      // The ray meets the tool where its Z is at least the tip's lowest: at r >= z / cos Psi.
      const double LowZ = Path.LowZ[Piece];
      const double Floor = LowZ * InverseCos;
      std::size_t B0 = static_cast<std::size_t>(C0) / BlockColumns, B1 = static_cast<std::size_t>(C1) / BlockColumns;
      bool Lowers = false;
      for (std::size_t Block = B0; Block <= B1 && !Lowers; ++Block) Lowers = BlockHigh[Block] > Floor;
      if (!Lowers) continue;
      // The columns the piece reaches at this angle: its span widened by the tool's reach
      // across at the height of its lowest point (truncation rounds: the distances are positive).
      const double Lateral = Tool.Radius * Tool.Radius - (LowZ * Tan) * (LowZ * Tan);
      if (Lateral < 0.0) continue;
      const double Half = Tool.Shape == tsNone ? 1e-9 : std::sqrt(Lateral) + 1e-9;
      const double From = (Path.MinX[Piece] - Half - Columns.FirstX) / Columns.StepX - static_cast<double>(Offset);
      const double To = (Path.MaxX[Piece] + Half - Columns.FirstX) / Columns.StepX - static_cast<double>(Offset);
      if (To < 0.0 || From > static_cast<double>(Width - 1)) continue;
      C0 = From <= 0.0 ? 0 : static_cast<long long>(From) + (static_cast<double>(static_cast<long long>(From)) < From);
      C1 = std::min(static_cast<long long>(To), Width - 1);
      if (C0 > C1) continue;
      B0 = static_cast<std::size_t>(C0) / BlockColumns;
      B1 = static_cast<std::size_t>(C1) / BlockColumns;

      const TPathPiece &Cut = Path.Pieces[Piece];
      const double LowY2 = (LowZ * Tan) * (LowZ * Tan);
      for (long long Column = C0; Column <= C1; ++Column) {
        const double Radius = Row[static_cast<std::size_t>(Column)];
        if (Radius <= Floor) continue;
        const double At = X(static_cast<std::size_t>(Column));
        // Where the ray enters, the tool's edge stands at least as far from its axis as the
        // piece's span lies from X, and beside it by the ray's Y: no lower than its lift there.
        const double Across = At < Path.MinX[Piece] ? Path.MinX[Piece] - At : At > Path.MaxX[Piece] ? At - Path.MaxX[Piece] : 0.0;
        if (LiftsAbove(Tool, Across * Across + LowY2, Radius * Cos - LowZ)) continue;
        if (Try(Cut, static_cast<std::size_t>(Column), RayEntry(Tool, Cut, At, Sin, Cos)) && Winners)
          (*Winners)[static_cast<std::size_t>(Column)] = static_cast<std::uint32_t>(Piece);
      }
      for (std::size_t Block = B0; Block <= B1; ++Block) UpdateBlock(Block);
    }
  }

  void AddPockets(const std::vector<TPocket> &More) { Pockets.insert(Pockets.end(), More.begin(), More.end()); }

  // A pocket joins the opening once the row reaches down into it.
  void Finish() {
    for (bool Joined = true; Joined;) {
      Joined = false;
      for (const TPocket &Pocket : Pockets) {
        double &Radius = Row[Pocket.Column];
        if (!(Pocket.Entry < Radius)) continue;
        if (!SweptHolds(Tool, Pocket.Piece, X(Pocket.Column), Radius * Sin, Radius * Cos, Slack)) continue;
        Radius = Pocket.Entry;
        Joined = true;
      }
    }
  }

  std::vector<double> Row;
  std::vector<TPocket> Pockets;

private:
  double X(std::size_t Column) const { return Columns.X(Column + First); }

  // A cut opens the ray to the outside only where the swept tool still holds the ray at the
  // radius the row reaches: beyond it, what the tool cut is a pocket under material.
  bool Try(const TPathPiece &Piece, std::size_t Column, double Entry) {
    double &Radius = Row[Column];
    if (!(Entry < Radius)) return false;
    if (Kind == rkCut && !SweptHolds(Tool, Piece, X(Column), Radius * Sin, Radius * Cos, Slack)) {
      Pockets.push_back({static_cast<std::uint32_t>(Column), Piece, Entry});
      return false;
    }
    Radius = Entry;
    return true;
  }

  void UpdateBlock(std::size_t Block) {
    const std::size_t From = Block * BlockColumns, To = std::min(From + BlockColumns, Row.size());
    BlockHigh[Block] = *std::max_element(Row.begin() + static_cast<std::ptrdiff_t>(From),
                                         Row.begin() + static_cast<std::ptrdiff_t>(To));
  }

  const TToolBody &Tool;
  const TColumns &Columns;
  std::size_t First;
  double Sin, Cos, Tan;
  TRowKind Kind;
  std::vector<double> BlockHigh;
};

} // namespace

TSweptPath SweptPathOf(const TToolBody &Tool, const TColumns &Columns, const std::vector<TPathPiece> &Pieces) {
  TSweptPath Path;
  if (Pieces.empty()) return Path;
  std::vector<double> Low(Pieces.size());
  for (std::size_t Index = 0; Index < Pieces.size(); ++Index)
    Low[Index] = std::max(std::min(Pieces[Index].Z0, Pieces[Index].Z1), 0.0);
  std::vector<std::uint32_t> Order(Pieces.size());
  std::iota(Order.begin(), Order.end(), 0u);
  std::stable_sort(Order.begin(), Order.end(), [&](std::uint32_t A, std::uint32_t B) { return Low[A] < Low[B]; });
  Path.Pieces.reserve(Pieces.size());
  for (const std::uint32_t Index : Order) {
    const TPathPiece &Piece = Pieces[Index];
    Path.Pieces.push_back(Piece);
    Path.LowZ.push_back(Low[Index]);
    Path.MinX.push_back(std::min(Piece.X0, Piece.X1));
    Path.MaxX.push_back(std::max(Piece.X0, Piece.X1));
    Path.Reach.push_back(ReachSine(Tool, Low[Index]));
    const double Half = Tool.Radius + 1e-9;
    Path.From.push_back(static_cast<long long>(std::ceil((Path.MinX.back() - Half - Columns.FirstX) / Columns.StepX)));
    Path.To.push_back(static_cast<long long>(std::floor((Path.MaxX.back() + Half - Columns.FirstX) / Columns.StepX)));
  }
  Path.FirstX = *std::min_element(Path.MinX.begin(), Path.MinX.end());
  Path.LastX = *std::max_element(Path.MaxX.begin(), Path.MaxX.end());
  Path.LowestZ = Path.LowZ.front();
  return Path;
}

double PathReachSine(const TToolBody &Tool, const TSweptPath &Path) {
  return Path.Empty() ? 0.0 : ReachSine(Tool, Path.LowestZ);
}

bool PathColumns(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t &First,
                 std::size_t &Last) {
  if (Path.Empty() || Columns.Count == 0) return false;
  const double Reach = Tool.Radius + 1e-9;
  const double C0 = std::ceil((Path.FirstX - Reach - Columns.FirstX) / Columns.StepX);
  const double C1 = std::floor((Path.LastX + Reach - Columns.FirstX) / Columns.StepX);
  if (C1 < 0.0 || C0 > static_cast<double>(Columns.Count - 1) || C0 > C1) return false;
  First = static_cast<std::size_t>(std::max(C0, 0.0));
  Last = static_cast<std::size_t>(std::min(C1, static_cast<double>(Columns.Count - 1)));
  return true;
}

void SweepRow(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t First,
              double Sin, double Cos, double Top, TRowKind Kind, std::vector<double> &Row) {
  TRowSweep Sweep(Tool, Columns, First, Row.size(), Sin, Cos, Top, Kind);
  Sweep.Cut(Path, nullptr);
  Sweep.Finish();
  Row.swap(Sweep.Row);
}

void CutRowDown(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t First,
                double Sin, double Cos, float *Ring, std::size_t Width) {
  TRowSweep Sweep(Tool, Columns, First, Width, Sin, Cos, 0.0, rkCut);
  Sweep.StartFrom(Ring);
  Sweep.Cut(Path, nullptr);
  Sweep.Finish();
  for (std::size_t Column = 0; Column < Width; ++Column)
    Ring[Column] = std::fmin(Ring[Column], static_cast<float>(Sweep.Row[Column]));
}

TSweptShape SweptShapeOf(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t First,
                         std::size_t Width, std::size_t Rows, double RowAngle, double Top, const TSweptShape *Base,
                         bool KeepPockets) {
  TSweptShape Shape{true, First, Width, Rows, std::vector<float>(Rows * Width), {}};
  if (KeepPockets) Shape.Pockets.resize(Rows);
  std::vector<std::uint32_t> Winners(Width, NoPiece);
  for (std::size_t Index = 0; Index < Rows; ++Index) {
    const double Psi = RowAngle * static_cast<double>(Index);
    TRowSweep Sweep(Tool, Columns, First, Width, std::sin(Psi), std::cos(Psi), Top, rkCut);
    const bool FromBase = Base && Index < Base->Rows;
    if (FromBase) {
      Sweep.StartFrom(Base->Low.data() + Index * Base->Width + (First - Base->First));
      for (const TPocket &Pocket : Base->Pockets[Index]) {
        const long long Column = static_cast<long long>(Pocket.Column + Base->First) - static_cast<long long>(First);
        if (Column >= 0 && Column < static_cast<long long>(Width))
          Sweep.Pockets.push_back({static_cast<std::uint32_t>(Column), Pocket.Piece, Pocket.Entry});
      }
    } else if (Index > 0) {
      Sweep.Seed(Path, Winners);
    }
    Sweep.Cut(Path, FromBase ? nullptr : &Winners);
    Sweep.Finish();
    std::transform(Sweep.Row.begin(), Sweep.Row.end(), Shape.Low.begin() + static_cast<std::ptrdiff_t>(Index * Width),
                   [](double Value) { return static_cast<float>(Value); });
    if (KeepPockets) Shape.Pockets[Index] = std::move(Sweep.Pockets);
  }
  return Shape;
}

} // namespace tornaline
