// The preview's drawing in numbers: motions flattened into output X and Z, the start point and
// its way out, and the fit of that drawing into a view (equal scale, Z up, centred, margins kept).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "generator/PreviewStock.h"
#include "shape/PreviewGeometry.h"
#include "support/MotionItems.h"

using namespace tornaline;
using tornaline::test::Motion;

namespace {

TGCodeDefinition Setting(const char *Letter, double Number) {
  TGCodeDefinition Item;
  Item.Text = Letter;
  Item.Number = Number;
  return Item;
}

TGCodeDefinition Comment(const char *Text) {
  TGCodeDefinition Item;
  Item.Text = Text;
  Item.IsComment = true;
  return Item;
}

TPreviewBox Box(double MinX, double MaxX, double MinZ, double MaxZ) { return {false, MinX, MaxX, MinZ, MaxZ}; }

// Two decimals: chords of a flattened arc come within a hundredth of the circle at these sizes.
std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.12g", std::round(Value * 100) / 100 + 0.0);
  return Text;
}

// "feed (0 10) (20 5) | rapid (20 5) (40 5)": each stroke's kind and points.
std::string Strokes(const TPreviewShape &Shape) {
  std::string Text;
  for (const TPreviewStroke &Stroke : Shape.Strokes) {
    if (!Text.empty()) Text += " | ";
    Text += Stroke.Kind == skRapid ? "rapid" : "feed";
    for (std::size_t I = Stroke.Begin; I < Stroke.End; ++I)
      Text += " (" + Number(Shape.Points[I].X) + " " + Number(Shape.Points[I].Z) + ")";
  }
  return Text;
}

// "start (0 10) heading (0.97 -0.24)" or "no start".
std::string Start(const TPreviewShape &Shape) {
  if (!Shape.HasStart) return "no start";
  return "start (" + Number(Shape.Start.X) + " " + Number(Shape.Start.Z) + ") heading (" +
         Number(Shape.Heading.X) + " " + Number(Shape.Heading.Z) + ")";
}

// "X 0..10 Z 0..5": how far the points reach.
std::string Reach(const TPreviewShape &Shape) {
  double MinX = INFINITY, MaxX = -INFINITY, MinZ = INFINITY, MaxZ = -INFINITY;
  for (const TPreviewPoint &Point : Shape.Points) {
    MinX = std::min(MinX, Point.X), MaxX = std::max(MaxX, Point.X);
    MinZ = std::min(MinZ, Point.Z), MaxZ = std::max(MaxZ, Point.Z);
  }
  return "X " + Number(MinX) + ".." + Number(MaxX) + " Z " + Number(MinZ) + ".." + Number(MaxZ);
}

} // namespace

