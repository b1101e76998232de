#pragma once
// The simulated surface against the part as intended: the most material left on it and the
// deepest cut into it, each with where it lies.
#include <string>
#include <vector>

#include "simulation/CutSurface.h"
#include "simulation/RayCut.h"

namespace tornaline {

// Less than the simulation's own chords of an arc stray from it (0.0005 mm) is nothing: a tip
// path of arcs followed exactly would otherwise show that much cut into the part, mm.
constexpr double CutNothing = 0.001;

struct TCutMeasures {
  bool Measured = false;  // the part lies over the grid
  double MostLeft = 0.0;  // mm above the part (0 when nothing stands above it)
  double LeftX = 0.0, LeftAngle = 0.0;
  double DeepestCut = 0.0; // mm into the part (0 when nothing is cut into it)
  double CutX = 0.0, CutAngle = 0.0;
};

// Over the X the part spans, every point of the grid against the part's radius there: at every
// angle, or only at those the program turns the rotary axis to from 0 up to Span degrees (the
// last pass's angle of a job under a turn: the stock beyond it is not meant to be cut).
// With Exact, the most left and the deepest cut are then sought between the grid's points
// about each (the cut on the rays there, the part's radius at their X): a crease or a corner of
// the part between two columns holds the true one.
TCutMeasures MeasureCut(const TCutSurface &Surface, const std::vector<TPartRadius> &Part, double Span = 360.0,
                        const TRayCut *Exact = nullptr);

// "cut: scallops up to 0.6805 mm (X 20.0, A 5.0), nothing cut into the part"; Letter names the
// rotary axis as the program does.
std::string CutLine(const TCutMeasures &Measures, char Letter);

} // namespace tornaline
