#pragma once
// The simulated stock: radii over a grid of X along the rotary axis and angle about it, and
// the part it is meant to become.
#include <cstddef>
#include <vector>

namespace tornaline {

// The grid's X: Count columns from FirstX, StepX apart.
struct TColumns {
  double FirstX = 0.0, StepX = 1.0;
  std::size_t Count = 0;
  double X(std::size_t Column) const { return FirstX + StepX * static_cast<double>(Column); }
};

// One point of the intended part's outline: its radius at X. A part is a polyline of them in
// the order drawn; where it passes an X more than once, the lowest counts (the profile's lower
// envelope, turned). A point whose radius is NaN parts the polyline: the outline has a gap there
// (a rapid between two runs of feed moves), with nothing of the part in it.
struct TPartRadius {
  double X = 0.0, Radius = 0.0;
};

struct TCutSurface {
  TColumns Columns;
  std::size_t Rows = 0;
  double RowAngle = 0.0;       // degrees: row k at k * RowAngle; the last row's gap to 360 may be shorter
  bool NegativeAngles = false; // the program turns the rotary axis below 0: angles are given so
  double OuterRadius = 0.0;    // the stock's
  std::vector<float> Radii;    // Rows * Columns.Count: row k holds the radii along X at its angle
  bool Empty() const { return Rows == 0 || Columns.Count == 0; }
  float Radius(std::size_t Row, std::size_t Column) const { return Radii[Row * Columns.Count + Column]; }
  double RowDegrees(std::size_t Row) const { return RowAngle * static_cast<double>(Row); }
  // The row's angle as the program would turn the rotary axis to it: from 0 up, or from 0 down.
  double ProgramAngle(std::size_t Row) const {
    return NegativeAngles && Row > 0 ? RowDegrees(Row) - 360.0 : RowDegrees(Row);
  }
};

// The part's radius at each column, -infinity where the part does not reach.
std::vector<double> PartRadii(const std::vector<TPartRadius> &Part, const TColumns &Columns);

} // namespace tornaline