TEST(PreviewGeometry, LinesAndSettings) {
  struct TCase {
    const char *Name;
    TParsedProgram Program;
    const char *Drawn;
    const char *Started;
  };
  const TCase Cases[] = {
      {"a feed move then a rapid", {Motion(1, 0, 10, 20, 5), Motion(0, 20, 5, 40, 5)},
       "feed (0 10) (20 5) | rapid (20 5) (40 5)", "start (0 10) heading (0.97 -0.24)"},
      {"connected feed moves make one stroke",
       {Motion(1, 0, 10, 20, 5), Motion(1, 20, 5, 40, 5), Motion(1.0, 40, 5, 40, 0)},
       "feed (0 10) (20 5) (40 5) (40 0)", "start (0 10) heading (0.97 -0.24)"},
      {"the first move's point, then a cut", {Motion(0, 0, 10, 0, 10), Motion(1, 0, 10, 20, 5)},
       "rapid (0 10) (0 10) | feed (0 10) (20 5)", "start (0 10) heading (0.97 -0.24)"},
      {"a jump breaks the stroke", {Motion(1, 0, 10, 20, 5), Motion(1, 30, 5, 40, 0)},
       "feed (0 10) (20 5) | feed (30 5) (40 0)", "start (0 10) heading (0.97 -0.24)"},
      // The passes start where the first cut starts, as the reverse passes end there.
      {"X-only moves before the start item are drawn, and cut from their start",
       {Motion(1, 0, 5, 10, 5), Motion(1, 10, 5, 10, 8)}, "feed (0 5) (10 5) (10 8)", "start (0 5) heading (1 0)"},
      {"a rapid along X before the start item is no cut", {Motion(0, 0, 5, 10, 5), Motion(1, 10, 5, 10, 8)},
       "rapid (0 5) (10 5) | feed (10 5) (10 8)", "start (10 5) heading (0 1)"},
      {"moves along X alone: no start", {Motion(1, 0, 5, 10, 5), Motion(0, 10, 5, 0, 5)},
       "feed (0 5) (10 5) | rapid (10 5) (0 5)", "no start"},
      {"settings, dwells and comments draw nothing",
       {Setting("F", 0), Setting("M", 3), Motion(4, 1, 0, 0, 0), Motion(90, 0, 0, 0, 0), Comment("(G1 X5 Y5)"),
        Motion(92, 0, 0, 5, 5)},
       "", "no start"},
      {"a G1.5 is written as G1 and drawn as one", {Motion(1.5, 0, 0, 5, 5)}, "feed (0 0) (5 5)",
       "start (0 0) heading (0.71 0.71)"},
      {"a point out of range is left out", {Motion(1, 0, 0, INFINITY, 5), Motion(1, 1, 1, 2, 1)},
       "feed (1 1) (2 1)", "start (0 0) heading (1 0)"},
      {"empty program", {}, "", "no start"},
  };
  for (const TCase &Case : Cases) {
    const TPreviewShape Shape = PreviewShape(Case.Program);
    EXPECT_EQ(Strokes(Shape), Case.Drawn) << Case.Name;
    EXPECT_EQ(Start(Shape), Case.Started) << Case.Name;
  }
}

// An arc before the first change of Y: the passes cut it from its own start, and the marker
// stands there, heading along the arc.
TEST(PreviewGeometry, LeadingArcStart) {
  const TPreviewShape Shape = PreviewShape({Motion(0, 2, 0, 2, 0), Motion(3, 2, 0, 22, 0, 12, 0),
                                            Motion(1, 22, 0, 26, 0), Motion(1, 26, 0, 30, 10)});
  EXPECT_EQ(Start(Shape), "start (2 0) heading (0.05 -1)");
}

TEST(PreviewGeometry, Arcs) {
  struct TCase {
    const char *Name;
    TGCodeDefinition Arc;
    const char *Reached;
  };
  // From (0 0) to (10 0) about (5 0): a clockwise turn goes over the top in the X/Z picture.
  const TCase Cases[] = {
      {"G2 half circle bulges up", Motion(2, 0, 0, 10, 0, 5, 0), "X 0..10 Z 0..5"},
      {"G3 half circle bulges down", Motion(3, 0, 0, 10, 0, 5, 0), "X 0..10 Z -5..0"},
      {"G2 quarter, short way", Motion(2, 0, 5, 5, 0, 0, 0), "X 0..5 Z 0..5"},
      {"G3 same ends, long way round", Motion(3, 0, 5, 5, 0, 0, 0), "X -5..5 Z -5..5"},
      {"start equal to end: a whole turn", Motion(2, 10, 0, 10, 0, 5, 0), "X 0..10 Z -5..5"},
      {"centre on the start: straight", Motion(2, 0, 0, 10, 4, 0, 0), "X 0..10 Z 0..4"},
      {"a two-metre arc", Motion(2, -1000, 0, 1000, 0, 0, 0), "X -1000..1000 Z 0..1000"},
      {"a half-millimetre arc", Motion(3, 0, 0, 0.5, 0, 0.25, 0), "X 0..0.5 Z -0.25..0"},
  };
  for (const TCase &Case : Cases) {
    const TPreviewShape Shape = PreviewShape({Case.Arc});
    EXPECT_EQ(Reach(Shape), Case.Reached) << Case.Name;
    // Ends exactly where the item ends, and no chord strays from the circle by a visible amount.
    EXPECT_EQ(Shape.Points.front().X, Case.Arc.StartX) << Case.Name;
    EXPECT_EQ(Shape.Points.back().X, Case.Arc.EndX) << Case.Name;
    EXPECT_EQ(Shape.Points.back().Z, Case.Arc.EndY) << Case.Name;
    const double Size = std::max(Shape.Box.MaxX - Shape.Box.MinX, Shape.Box.MaxZ - Shape.Box.MinZ);
    for (std::size_t I = 1; Shape.Points.size() > 2 && I < Shape.Points.size(); ++I)
      EXPECT_LT(std::hypot(Shape.Points[I].X - Shape.Points[I - 1].X, Shape.Points[I].Z - Shape.Points[I - 1].Z),
                Size / 10)
          << Case.Name;
  }
}

