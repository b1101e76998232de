#include "simulation/CutMeasures.h"

#include <cmath>

#include "base/TextNumbers.h"

namespace tornaline {

namespace {

std::string Where(double X, double Angle, char Letter) {
  return "(X " + FixedText(1, X) + ", " + std::string(1, Letter) + " " + FixedText(1, Angle) + ")";
}

// The most passes and swept pieces the rays about one extreme meet (a job of a million passes
// would take minutes): beyond, the grid's own point stands. A build may set fewer (the fuzzers).
#ifndef TORNALINE_MOST_MEASURE_ENTRIES
#define TORNALINE_MOST_MEASURE_ENTRIES (std::size_t{1} << 23)
#endif
constexpr std::size_t MostMeasureEntries = TORNALINE_MOST_MEASURE_ENTRIES;

constexpr double MostRayPasses = 8192.0;

// The part's radius at X: -infinity where it does not reach.
double PartRadiusAt(const std::vector<TPartRadius> &Part, double X) { return PartRadii(Part, {X, 1.0, 1})[0]; }

// Between the grid's points about (X, Angle), a cell's width and a row each way, on a lattice
// of Steps a cell: where the cut stands farthest above the part (Sign 1) or below it (-1).
void Refine(const TCutSurface &Surface, const std::vector<TPartRadius> &Part, double Span, const TRayCut &Exact,
            double Sign, double &Off, double &AtX, double &AtAngle) {
  constexpr int Steps = 8;
  const double X0 = AtX, A0 = AtAngle;
  const std::size_t Start = Exact.Entries();
  for (int I = -Steps; I <= Steps; ++I) {
    const double X = X0 + Surface.Columns.StepX * I / Steps;
    const double Intended = PartRadiusAt(Part, X);
    if (!std::isfinite(Intended)) continue;
    for (int J = -Steps; J <= Steps && Exact.Entries() - Start < MostMeasureEntries; ++J) {
      // As the program turns the rotary axis: from 0 up, or from 0 down.
      double Angle = A0 + Surface.RowAngle * J / Steps;
      if (Span < 360.0) {
        if (Surface.NegativeAngles ? !(Angle <= 1e-9 && Angle >= -Span - 1e-9) : !(Angle >= -1e-9 && Angle <= Span + 1e-9))
          continue;
      } else if (Surface.NegativeAngles) {
        Angle = Angle > 0.0 ? Angle - 360.0 : Angle <= -360.0 ? Angle + 360.0 : Angle;
      } else {
        Angle = Angle < 0.0 ? Angle + 360.0 : Angle >= 360.0 ? Angle - 360.0 : Angle;
      }
      const double Here = Exact.Radius(X, Angle) - Intended;
      if (Sign * Here > Sign * Off) {
        Off = Here;
        AtX = X;
        AtAngle = Angle;
      }
    }
  }
}

} // namespace

TCutMeasures MeasureCut(const TCutSurface &Surface, const std::vector<TPartRadius> &Part, double Span,
                        const TRayCut *Exact) {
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
  // Each ray meets every pass within the tool's reach: beyond some thousands of passes the
  // grid's own points stand (their step is fine, their rows many).
  if (Exact && Measures.Measured && Exact->PassesPerRay() <= MostRayPasses) {
    Refine(Surface, Part, Span, *Exact, 1.0, Highest, Measures.LeftX, Measures.LeftAngle);
    Refine(Surface, Part, Span, *Exact, -1.0, Lowest, Measures.CutX, Measures.CutAngle);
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
