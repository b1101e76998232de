#pragma once
// The part the passes turn, as faces a view can shade: the radius the passes leave over X (the
// meridian) revolved about the X axis over the total angle, the pass lines on it, the start of
// the first pass and, when given, the stock around it. No toolkit here: plain numbers.
//
// Model coordinates: X along the rotary axis as in the output, Z up as on the machine, Y across.
// The pass at A = a is cut at the top while the work is turned by a (right hand about +X), so
// on the work it lies at azimuth a from +Z towards +Y: Y = R sin a, Z = R cos a.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "shape/PreviewGeometry.h"

namespace tornaline {

// A point of the meridian: along the axis, and the radius the passes leave there.
struct TPartPoint {
  double X = 0.0;
  double R = 0.0;
};

// The radius left over X, in runs of points joined by a cut; a run ends where no motion crosses
// X. At any angle the tool takes away everything above it, so the radius at an X is the lowest Z
// any motion reaches there (0 where it passes the axis). A step in the profile gives two points
// at one X. More points than MaxPoints ends are sampled at MaxPoints even X instead, each taking
// the lowest Z of the ends within half a sample of it, so a narrow groove still shows.
std::vector<std::vector<TPartPoint>> PartMeridian(const TPreviewShape &Shape, std::size_t MaxPoints);

struct TPartVertex {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

enum TPartFaceKind : std::uint8_t {
  pfSurface, // the turned surface
  pfEnd,     // the flat end of a run where its radius is above 0
  pfStock,   // the stock's cylinder and its ends
};

// A quadrilateral, or a triangle whose last corner repeats the third.
struct TPartFace {
  std::array<std::uint32_t, 4> Corners{};
  TPartVertex Normal;          // unit, outwards
  TPartFaceKind Kind = pfSurface;
  // Surface faces lie between two stations: corners 0 and 1 on the first, 3 and 2 on the next.
  // Where a station carries a pass line, its number round the turn from 0 (-1: none), and the
  // face beside it on the other side (-1: none).
  std::int32_t FirstLine = -1, NextLine = -1;
  std::int32_t BeforeFirst = -1, AfterNext = -1;
};

enum TPartMissing : std::uint8_t {
  pmNone,          // there is a part
  pmNoCut,         // no motion changes Y: the passes cut nothing
  pmNoPass,        // the total angle holds no pass
  pmTooManyPasses, // the step never brings A to the total angle
  pmNothingLeft,   // the cuts reach the axis at every X: nothing is left of the part
};

struct TPartSettings {
  double TotalAngle = 360.0;
  double StepAngle = 5.0;
  std::optional<double> StockRadius; // no stock drawn when unset or not above 0
};

struct TPartMesh {
  TPartMissing Missing = pmNoCut;
  std::size_t Passes = 0;           // as the run writes them
  double Span = 0.0;                // degrees of the turn shown, at most 360
  bool Closed = false;              // the turn goes all the way round
  std::vector<double> Stations;     // azimuths of the mesh's meridians in degrees, ascending from 0
  std::vector<bool> PassStations;   // which carry a pass line (every n-th pass when they are dense)
  std::size_t Lines = 0;            // stations that carry one
  std::size_t PassesPerLine = 1;    // the n
  std::vector<std::vector<TPartPoint>> Meridian;
  std::vector<TPartVertex> Vertices;
  std::vector<TPartFace> Faces;
  bool HasStart = false;
  TPartVertex Start;                // where the first pass starts, at azimuth 0
  TPartVertex Heading{1.0, 0.0, 0.0}; // unit: the first pass's way out of Start
  double MinX = 0.0, MaxX = 0.0;    // the extent of the part and the stock
  double MaxR = 0.0;
};

// Pass lines drawn at most: closer ones would merge into a grey surface.
constexpr std::size_t MaxPassLines = 72;
// No face spans more of the turn, so the shading reads round between sparse passes.
constexpr double MaxFaceDegrees = 7.5;
// Faces of the turned surface a redraw can afford: the meridian is sampled to fit.
constexpr std::size_t SurfaceFaceBudget = 16000;

// The part the passes with Settings cut from Shape.
TPartMesh PartMesh(const TPreviewShape &Shape, const TPartSettings &Settings);

} // namespace tornaline
