#pragma once
// The simulated surface as faces a view can shade, each corner coloured by how far the cut
// stands from the part intended there: material left above it in one ramp, cuts into it in
// another. The window's Part view and the page draw the same mesh in the same colours. No
// toolkit here: plain numbers.
//
// Model coordinates as the turned part's mesh (shape/PartMesh) and the STL: X along the rotary
// axis, the row at angle a at Y = R sin a, Z = R cos a.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/CutMeasures.h"
#include "simulation/CutSurface.h"

namespace tornaline {

// Faces a redraw can afford (the grid holds hundreds of thousands of points): rows and columns
// are taken out to fit, every pass's row and the row halfway to the next kept where they can be.
constexpr std::size_t CutFaceBudget = 40000;
// Rows round the turn at most before every other one is taken out.
constexpr std::size_t CutMostRows = 240;

// Steps of each colour ramp, from the part's own colour (0) to the ramp's full colour.
constexpr int CutLevels = 16;
// A corner with no part under it: the stock beyond the part's ends, the flat ends.
constexpr std::int8_t CutNoPart = -128;
// The smallest full scale of a ramp, mm: a cut of a thousandth shows as the faint tint it is.
constexpr double CutLeastScale = 0.01;

enum TCutFaceKind : std::uint8_t {
  cfSurface, // the cut surface
  cfEnd,     // the flat end of the grid
};

struct TCutFace {
  std::array<std::uint32_t, 4> Corners{}; // a triangle repeats its third corner
  std::array<float, 3> Normal{};          // unit, outwards
  TCutFaceKind Kind = cfSurface;
};

struct TCutMesh {
  TCutMeasures Measures;               // of the whole grid, as the `cut:` line gives them
  double LeftScale = CutLeastScale;    // mm of material left at the left ramp's full colour
  double CutScale = CutLeastScale;     // mm cut into the part at the cut ramp's full colour
  std::vector<std::array<float, 3>> Vertices;
  // Each vertex's level: 1 to CutLevels material left, -1 to -CutLevels cut into the part, 0 on
  // it, CutNoPart where no part lies under it. A vertex stands for the grid's points around it:
  // it takes the deepest cut into the part among them, else the most left along its row.
  std::vector<std::int8_t> Levels;
  std::vector<TCutFace> Faces;
  std::size_t Rows = 0, Columns = 0; // of the grid kept
  double MinX = 0.0, MaxX = 0.0, MaxR = 0.0;
  bool Empty() const { return Faces.empty(); }
};

// The mesh of Surface against Part (the part as intended; empty: no colours). StepAngle, when
// above 0, is the passes' step the grid's rows were laid for; Span, under 360, the last pass's
// angle of a job under a turn: the rows beyond it are the stock's, measured and coloured as no
// part (MeasureCut's).
TCutMesh CutMesh(const TCutSurface &Surface, const std::vector<TPartRadius> &Part, double StepAngle,
                 double Span = 360.0);

// The level of a distance Off (mm, above the part positive) on ramps of the given full scales.
std::int8_t CutLevel(double Off, double LeftScale, double CutScale);

// A face's level from its corners': their mean, CutNoPart when one has no part under it.
std::int8_t FaceLevel(const TCutMesh &Mesh, const TCutFace &Face);

// The colour of a level, red, green and blue.
std::array<std::uint8_t, 3> CutLevelColour(int Level);

// The smallest of 1, 2 and 5 times a power of ten at or above Most, and at least CutLeastScale.
double CutScaleOf(double Most);

} // namespace tornaline
