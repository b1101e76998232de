// The preview's drawing in numbers: motions flattened into output X and Z, the start point and
// its way out, and the fit of the drawing into a view (equal scale, Z up, centred, margins kept).
#include <QtTest>
#include <cmath>

#include "app/PreviewGeometry.h"
#include "MotionItems.h"

using namespace tornaline;
using tornaline::test::Motion;

Q_DECLARE_METATYPE(tornaline::TPreviewBox)
Q_DECLARE_METATYPE(tornaline::TParsedProgram)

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
QString Number(double Value) { return QString::number(std::round(Value * 100) / 100 + 0.0, 'g', 12); }

// "feed (0 10) (20 5) | rapid (20 5) (40 5)": each stroke's kind and points.
QString Strokes(const TPreviewShape &Shape) {
  QStringList Parts;
  for (const TPreviewStroke &Stroke : Shape.Strokes) {
    QString Part = Stroke.Kind == skRapid ? QStringLiteral("rapid") : QStringLiteral("feed");
    for (std::size_t I = Stroke.Begin; I < Stroke.End; ++I)
      Part += QStringLiteral(" (%1 %2)").arg(Number(Shape.Points[I].X), Number(Shape.Points[I].Z));
    Parts << Part;
  }
  return Parts.join(QStringLiteral(" | "));
}

// "start (0 10) heading (0.97 -0.24)" or "no start".
QString Start(const TPreviewShape &Shape) {
  if (!Shape.HasStart) return QStringLiteral("no start");
  return QStringLiteral("start (%1 %2) heading (%3 %4)")
      .arg(Number(Shape.Start.X), Number(Shape.Start.Z), Number(Shape.Heading.X), Number(Shape.Heading.Z));
}

// "X 0..10 Z 0..5": how far the points reach.
QString Reach(const TPreviewShape &Shape) {
  double MinX = INFINITY, MaxX = -INFINITY, MinZ = INFINITY, MaxZ = -INFINITY;
  for (const TPreviewPoint &Point : Shape.Points) {
    MinX = std::min(MinX, Point.X), MaxX = std::max(MaxX, Point.X);
    MinZ = std::min(MinZ, Point.Z), MaxZ = std::max(MaxZ, Point.Z);
  }
  return QStringLiteral("X %1..%2 Z %3..%4").arg(Number(MinX), Number(MaxX), Number(MinZ), Number(MaxZ));
}

} // namespace

class PreviewGeometryTest : public QObject {
  Q_OBJECT

private slots:
  void LinesAndSettings_data() {
    QTest::addColumn<TParsedProgram>("Program");
    QTest::addColumn<QString>("Drawn");
    QTest::addColumn<QString>("Started");
    QTest::newRow("a feed move then a rapid")
        << TParsedProgram{Motion(1, 0, 10, 20, 5), Motion(0, 20, 5, 40, 5)}
        << "feed (0 10) (20 5) | rapid (20 5) (40 5)" << "start (0 10) heading (0.97 -0.24)";
    QTest::newRow("connected feed moves make one stroke")
        << TParsedProgram{Motion(1, 0, 10, 20, 5), Motion(1, 20, 5, 40, 5), Motion(1.0, 40, 5, 40, 0)}
        << "feed (0 10) (20 5) (40 5) (40 0)" << "start (0 10) heading (0.97 -0.24)";
    QTest::newRow("the first move's point, then a cut")
        << TParsedProgram{Motion(0, 0, 10, 0, 10), Motion(1, 0, 10, 20, 5)}
        << "rapid (0 10) (0 10) | feed (0 10) (20 5)" << "start (0 10) heading (0.97 -0.24)";
    QTest::newRow("a jump breaks the stroke")
        << TParsedProgram{Motion(1, 0, 10, 20, 5), Motion(1, 30, 5, 40, 0)}
        << "feed (0 10) (20 5) | feed (30 5) (40 0)" << "start (0 10) heading (0.97 -0.24)";
    QTest::newRow("X-only moves before the start item are drawn")
        << TParsedProgram{Motion(1, 0, 5, 10, 5), Motion(1, 10, 5, 10, 8)}
        << "feed (0 5) (10 5) (10 8)" << "start (10 5) heading (0 1)";
    QTest::newRow("moves along X alone: no start")
        << TParsedProgram{Motion(1, 0, 5, 10, 5), Motion(0, 10, 5, 0, 5)}
        << "feed (0 5) (10 5) | rapid (10 5) (0 5)" << "no start";
    QTest::newRow("settings, dwells and comments draw nothing")
        << TParsedProgram{Setting("F", 0), Setting("M", 3), Motion(4, 1, 0, 0, 0), Motion(90, 0, 0, 0, 0),
                          Comment("(G1 X5 Y5)"), Motion(92, 0, 0, 5, 5)}
        << "" << "no start";
    QTest::newRow("a G1.5 is written as G1 and drawn as one")
        << TParsedProgram{Motion(1.5, 0, 0, 5, 5)} << "feed (0 0) (5 5)" << "start (0 0) heading (0.71 0.71)";
    QTest::newRow("a point out of range is left out")
        << TParsedProgram{Motion(1, 0, 0, INFINITY, 5), Motion(1, 1, 1, 2, 1)} << "feed (1 1) (2 1)"
        << "start (0 0) heading (1 0)";
    QTest::newRow("empty program") << TParsedProgram{} << "" << "no start";
  }