TEST(PreviewGeometry, ArcStartsThePassesItsOwnWay) {
  // From the top of a circle a G2 heads right, a G3 left.
  EXPECT_GT(PreviewShape({Motion(2, 0, 5, 5, 0, 0, 0)}).Heading.X, 0.99);
  EXPECT_LT(PreviewShape({Motion(3, 0, 5, 5, 0, 0, 0)}).Heading.X, -0.99);
}

TEST(PreviewGeometry, CentreOffTheCircleGivesASpiral) {
  // From radius 5 at (5 0) to radius 10 at (-10 0), the radius growing all the way round.
  const TPreviewShape Shape = PreviewShape({Motion(3, 5, 0, -10, 0, 0, 0)});
  EXPECT_GT(Shape.Points.size(), 8u);
  for (std::size_t I = 1; I < Shape.Points.size(); ++I) {
    EXPECT_GT(std::hypot(Shape.Points[I].X, Shape.Points[I].Z), std::hypot(Shape.Points[I - 1].X, Shape.Points[I - 1].Z));
    EXPECT_GE(Shape.Points[I].Z, 0);
  }
}

TEST(PreviewGeometry, BoxHoldsTheMirrorImage) {
  struct TCase {
    const char *Name;
    TGCodeDefinition Cut;
    TPreviewBox Expected;
  };
  const TCase Cases[] = {
      {"above the axis", Motion(1, 0, 10, 20, 5), Box(0, 20, -10, 10)},
      {"below the axis", Motion(1, -5, -3, 20, -8), Box(-5, 20, -8, 8)},
      {"across the axis", Motion(1, 0, 2, 1, -6), Box(0, 1, -6, 6)},
  };
  for (const TCase &Case : Cases) {
    const TPreviewBox Box = PreviewShape({Case.Cut}).Box;
    EXPECT_FALSE(Box.Empty) << Case.Name;
    EXPECT_EQ(std::vector<double>({Box.MinX, Box.MaxX, Box.MinZ, Box.MaxZ}),
              std::vector<double>({Case.Expected.MinX, Case.Expected.MaxX, Case.Expected.MinZ, Case.Expected.MaxZ}))
        << Case.Name;
  }
}

// The stock's outline and the layers a run cuts: from the stock down, while above the
// profile's lowest point; the box grows to hold the stock.
TEST(PreviewGeometry, StockAndLayers) {
  const TParsedProgram Program = {Motion(0, 0, 12, 0, 12), Motion(1, 0, 12, 10, 8),
                                  Motion(3, 10, 8, 20, 8, 15, 8)}; // a half circle down to 3
  const TPreviewStock Stock = PreviewStock(Program, TStock{40, 5});
  EXPECT_EQ(Stock.Radius, 20.0);
  EXPECT_EQ(Stock.Levels, std::vector<double>({15.0, 10.0, 5.0}));
  EXPECT_EQ(PreviewStock(Program, TStock{}).Radius, 0.0);
  EXPECT_TRUE(PreviewStock(Program, TStock{40, 0}).Levels.empty());
  // Too many to tell apart: none drawn.
  EXPECT_TRUE(PreviewStock(Program, TStock{40, 0.01}).Levels.empty());
  const TPreviewBox Box = WithStock(PreviewShape(Program).Box, Stock);
  EXPECT_EQ(Box.MaxZ, 20.0);
  EXPECT_EQ(Box.MinZ, -20.0);
  EXPECT_EQ(Box.MinX, 0.0);
}

