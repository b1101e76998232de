#pragma once
// The profile as the preview draws it, in output coordinates (input X across, input Y as the
// output's Z, up), and the fit of that drawing into a view. No toolkit here: plain numbers.
#include <cstddef>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "reader/GCodeDefinition.h"

namespace tornaline {

struct TPreviewPoint {
  double X = 0.0;
  double Z = 0.0;
};

enum TStrokeKind : std::uint8_t {
  skFeed,  // G1, G2, G3
  skRapid, // G0
};

// Connected motions of one kind: the shape's Points[Begin, End).
struct TPreviewStroke {
  std::size_t Begin = 0;
  std::size_t End = 0;
  TStrokeKind Kind = skFeed;
};

struct TPreviewBox {
  bool Empty = true;
  double MinX = 0.0, MaxX = 0.0;
  double MinZ = 0.0, MaxZ = 0.0;
};

struct TPreviewShape {
  std::vector<TPreviewPoint> Points;   // every motion, arcs flattened, in program order
  std::vector<TPreviewStroke> Strokes;
  bool HasStart = false;               // a motion changes Y, so the passes cut something
  TPreviewPoint Start;                 // where every forward pass starts
  TPreviewPoint Heading{1.0, 0.0};     // unit vector: the forward pass's way out of Start
  TPreviewBox Box;                     // the profile and its mirror image below Z = 0
};

// The motions of Program (G0 to G3) as the passes write them. Arcs keep their input turn as
// seen in the X/Y drawing; a centre off the arc's circle gives a spiral from start to end
// radius, and a start equal to the end a full turn.
TPreviewShape PreviewShape(const TParsedProgram &Program);

// Profile to screen: X to the right, Z up, one scale for both.
struct TViewMapping {
  double Scale = 1.0;   // pixels per mm
  double OriginX = 0.0; // where the profile's point (0, 0) lies on the screen
  double OriginY = 0.0;
};

inline double ScreenX(const TViewMapping &Mapping, double X) { return Mapping.OriginX + Mapping.Scale * X; }
inline double ScreenY(const TViewMapping &Mapping, double Z) { return Mapping.OriginY - Mapping.Scale * Z; }

// The largest mapping that shows Box whole in a Width by Height view with Margin pixels clear
// on every side, centred. A box without width or height is fitted by the other extent; an
// empty box or a single point sits in the centre at one pixel per mm.
TViewMapping FitView(const TPreviewBox &Box, double Width, double Height, double Margin);

// The turned part's radius over each pixel column 0 .. Width - 1 that a stroke crosses: at
// any angle the tool takes away everything above it, so the lowest Z reached in the column is
// what remains (0 when the tool passes the axis). NaN where no stroke crosses the column.
std::vector<double> PartRadii(const TPreviewShape &Shape, const TViewMapping &Mapping, int Width);

// The one computation of a part's radius per column, for the view's pixel columns (PartRadii)
// and the part mesh's sampled meridian (PartMesh): the lowest Z the strokes' moves reach in each
// of Count columns, column I covering [I, I + 1] of the column place Place(X) (a screen X, a
// sample's), Z taken linear in that place along a move, never below 0; +infinity where no move
// reaches. Moves that go nowhere or through a point beyond a double are passed over. Joined,
// when given (Count long), marks each column from which a move crosses into the next.
template <class TPlace>
std::vector<double> LowestInColumns(const TPreviewShape &Shape, std::size_t Count, TPlace &&Place,
                                    std::vector<bool> *Joined = nullptr);

// A round length (1, 2 or 5 times a power of ten, in mm) that spans at most Pixels on the screen.
double ScaleBarLength(const TViewMapping &Mapping, double Pixels);

template <class TPlace>
std::vector<double> LowestInColumns(const TPreviewShape &Shape, std::size_t Count, TPlace &&Place,
                                    std::vector<bool> *Joined) {
  std::vector<double> Least(Count, std::numeric_limits<double>::infinity());
  const double Columns = static_cast<double>(Count);
  for (const TPreviewStroke &Stroke : Shape.Strokes) {
    for (std::size_t I = Stroke.Begin + 1; I < Stroke.End; ++I) {
      const TPreviewPoint &A = Shape.Points[I - 1], &B = Shape.Points[I];
      if (A.X == B.X && A.Z == B.Z) continue; // a move that writes nothing: the first move's point
      if (!std::isfinite(A.X) || !std::isfinite(A.Z) || !std::isfinite(B.X) || !std::isfinite(B.Z)) continue;
      const double AX = Place(A.X), BX = Place(B.X);
      const double Left = std::min(AX, BX), Right = std::max(AX, BX);
      if (!(Right >= 0.0 && Left < Columns)) continue;
      const std::size_t First = static_cast<std::size_t>(std::max(std::floor(Left), 0.0));
      const std::size_t Last = static_cast<std::size_t>(std::min(std::floor(Right), Columns - 1.0));
      // Z along the move is linear in the place: its least in a column is at one of the
      // column's edges, or at the move's end inside it; an upright move reaches its lower end.
      const auto ZAt = [&](double X) {
        return Right == Left ? std::min(A.Z, B.Z) : A.Z + (B.Z - A.Z) * (X - AX) / (BX - AX);
      };
      for (std::size_t Column = First; Column <= Last; ++Column) {
        const double Edge = static_cast<double>(Column);
        const double Z = std::max(std::min(ZAt(std::clamp(Edge, Left, Right)), ZAt(std::clamp(Edge + 1.0, Left, Right))), 0.0);
        if (Z < Least[Column]) Least[Column] = Z;
        if (Joined && Column < Last) (*Joined)[Column] = true;
      }
    }
  }
  return Least;
}

} // namespace tornaline