  void LinesAndSettings() {
    QFETCH(TParsedProgram, Program);
    QFETCH(QString, Drawn);
    QFETCH(QString, Started);
    const TPreviewShape Shape = PreviewShape(Program);
    QCOMPARE(Strokes(Shape), Drawn);
    QCOMPARE(Start(Shape), Started);
  }

  void Arcs_data() {
    QTest::addColumn<TParsedProgram>("Program");
    QTest::addColumn<QString>("Reached");
    // From (0 0) to (10 0) about (5 0): a clockwise turn goes over the top in the X/Z picture.
    QTest::newRow("G2 half circle bulges up") << TParsedProgram{Motion(2, 0, 0, 10, 0, 5, 0)} << "X 0..10 Z 0..5";
    QTest::newRow("G3 half circle bulges down") << TParsedProgram{Motion(3, 0, 0, 10, 0, 5, 0)} << "X 0..10 Z -5..0";
    QTest::newRow("G2 quarter, short way") << TParsedProgram{Motion(2, 0, 5, 5, 0, 0, 0)} << "X 0..5 Z 0..5";
    QTest::newRow("G3 same ends, long way round")
        << TParsedProgram{Motion(3, 0, 5, 5, 0, 0, 0)} << "X -5..5 Z -5..5";
    QTest::newRow("start equal to end: a whole turn")
        << TParsedProgram{Motion(2, 10, 0, 10, 0, 5, 0)} << "X 0..10 Z -5..5";
    QTest::newRow("centre on the start: straight") << TParsedProgram{Motion(2, 0, 0, 10, 4, 0, 0)}
                                                    << "X 0..10 Z 0..4";
    QTest::newRow("a two-metre arc") << TParsedProgram{Motion(2, -1000, 0, 1000, 0, 0, 0)}
                                     << "X -1000..1000 Z 0..1000";
    QTest::newRow("a half-millimetre arc") << TParsedProgram{Motion(3, 0, 0, 0.5, 0, 0.25, 0)}
                                           << "X 0..0.5 Z -0.25..0";
  }

  void Arcs() {
    QFETCH(TParsedProgram, Program);
    QFETCH(QString, Reached);
    const TPreviewShape Shape = PreviewShape(Program);
    QCOMPARE(Reach(Shape), Reached);
    // Ends exactly where the item ends, and no chord strays from the circle by a visible amount.
    const TGCodeDefinition &Arc = Program.back();
    QCOMPARE(Shape.Points.front().X, Arc.StartX);
    QCOMPARE(Shape.Points.back().X, Arc.EndX);
    QCOMPARE(Shape.Points.back().Z, Arc.EndY);
    const double Size = std::max(Shape.Box.MaxX - Shape.Box.MinX, Shape.Box.MaxZ - Shape.Box.MinZ);
    for (std::size_t I = 1; Shape.Points.size() > 2 && I < Shape.Points.size(); ++I)
      QVERIFY(std::hypot(Shape.Points[I].X - Shape.Points[I - 1].X, Shape.Points[I].Z - Shape.Points[I - 1].Z) <
              Size / 10);
  }

  void ArcStartsThePassesItsOwnWay() {
    // From the top of a circle a G2 heads right, a G3 left.
    QVERIFY(PreviewShape({Motion(2, 0, 5, 5, 0, 0, 0)}).Heading.X > 0.99);
    QVERIFY(PreviewShape({Motion(3, 0, 5, 5, 0, 0, 0)}).Heading.X < -0.99);
  }

  void CentreOffTheCircleGivesASpiral() {
    // From radius 5 at (5 0) to radius 10 at (-10 0), the radius growing all the way round.
    const TPreviewShape Shape = PreviewShape({Motion(3, 5, 0, -10, 0, 0, 0)});
    QVERIFY(Shape.Points.size() > 8);
    for (std::size_t I = 1; I < Shape.Points.size(); ++I) {
      QVERIFY(std::hypot(Shape.Points[I].X, Shape.Points[I].Z) > std::hypot(Shape.Points[I - 1].X, Shape.Points[I - 1].Z));
      QVERIFY(Shape.Points[I].Z >= 0);
    }
  }

