#pragma once
// The cut on any one ray from the rotary axis, worked out from the passes themselves rather
// than read off the grid: where the grid's straight lines between its points would cut the
// corner of a crease or a wall, the surface is filled in from this.
//
// The material on a ray is what no swept tool holds: each piece of a pass, swept at its
// angle, is a convex body the ray crosses in one stretch. From the stock's outer radius the
// ray is followed down through every stretch that holds it; where none does, the material
// starts. (The grid's rows follow the same rule, so at its points the two agree.)
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/SweptTool.h"

namespace tornaline {

// A path of pieces and the angles (degrees, as the rows count them) it was laid at.
struct TLaidPath {
  std::vector<TPathPiece> Pieces;
  std::vector<double> Angles;
};

class TRayCut {
public:
  TRayCut(const TToolBody &Tool, double Top, std::vector<TLaidPath> Paths);
  // The radius the material starts at on the ray at X, at Degrees about the rotary axis.
  double Radius(double X, double Degrees) const;
  const TToolBody &Tool() const { return Body; }
  // About how many passes one ray meets (those within the tool's widest reach): a job of tens
  // of thousands of passes makes every ray slow.
  double PassesPerRay() const {
    return static_cast<double>(Placements.size()) * std::fmin(1.0, 2.0 * ReachDegrees / 360.0);
  }
  // How many passes and swept pieces the rays asked so far were met with: the work done.
  std::size_t Entries() const { return EntryCount; }

private:
  struct TCandidate {
    double Entry;
    const TPathPiece *Piece;
    double Sin, Cos;
  };
  struct TPlacement {
    double Degrees; // in [0, 360)
    std::uint32_t Path;
  };
  struct TIndexedPath {
    std::vector<TPathPiece> Pieces;
    std::vector<double> Reach;                      // each piece's widest sine
    std::vector<std::vector<std::uint32_t>> Bucket; // the pieces within the tool's radius of each stretch of X
    std::vector<double> BucketAngle;                 // the widest angle of each stretch's pieces, radians
    double FirstX = 0.0, Width = 1.0; // where the first stretch starts, and each one's width
  };
  TToolBody Body;
  double Top;
  double BucketWidth = 1.0;
  double ReachDegrees = 0.0; // the widest of every path
  std::vector<TIndexedPath> Paths;
  std::vector<TPlacement> Placements; // by angle
  mutable std::vector<TCandidate> Scratch;
  mutable std::size_t EntryCount = 0;
};

} // namespace tornaline
