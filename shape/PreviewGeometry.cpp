/*
 * Turns a parsed program into points and strokes a view can draw, and works out the scale for
 * showing them. PreviewShape passes over the motions once for a common chord tolerance and again
 * to flatten them in program order, then derives the heading and the box from the finished points.
 * FitView makes a mapping from such a box, and PartRadii and ScaleBarLength measure through that
 * mapping. Nothing is kept between calls.
 */
#include "shape/PreviewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "shape/StartPoint.h"
#include "shape/Motion.h"

namespace tornaline {

namespace {

constexpr double Pi = std::numbers::pi;

bool Finite(const TGCodeDefinition &Item) {
  return std::isfinite(Item.StartX) && std::isfinite(Item.StartY) && std::isfinite(Item.EndX) &&
         std::isfinite(Item.EndY) && std::isfinite(Item.CentreX) && std::isfinite(Item.CentreY);
}

// The code the passes write a motion as (0 to 3), -1 for any other item and for a motion whose
// numbers cannot be drawn.
int DrawnCode(const TGCodeDefinition &Item) { return Finite(Item) ? MotionCode(Item) : -1; }

// How far an arc's chords may stray from it: small against the whole drawing, so a view of
// any size shows round arcs, and large enough that a long program of tiny arcs stays small.
double ChordTolerance(const TParsedProgram &Program) {
  double MinX = std::numeric_limits<double>::infinity(), MaxX = -MinX, MinZ = MinX, MaxZ = -MinX;
  for (const TGCodeDefinition &Item : Program) {
    if (DrawnCode(Item) < 0) continue;
    MinX = std::min({MinX, Item.StartX, Item.EndX});
    MaxX = std::max({MaxX, Item.StartX, Item.EndX});
    MinZ = std::min({MinZ, Item.StartY, Item.EndY});
    MaxZ = std::max({MaxZ, Item.StartY, Item.EndY});
  }
  // Only the ends of motions widen the extent, not an arc's bulge. With nothing drawable the
  // bounds stay infinite and the extent is negative, and a lone full circle has extent 0: both
  // take the fixed 1e-3.
  const double Extent = std::max(MaxX - MinX, MaxZ - MinZ);
  return Extent > 0.0 && std::isfinite(Extent) ? Extent / 2000.0 : 1e-3;
}

// The points after the arc's start, its end exactly last.
void AppendArc(const TGCodeDefinition &Item, bool Clockwise, double Tolerance, std::vector<TPreviewPoint> &Points) {
  const double StartRadius = std::hypot(Item.StartX - Item.CentreX, Item.StartY - Item.CentreY);
  const double EndRadius = std::hypot(Item.EndX - Item.CentreX, Item.EndY - Item.CentreY);
  if (StartRadius == 0.0 || EndRadius == 0.0 || !std::isfinite(StartRadius) || !std::isfinite(EndRadius)) {
    // No turn can be read from a centre on the start or the end, nor drawn about one farther
    // than a double reaches: the straight way is shown.
    Points.push_back({Item.EndX, Item.EndY});
    return;
  }
  const double StartAngle = std::atan2(Item.StartY - Item.CentreY, Item.StartX - Item.CentreX);
  const double EndAngle = std::atan2(Item.EndY - Item.CentreY, Item.EndX - Item.CentreX);
  // Same angle at both ends is a whole turn, as controllers take it.
  const double Turn = ArcSweep(Clockwise, StartAngle, EndAngle, TurnTo(false, StartAngle, EndAngle) == 0.0);
  const double Sweep = Clockwise ? -Turn : Turn;
  const double Radius = std::max(StartRadius, EndRadius);
  // A chord over the angle Step strays Radius * (1 - cos(Step / 2)) from its arc, solved here for
  // Step. Radius 100 and Tolerance 0.1 give about 0.089 rad, so a quarter turn takes 18 chords.
  double Step = Radius > Tolerance ? 2.0 * std::acos(1.0 - Tolerance / Radius) : Pi / 2.0;
  Step = std::min(Step, Pi / 16.0);
  // Clamped while still a double, so a huge quotient cannot overflow the int.
  const int Count = static_cast<int>(std::clamp(std::ceil(std::abs(Sweep) / Step), 1.0, 1024.0));
  for (int I = 1; I < Count; ++I) {
    const double Share = static_cast<double>(I) / Count;
    const double Angle = StartAngle + Sweep * Share;
    const double R = StartRadius + (EndRadius - StartRadius) * Share;
    Points.push_back({Item.CentreX + R * std::cos(Angle), Item.CentreY + R * std::sin(Angle)});
  }
  Points.push_back({Item.EndX, Item.EndY});
}

// Compared without a tolerance: a motion's last point is copied from its input end, never
// calculated, so a motion that starts there matches exactly and stays in the stroke.
bool Same(const TPreviewPoint &A, const TPreviewPoint &B) { return A.X == B.X && A.Z == B.Z; }

TPreviewBox MirroredBox(const std::vector<TPreviewPoint> &Points) {
  TPreviewBox Box;
  if (Points.empty()) return Box;
  Box.Empty = false;
  Box.MinX = Box.MaxX = Points.front().X;
  double Height = 0.0;
  for (const TPreviewPoint &Point : Points) {
    Box.MinX = std::min(Box.MinX, Point.X);
    Box.MaxX = std::max(Box.MaxX, Point.X);
    Height = std::max(Height, std::abs(Point.Z));
  }
  Box.MinZ = -Height;
  Box.MaxZ = Height;
  return Box;
}

} // namespace

TPreviewShape PreviewShape(const TParsedProgram &Program) {
  TPreviewShape Shape;
  const double Tolerance = ChordTolerance(Program);
  std::size_t StartIndex = 0;
  bool StartDrawn = false;
  // Where the passes start: the generator's start point, at the depth of the first change of Y.
  const std::optional<std::size_t> StartItem = FindStartItem(Program);
  const std::size_t StartPoint = StartItem ? StartPointItem(Program, *StartItem) : Program.size();
  if (StartItem) {
    Shape.HasStart = true;
    Shape.Start = {StartPointX(Program, *StartItem), Program[*StartItem].StartY};
  }
  for (std::size_t Index = 0; Index < Program.size(); ++Index) {
    const TGCodeDefinition &Item = Program[Index];
    const bool First = Index == StartPoint;
    const int Code = DrawnCode(Item);
    if (Code < 0) continue;
    const TStrokeKind Kind = Code == 0 ? skRapid : skFeed;
    const TPreviewPoint From{Item.StartX, Item.StartY};
    // A motion that continues its stroke shares the joint point; a change of kind stores it again.
    // A rapid (0, 5) to (10, 5), then feeds to (10, 2) and (20, 2), give the strokes [0, 2) and
    // [2, 5), with (10, 5) at both 1 and 2.
    const bool Continues = !Shape.Strokes.empty() && Shape.Strokes.back().Kind == Kind &&
                           Shape.Strokes.back().End == Shape.Points.size() && Same(Shape.Points.back(), From);
    if (!Continues) {
      Shape.Strokes.push_back({Shape.Points.size(), Shape.Points.size(), Kind});
      Shape.Points.push_back(From);
    }
    // The last point is now this motion's start, whether just added or shared, so its index must
    // be taken before the motion's own points follow.
    if (First) {
      StartIndex = Shape.Points.size() - 1;
      StartDrawn = true;
    }
    if (Code >= 2) AppendArc(Item, Code == 2, Tolerance, Shape.Points);
    else Shape.Points.push_back({Item.EndX, Item.EndY});
    Shape.Strokes.back().End = Shape.Points.size();
  }
  if (StartDrawn) {
    // Points that coincide with Start give no direction and are skipped. If no later point
    // differs, Heading keeps its default along +X.
    for (std::size_t I = StartIndex + 1; I < Shape.Points.size(); ++I) {
      const double DX = Shape.Points[I].X - Shape.Start.X, DZ = Shape.Points[I].Z - Shape.Start.Z;
      const double Length = std::hypot(DX, DZ);
      if (Length > 0.0 && std::isfinite(Length)) {
        Shape.Heading = {DX / Length, DZ / Length};
        break;
      }
    }
  }
  Shape.Box = MirroredBox(Shape.Points);
  return Shape;
}

TViewMapping FitView(const TPreviewBox &Box, double Width, double Height, double Margin) {
  const double Across = std::max(Width - 2.0 * Margin, 1.0);
  const double Up = std::max(Height - 2.0 * Margin, 1.0);
  TViewMapping Mapping;
  double CentreX = 0.0, CentreZ = 0.0;
  if (!Box.Empty) {
    const double BoxWidth = Box.MaxX - Box.MinX, BoxHeight = Box.MaxZ - Box.MinZ;
    const double Infinite = std::numeric_limits<double>::infinity();
    // An extent of 0 sets no limit, and two of them leave Scale at 1. A box of 100 by 40 in a 420
    // by 220 view with margin 10 allows 4 and 5, so 4 is taken.
    const double Scale = std::min(BoxWidth > 0.0 ? Across / BoxWidth : Infinite,
                                  BoxHeight > 0.0 ? Up / BoxHeight : Infinite);
    if (Scale > 0.0 && std::isfinite(Scale)) Mapping.Scale = Scale;
    // Halved before adding, so the sum of two huge bounds cannot overflow.
    CentreX = Box.MinX / 2.0 + Box.MaxX / 2.0;
    CentreZ = Box.MinZ / 2.0 + Box.MaxZ / 2.0;
  }
  Mapping.OriginX = Width / 2.0 - Mapping.Scale * CentreX;
  // The sign differs from OriginX because ScreenY subtracts Z.
  Mapping.OriginY = Height / 2.0 + Mapping.Scale * CentreZ;
  return Mapping;
}

std::vector<double> PartRadii(const TPreviewShape &Shape, const TViewMapping &Mapping, int Width) {
  std::vector<double> Radii = LowestInColumns(Shape, static_cast<std::size_t>(std::max(Width, 0)),
                                              [&](double X) { return ScreenX(Mapping, X); });
  for (double &Radius : Radii)
    if (std::isinf(Radius)) Radius = std::numeric_limits<double>::quiet_NaN();
  return Radii;
}

double ScaleBarLength(const TViewMapping &Mapping, double Pixels) {
  const double Longest = Pixels / Mapping.Scale;
  if (!(Longest > 0.0) || !std::isfinite(Longest)) return 0.0;
  const double Power = std::pow(10.0, std::floor(std::log10(Longest)));
  // Largest factor first: 100 pixels at scale 4 span 25 mm, so Power is 10, 50 is too long and 20
  // is returned.
  for (const double Factor : {5.0, 2.0, 1.0})
    if (Factor * Power <= Longest) return Factor * Power;
  // Reached only when rounding leaves Power just above Longest.
  return Power;
}

} // namespace tornaline