  void BoxHoldsTheMirrorImage_data() {
    QTest::addColumn<TParsedProgram>("Program");
    QTest::addColumn<TPreviewBox>("Expected");
    QTest::newRow("above the axis") << TParsedProgram{Motion(1, 0, 10, 20, 5)} << Box(0, 20, -10, 10);
    QTest::newRow("below the axis") << TParsedProgram{Motion(1, -5, -3, 20, -8)} << Box(-5, 20, -8, 8);
    QTest::newRow("across the axis") << TParsedProgram{Motion(1, 0, 2, 1, -6)} << Box(0, 1, -6, 6);
  }

  void BoxHoldsTheMirrorImage() {
    QFETCH(TParsedProgram, Program);
    QFETCH(TPreviewBox, Expected);
    const TPreviewBox Box = PreviewShape(Program).Box;
    QVERIFY(!Box.Empty);
    QCOMPARE(QList<double>({Box.MinX, Box.MaxX, Box.MinZ, Box.MaxZ}),
             QList<double>({Expected.MinX, Expected.MaxX, Expected.MinZ, Expected.MaxZ}));
  }

  // The stock's outline and the layers a run cuts: from the stock down, while above the
  // profile's lowest point; the box grows to hold the stock.
  void StockAndLayers() {
    const TParsedProgram Program = {Motion(0, 0, 12, 0, 12), Motion(1, 0, 12, 10, 8),
                                    Motion(3, 10, 8, 20, 8, 15, 8)}; // a half circle down to 3
    const TPreviewStock Stock = PreviewStock(Program, TStock{40, 5});
    QCOMPARE(Stock.Radius, 20.0);
    QCOMPARE(Stock.Levels, std::vector<double>({15.0, 10.0, 5.0}));
    QVERIFY(PreviewStock(Program, TStock{}).Radius == 0.0);
    QVERIFY(PreviewStock(Program, TStock{40, 0}).Levels.empty());
    // Too many to tell apart: none drawn.
    QVERIFY(PreviewStock(Program, TStock{40, 0.01}).Levels.empty());
    const TPreviewBox Box = WithStock(PreviewShape(Program).Box, Stock);
    QCOMPARE(Box.MaxZ, 20.0);
    QCOMPARE(Box.MinZ, -20.0);
    QCOMPARE(Box.MinX, 0.0);
  }

  void FitView_data() {
    QTest::addColumn<TPreviewBox>("Fitted");
    QTest::addColumn<QSizeF>("View");
    QTest::addColumn<double>("Scale");
    // Every row: 20 pixels of margin.
    QTest::newRow("wide part: the width decides") << Box(0, 100, -10, 10) << QSizeF(440, 300) << 4.0;
    QTest::newRow("tall part: the height decides") << Box(0, 10, -50, 50) << QSizeF(440, 300) << 2.6;
    QTest::newRow("away from the origin") << Box(1000, 1100, -10, 10) << QSizeF(440, 300) << 4.0;
    QTest::newRow("half a millimetre") << Box(0, 0.5, -0.1, 0.1) << QSizeF(440, 300) << 800.0;
    QTest::newRow("two metres") << Box(-1000, 1000, -150, 150) << QSizeF(440, 300) << 0.2;
    QTest::newRow("on the axis: no height") << Box(0, 40, 0, 0) << QSizeF(440, 300) << 10.0;
    QTest::newRow("no width") << Box(7, 7, -13, 13) << QSizeF(440, 300) << 10.0;
  }

  void FitView() {
    QFETCH(TPreviewBox, Fitted);
    QFETCH(QSizeF, View);
    QFETCH(double, Scale);
    const TViewMapping Mapping = tornaline::FitView(Fitted, View.width(), View.height(), 20);
    QVERIFY(qFuzzyCompare(Mapping.Scale, Scale));
    const double Left = ScreenX(Mapping, Fitted.MinX), Right = ScreenX(Mapping, Fitted.MaxX);
    const double Top = ScreenY(Mapping, Fitted.MaxZ), Bottom = ScreenY(Mapping, Fitted.MinZ);
    // Z up, the box inside the margins and centred in the view.
    QVERIFY(Top <= Bottom);
    QVERIFY(Left >= 20 - 1e-9 && Right <= View.width() - 20 + 1e-9);
    QVERIFY(Top >= 20 - 1e-9 && Bottom <= View.height() - 20 + 1e-9);
    QCOMPARE(Left + Right, View.width());
    QCOMPARE(Top + Bottom, View.height());
    // One scale for both axes: a millimetre across is a millimetre up.
    QCOMPARE(ScreenX(Mapping, Fitted.MinX + 1) - Left, ScreenY(Mapping, Fitted.MinZ) - ScreenY(Mapping, Fitted.MinZ + 1));
  }

