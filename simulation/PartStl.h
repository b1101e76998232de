#pragma once
// The simulated part as a binary STL, in mm: the rotary axis along X, angle 0 at +Z (the
// tool's side at A 0), the surface closed by a flat end at either end of the grid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "simulation/CutSurface.h"
#include "simulation/RayCut.h"

namespace tornaline {

// Columns whose radii lie within this of the straight line between the columns kept on either
// side are left out of the STL (along a straight or turned stretch most of them are), mm.
constexpr double StlFlatness = 0.001;

// The STL's bytes: an 80-byte header, the triangle count, and 50 bytes a triangle (its
// outward normal, three corners counter-clockwise seen from outside, no attribute).
// With Exact, the cells between whose points the cut bends away from the grid's straight lines
// (a crease, a wall) are filled in from the cut on the rays, to within a few micrometres, those
// that bend most first, until the rays have met MostEntries passes and swept pieces (0: the
// build's bound, some seconds of work).
std::string PartStl(const TCutSurface &Surface, const TRayCut *Exact = nullptr, std::size_t MostEntries = 0);

} // namespace tornaline