TEST(PreviewGeometry, FitView) {
  struct TCase {
    const char *Name;
    TPreviewBox Fitted;
    double Scale;
  };
  // Every row: a 440 by 300 view, 20 pixels of margin.
  const double Width = 440, Height = 300;
  const TCase Cases[] = {
      {"wide part: the width decides", Box(0, 100, -10, 10), 4.0},
      {"tall part: the height decides", Box(0, 10, -50, 50), 2.6},
      {"away from the origin", Box(1000, 1100, -10, 10), 4.0},
      {"half a millimetre", Box(0, 0.5, -0.1, 0.1), 800.0},
      {"two metres", Box(-1000, 1000, -150, 150), 0.2},
      {"on the axis: no height", Box(0, 40, 0, 0), 10.0},
      {"no width", Box(7, 7, -13, 13), 10.0},
  };
  for (const TCase &Case : Cases) {
    const TPreviewBox &Fitted = Case.Fitted;
    const TViewMapping Mapping = tornaline::FitView(Fitted, Width, Height, 20);
    EXPECT_DOUBLE_EQ(Mapping.Scale, Case.Scale) << Case.Name;
    const double Left = ScreenX(Mapping, Fitted.MinX), Right = ScreenX(Mapping, Fitted.MaxX);
    const double Top = ScreenY(Mapping, Fitted.MaxZ), Bottom = ScreenY(Mapping, Fitted.MinZ);
    // Z up, the box inside the margins and centred in the view.
    EXPECT_LE(Top, Bottom) << Case.Name;
    EXPECT_TRUE(Left >= 20 - 1e-9 && Right <= Width - 20 + 1e-9) << Case.Name;
    EXPECT_TRUE(Top >= 20 - 1e-9 && Bottom <= Height - 20 + 1e-9) << Case.Name;
    EXPECT_DOUBLE_EQ(Left + Right, Width) << Case.Name;
    EXPECT_DOUBLE_EQ(Top + Bottom, Height) << Case.Name;
    // One scale for both axes: a millimetre across is a millimetre up.
    EXPECT_NEAR(ScreenX(Mapping, Fitted.MinX + 1) - Left, ScreenY(Mapping, Fitted.MinZ) - ScreenY(Mapping, Fitted.MinZ + 1),
                1e-9)
        << Case.Name;
  }
}

TEST(PreviewGeometry, FitViewOfNothing) {
  struct TCase {
    const char *Name;
    TPreviewBox Fitted;
    double Width, Height;
    double CentreX, CentreZ; // the point that lands in the view's centre
  };
  const TCase Cases[] = {
      {"empty", TPreviewBox{}, 440, 300, 0, 0},
      {"one point", Box(5, 5, 0, 0), 440, 300, 5, 0},
      {"view smaller than its margins", Box(0, 10, -1, 1), 30, 30, 5, 0},
  };
  for (const TCase &Case : Cases) {
    const TViewMapping Mapping = tornaline::FitView(Case.Fitted, Case.Width, Case.Height, 20);
    EXPECT_TRUE(Mapping.Scale > 0 && std::isfinite(Mapping.Scale)) << Case.Name;
    EXPECT_DOUBLE_EQ(ScreenX(Mapping, Case.CentreX), Case.Width / 2) << Case.Name;
    EXPECT_DOUBLE_EQ(ScreenY(Mapping, Case.CentreZ), Case.Height / 2) << Case.Name;
  }
}

