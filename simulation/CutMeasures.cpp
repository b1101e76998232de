#include "simulation/CutMeasures.h"

#include <cmath>

#include "base/TextNumbers.h"

namespace tornaline {

namespace {

std::string Where(double X, double Angle, char Letter) {
  return "(X " + FixedText(1, X) + ", " + std::string(1, Letter) + " " + FixedText(1, Angle) + ")";
}

} // namespace

TCutMeasures MeasureCut(const TCutSurface &Surface, const std::vector<TPartRadius> &Part, double Span) {
  TCutMeasures Measures;
  if (Surface.Empty()) return Measures;
  const std::vector<double> Radii = PartRadii(Part, Surface.Columns);
  double Highest = 0.0, Lowest = 0.0;
  for (std::size_t Column = 0; Column < Surface.Columns.Count; ++Column) {
    const double Intended = Radii[Column];
    if (!std::isfinite(Intended)) continue;
    for (std::size_t Row = 0; Row < Surface.Rows; ++Row) {
      if (Span < 360.0 && !(std::fabs(Surface.ProgramAngle(Row)) <= Span + 1e-9)) continue;
      const double Off = static_cast<double>(Surface.Radius(Row, Column)) - Intended;
      if (!Measures.Measured || Off > Highest) {
        Highest = Off;
        Measures.LeftX = Surface.Columns.X(Column);
        Measures.LeftAngle = Surface.ProgramAngle(Row);
      }
      if (!Measures.Measured || Off < Lowest) {
        Lowest = Off;
        Measures.CutX = Surface.Columns.X(Column);
        Measures.CutAngle = Surface.ProgramAngle(Row);
      }
      Measures.Measured = true;
    }
  }
  Measures.MostLeft = Highest > 0.0 ? Highest : 0.0;
  Measures.DeepestCut = Lowest < 0.0 ? -Lowest : 0.0;
  return Measures;
}

std::string CutLine(const TCutMeasures &Measures, char Letter) {
  std::string Line = "cut: ";
  Line += Measures.MostLeft < CutNothing ? "nothing left on the part"
                                      : "scallops up to " + FixedText(4, Measures.MostLeft) + " mm " +
                                            Where(Measures.LeftX, Measures.LeftAngle, Letter);
  Line += Measures.DeepestCut < CutNothing ? ", nothing cut into the part"
                                        : ", " + FixedText(4, Measures.DeepestCut) + " mm cut into the part " +
                                              Where(Measures.CutX, Measures.CutAngle, Letter);
  return Line;
}

} // namespace tornaline
