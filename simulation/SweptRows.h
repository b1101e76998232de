#pragma once
// What a tool swept along a whole path leaves on the stock at one angle from the tool's axis:
// a row of radii over the grid's X. Worked out once for every path the passes repeat, then
// laid at each pass's angle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/CutSurface.h"
#include "simulation/SweptTool.h"

namespace tornaline {

// A path of pieces ready for the rows: the pieces in order of their lowest Z, so that the
// deepest cut a column takes is met first and the pieces above it are passed over whole.
struct TSweptPath {
  std::vector<TPathPiece> Pieces;
  std::vector<double> LowZ, MinX, MaxX; // each piece's, its tip kept at or above the axis
  std::vector<double> Reach;            // the sine of the widest angle at which the piece meets a ray
  std::vector<long long> From, To;      // the columns within the tool's radius of the piece
  double FirstX = 0.0, LastX = 0.0, LowestZ = 0.0;
  bool Empty() const { return Pieces.empty(); }
};
TSweptPath SweptPathOf(const TToolBody &Tool, const TColumns &Columns, const std::vector<TPathPiece> &Pieces);

// The sine of the largest angle from the tool's axis at which the tool along Path meets a ray
// from the rotary axis.
double PathReachSine(const TToolBody &Tool, const TSweptPath &Path);

// The columns a tool along Path can reach: [First, Last]; false when none.
bool PathColumns(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t &First,
                 std::size_t &Last);

enum TRowKind : unsigned char {
  rkCut,   // the radius the stock is cut down to: the lowest from which the ray runs inside the
           // swept tool all the way out to Top, the stock's outer radius (Top where it does not)
  rkTouch, // the least radius at which the ray meets the swept tool (+infinity where it misses)
};

// A stretch of a ray that a piece cut under material still standing above it: it joins the
// cut once the row is cut down to it.
struct TPocket {
  std::uint32_t Column = 0; // from the row's first
  TPathPiece Piece;
  double Entry = 0.0;
};

// The row at the angle of sine Sin and cosine Cos from the tool's axis, for the columns
// First to First + Row.size() - 1 (Row is filled).
void SweepRow(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t First,
              double Sin, double Cos, double Top, TRowKind Kind, std::vector<double> &Row);

// The row Ring (the columns First to First + Width - 1, cut down to its radii already) cut
// further by the tool swept along Path, at the angle of sine Sin and cosine Cos from the tool's
// axis: a piece opens the ray below the radius it stands at where its tool holds the ray there.
void CutRowDown(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t First,
                double Sin, double Cos, float *Ring, std::size_t Width);

// A path's cut at the rows 0, 1, ... row angles from its own angle, out to the tool's reach.
struct TSweptShape {
  bool Reaches = false;
  std::size_t First = 0, Width = 0, Rows = 0;
  std::vector<float> Low;                   // Rows * Width
  std::vector<std::vector<TPocket>> Pockets; // each row's, kept only for a shape other shapes start from
};

// The shape of Path, over the columns [First, First + Width), at Rows rows RowAngle (radians)
// apart. With Base, the path is Base's pieces and Path's together: Base's rows (over columns
// that hold these) are its start, and only Path's own pieces are swept.
TSweptShape SweptShapeOf(const TToolBody &Tool, const TSweptPath &Path, const TColumns &Columns, std::size_t First,
                         std::size_t Width, std::size_t Rows, double RowAngle, double Top, const TSweptShape *Base,
                         bool KeepPockets);

} // namespace tornaline
