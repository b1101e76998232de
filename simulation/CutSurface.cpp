/*
 * Projects each stretch of the part's outline onto the grid columns it spans, interpolating the
 * radius there and keeping the lowest where stretches overlap.
 */
#include "simulation/CutSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tornaline {

std::vector<double> PartRadii(const std::vector<TPartRadius> &Part, const TColumns &Columns) {
  constexpr double Nothing = -std::numeric_limits<double>::infinity();
  std::vector<double> Radii(Columns.Count, Nothing);
  if (Columns.Count == 0) return Radii;
  const auto Lower = [&](std::size_t Column, double Radius) {
    double &Kept = Radii[Column];
    // The first radius must replace the marker outright: fmin against -infinity would keep
    // -infinity.
    Kept = Kept == Nothing ? Radius : std::fmin(Kept, Radius);
  };
  const double Last = static_cast<double>(Columns.Count - 1);
  for (std::size_t Index = 0; Index + 1 < Part.size(); ++Index) {
    const TPartRadius &A = Part[Index], &B = Part[Index + 1];
    if (std::isnan(A.Radius) || std::isnan(B.Radius)) continue; // a gap in the outline
    const double X0 = std::fmin(A.X, B.X), X1 = std::fmax(A.X, B.X);
    // The 1e-9 slack keeps a column lying on an end point despite rounding; with FirstX 0 and
    // StepX 0.05, X 0.12 to 0.21 covers columns 3 and 4.
    const double C0 = std::fmax(std::ceil((X0 - 1e-9 - Columns.FirstX) / Columns.StepX), 0.0);
    const double C1 = std::fmin(std::floor((X1 + 1e-9 - Columns.FirstX) / Columns.StepX), Last);
    for (double C = C0; C <= C1; ++C) {
      const std::size_t Column = static_cast<std::size_t>(C);
      const double X = Columns.X(Column);
      // An upright stretch would divide by almost zero below, so its lower end counts.
      if (X1 - X0 < 1e-9) {
        Lower(Column, std::fmin(A.Radius, B.Radius));
        continue;
      }
      const double T = std::clamp((X - A.X) / (B.X - A.X), 0.0, 1.0);
      Lower(Column, A.Radius + (B.Radius - A.Radius) * T);
    }
  }
  return Radii;
}

} // namespace tornaline
