// The cut of a job: the program the run writes, simulated and measured against the part the
// fields and the fragment describe; figures against the closed forms of a turned cylinder.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "run/CutRun.h"
#include "base/TextNumbers.h"
#include "support/ReadText.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

// The ridge a ball of radius Rho leaves halfway between passes Step degrees apart on radius R.
double BallScallop(double R, double Rho, double StepDegrees) {
  const double Phi = StepDegrees / 2.0 * Degree;
  return (R + Rho) * std::cos(Phi) - std::sqrt(Rho * Rho - (R + Rho) * (R + Rho) * std::sin(Phi) * std::sin(Phi)) - R;
}

TJobSettings BallJob(double Step, double StockDiameter) {
  TJobSettings Settings;
  Settings.StepAngle = Step;
  Settings.ZAxisClearance = 30.0;
  Settings.Stock = {StockDiameter, 0.0};
  Settings.Tool = {tsBall, 6.0, 90.0};
  return Settings;
}

const char *const Cylinder20 = "G0 X0 Y24\nG1 X0 Y20 F300\nG1 X40 Y20\nG1 X40 Y24\n";

} // namespace

TEST(CutRun, TheJobsScallopIsTheClosedForm) {
  struct TCase {
    const char *Name;
    double Step, StockDiameter;
  } Cases[] = {
      {"a 48 mm stock at 10 degrees", 10.0, 48.0},
      {"a 48 mm stock at 6 degrees", 6.0, 48.0},
      // Without a stock, the cut starts from the smallest cylinder round the part: radius 24.
      {"no stock at 10 degrees", 10.0, 0.0},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TJobSettings Settings = BallJob(Case.Step, Case.StockDiameter);
    const TJobCut Cut = CutOfJob(ReadText(Cylinder20), {}, Settings);
    ASSERT_TRUE(Cut.Measures.Measured);
    EXPECT_EQ(Cut.Cut.RapidCuts, 0u);
    EXPECT_NEAR(Cut.Cut.Surface.OuterRadius, 24.0, 1e-9);
    const double Closed = BallScallop(20.0, 3.0, Case.Step);
    EXPECT_NEAR(Cut.Measures.MostLeft, Closed, 5e-5);
    EXPECT_EQ(Cut.Line, "cut: scallops up to " + FixedText(4, Cut.Measures.MostLeft) + " mm (X " +
                            FixedText(1, Cut.Measures.LeftX) + ", A " + FixedText(1, Cut.Measures.LeftAngle) +
                            "), nothing cut into the part");
  }
}