TEST(PreviewGeometry, PartRadii) {
  struct TCase {
    const char *Name;
    TParsedProgram Program;
    const char *Radii; // columns 0 to 9 at one pixel per mm; "-" where nothing passes
  };
  const TCase Cases[] = {
      {"level cut", {Motion(1, 0, 5, 10, 5)}, "5 5 5 5 5 5 5 5 5 5"},
      {"slope: the lower edge of each column", {Motion(1, 0, 10, 10, 0)}, "9 8 7 6 5 4 3 2 1 0"},
      {"part of the width", {Motion(1, 2, 4, 6, 4)}, "- - 4 4 4 4 4 - - -"},
      {"a plunge takes its column down",
       {Motion(1, 0, 5, 4.5, 5), Motion(1, 4.5, 5, 4.5, 1), Motion(1, 4.5, 1, 4.5, 5), Motion(1, 4.5, 5, 10, 5)},
       "5 5 5 5 1 5 5 5 5 5"},
      // A loop down and back: the lowest pass decides, whatever lies above it.
      {"the lowest of two passes", {Motion(1, 0, 8, 10, 8), Motion(0, 10, 8, 10, 3), Motion(1, 10, 3, 5, 3)},
       "8 8 8 8 8 3 3 3 3 3"},
      {"below the axis nothing is left", {Motion(1, 0, 2, 10, -8)}, "1 0 0 0 0 0 0 0 0 0"},
      {"a lone point is no cut", {Motion(0, 3, 3, 3, 3)}, "- - - - - - - - - -"},
      {"beyond the view", {Motion(1, -20, 6, 30, 6)}, "6 6 6 6 6 6 6 6 6 6"},
  };
  for (const TCase &Case : Cases) {
    std::string Seen;
    for (const double Radius : tornaline::PartRadii(PreviewShape(Case.Program), {1.0, 0.0, 0.0}, 10))
      Seen += (Seen.empty() ? "" : " ") + (std::isnan(Radius) ? std::string("-") : Number(Radius));
    EXPECT_EQ(Seen, Case.Radii) << Case.Name;
  }
}

// A window shrunk to nothing still asks: no column, and a move across where the view would be
// must not be counted into one (a column index below zero).
TEST(PreviewGeometry, PartRadiiOfAViewWithNoWidth) {
  const TPreviewShape Shape = PreviewShape({Motion(1, -20, 6, 30, 6)});
  EXPECT_TRUE(tornaline::PartRadii(Shape, {1.0, 0.0, 0.0}, 0).empty());
  EXPECT_TRUE(tornaline::PartRadii(Shape, {1.0, 0.0, 0.0}, -5).empty());
}

// From (-1e308 0) to (1e308 0) about (0 -1.5e308): both radii overflow a double.
TEST(PreviewGeometry, ArcOfARadiusBeyondADoubleIsDrawnStraight) {
  const TPreviewShape Shape = PreviewShape({Motion(2, -1e308, 0, 1e308, 0, 0, -1.5e308)});
  ASSERT_EQ(Shape.Points.size(), std::size_t(2));
  EXPECT_EQ(Shape.Points.front().X, -1e308);
  EXPECT_EQ(Shape.Points.back().X, 1e308);
  EXPECT_EQ(Shape.Points.back().Z, 0.0);
}

TEST(PreviewGeometry, ScaleBar) {
  struct TCase {
    const char *Name;
    double Scale; // pixels per mm
    double Length;
  };
  const TCase Cases[] = {
      {"vase", 7.0, 10.0},          // 110 px hold 15.7 mm
      {"two metres", 0.2, 500.0},   // 550 mm
      {"half a millimetre", 800.0, 0.1}, // 0.1375 mm
      {"exactly 2", 55.0, 2.0},
  };
  for (const TCase &Case : Cases) EXPECT_DOUBLE_EQ(ScaleBarLength({Case.Scale, 0, 0}, 110), Case.Length) << Case.Name;
}