  void FitViewOfNothing_data() {
    QTest::addColumn<TPreviewBox>("Fitted");
    QTest::addColumn<QPointF>("Centre"); // the point that lands in the view's centre
    QTest::newRow("empty") << TPreviewBox{} << QPointF(0, 0);
    QTest::newRow("one point") << Box(5, 5, 0, 0) << QPointF(5, 0);
    QTest::newRow("view smaller than its margins") << Box(0, 10, -1, 1) << QPointF(5, 0);
  }

  void FitViewOfNothing() {
    QFETCH(TPreviewBox, Fitted);
    QFETCH(QPointF, Centre);
    const bool Tiny = QByteArray(QTest::currentDataTag()).startsWith("view smaller");
    const QSizeF View = Tiny ? QSizeF(30, 30) : QSizeF(440, 300);
    const TViewMapping Mapping = tornaline::FitView(Fitted, View.width(), View.height(), 20);
    QVERIFY(Mapping.Scale > 0 && std::isfinite(Mapping.Scale));
    QCOMPARE(ScreenX(Mapping, Centre.x()), View.width() / 2);
    QCOMPARE(ScreenY(Mapping, Centre.y()), View.height() / 2);
  }

  void PartRadii_data() {
    QTest::addColumn<TParsedProgram>("Program");
    QTest::addColumn<QString>("Radii"); // columns 0 to 9 at one pixel per mm; "-" where nothing passes
    QTest::newRow("level cut") << TParsedProgram{Motion(1, 0, 5, 10, 5)} << "5 5 5 5 5 5 5 5 5 5";
    QTest::newRow("slope: the lower edge of each column")
        << TParsedProgram{Motion(1, 0, 10, 10, 0)} << "9 8 7 6 5 4 3 2 1 0";
    QTest::newRow("part of the width") << TParsedProgram{Motion(1, 2, 4, 6, 4)} << "- - 4 4 4 4 4 - - -";
    QTest::newRow("a plunge takes its column down")
        << TParsedProgram{Motion(1, 0, 5, 4.5, 5), Motion(1, 4.5, 5, 4.5, 1), Motion(1, 4.5, 1, 4.5, 5),
                          Motion(1, 4.5, 5, 10, 5)}
        << "5 5 5 5 1 5 5 5 5 5";
    // A loop down and back: the lowest pass decides, whatever lies above it.
    QTest::newRow("the lowest of two passes")
        << TParsedProgram{Motion(1, 0, 8, 10, 8), Motion(0, 10, 8, 10, 3), Motion(1, 10, 3, 5, 3)}
        << "8 8 8 8 8 3 3 3 3 3";
    QTest::newRow("below the axis nothing is left")
        << TParsedProgram{Motion(1, 0, 2, 10, -8)} << "1 0 0 0 0 0 0 0 0 0";
    QTest::newRow("a lone point is no cut") << TParsedProgram{Motion(0, 3, 3, 3, 3)} << "- - - - - - - - - -";
    QTest::newRow("beyond the view") << TParsedProgram{Motion(1, -20, 6, 30, 6)} << "6 6 6 6 6 6 6 6 6 6";
  }

  void PartRadii() {
    QFETCH(TParsedProgram, Program);
    QFETCH(QString, Radii);
    QStringList Seen;
    for (const double Radius : tornaline::PartRadii(PreviewShape(Program), {1.0, 0.0, 0.0}, 10))
      Seen << (std::isnan(Radius) ? QStringLiteral("-") : Number(Radius));
    QCOMPARE(Seen.join(u' '), Radii);
  }

  void ScaleBar_data() {
    QTest::addColumn<double>("Scale"); // pixels per mm
    QTest::addColumn<double>("Length");
    QTest::newRow("vase") << 7.0 << 10.0;       // 110 px hold 15.7 mm
    QTest::newRow("two metres") << 0.2 << 500.0; // 550 mm
    QTest::newRow("half a millimetre") << 800.0 << 0.1; // 0.1375 mm
    QTest::newRow("exactly 2") << 55.0 << 2.0;
  }

  void ScaleBar() {
    QFETCH(double, Scale);
    QFETCH(double, Length);
    QVERIFY(qFuzzyCompare(ScaleBarLength({Scale, 0, 0}, 110), Length));
  }
};

QTEST_MAIN(PreviewGeometryTest)
#include "PreviewGeometryTest.moc"
