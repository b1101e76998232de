// The turned part in numbers: the radius the passes leave over X, the stations round the turn
// that follow the passes, an open turn left open, a long profile sampled without losing a
// groove, and the stock.
#include <QtTest>
#include <cmath>
#include <numbers>

#include "app/PartMesh.h"
#include "MotionItems.h"

using namespace tornaline;
using tornaline::test::Motion;

Q_DECLARE_METATYPE(tornaline::TParsedProgram)

namespace {

// Feed moves through the points, in order.
TParsedProgram Cuts(std::initializer_list<std::pair<double, double>> Points) {
  TParsedProgram Program;
  for (auto From = Points.begin(), To = From + 1; To != Points.end(); ++From, ++To)
    Program.push_back(Motion(1, From->first, From->second, To->first, To->second));
  return Program;
}

QString Number(double Value) { return QString::number(std::round(Value * 1000) / 1000 + 0.0, 'g', 12); }

// "(0 10) (20 5) | (30 5) (40 5)": each run's points.
QString Runs(const std::vector<std::vector<TPartPoint>> &Meridian) {
  QStringList Parts;
  for (const std::vector<TPartPoint> &Run : Meridian) {
    QStringList Points;
    for (const TPartPoint &Point : Run) Points << QStringLiteral("(%1 %2)").arg(Number(Point.X), Number(Point.R));
    Parts << Points.join(u' ');
  }
  return Parts.join(QStringLiteral(" | "));
}

QString Angles(const std::vector<double> &Stations, const std::vector<bool> *Only = nullptr) {
  QStringList Parts;
  for (std::size_t I = 0; I < Stations.size(); ++I)
    if (!Only || (*Only)[I]) Parts << Number(Stations[I]);
  return Parts.join(u' ');
}

double Azimuth(const TPartVertex &Vertex) {
  const double Degrees = std::atan2(Vertex.Y, Vertex.Z) * 180.0 / std::numbers::pi;
  return Degrees < -1e-9 ? Degrees + 360.0 : std::max(Degrees, 0.0);
}

std::size_t CountKind(const TPartMesh &Mesh, TPartFaceKind Kind) {
  return static_cast<std::size_t>(
      std::count_if(Mesh.Faces.begin(), Mesh.Faces.end(), [Kind](const TPartFace &Face) { return Face.Kind == Kind; }));
}

} // namespace

class PartMeshTest : public QObject {
  Q_OBJECT

private slots:
  void RadiusIsTheLowestCutAtEachX_data() {
    QTest::addColumn<TParsedProgram>("Program");
    QTest::addColumn<QString>("Meridian");
    QTest::newRow("a slope, then straight on") << Cuts({{0, 10}, {20, 5}, {40, 5}}) << "(0 10) (20 5) (40 5)";
    QTest::newRow("a step down") << Cuts({{0, 10}, {3, 10}, {3, 5}, {6, 5}}) << "(0 10) (3 10) (3 5) (6 5)";
    QTest::newRow("a groove cut straight down and up")
        << Cuts({{0, 10}, {3, 10}, {3, 4}, {3, 10}, {6, 10}}) << "(0 10) (3 10) (3 4) (3 10) (6 10)";
    QTest::newRow("back over the cut, lower: the lower one stays")
        << Cuts({{0, 10}, {10, 10}, {0, 6}}) << "(0 6) (10 10)";
    QTest::newRow("two cuts crossing between their ends")
        << TParsedProgram{Motion(1, 0, 0, 10, 10), Motion(0, 10, 10, 10, 0), Motion(1, 10, 0, 0, 10)}
        << "(0 0) (5 5) (10 0)";
    QTest::newRow("past the axis nothing is left")
        << Cuts({{0, 5}, {10, -5}}) << "(0 5) (5 0) (10 0)";
    QTest::newRow("a jump in X leaves two parts")
        << TParsedProgram{Motion(1, 0, 5, 4, 5), Motion(1, 6, 5, 10, 5)} << "(0 5) (4 5) | (6 5) (10 5)";
    QTest::newRow("a rapid cuts as a feed does") << TParsedProgram{Motion(1, 0, 8, 10, 8), Motion(0, 10, 8, 20, 2)}
                                                  << "(0 8) (10 8) (20 2)";
  }

  void RadiusIsTheLowestCutAtEachX() {
    QFETCH(TParsedProgram, Program);
    QFETCH(QString, Meridian);
    QCOMPARE(Runs(PartMeridian(PreviewShape(Program), 2000)), Meridian);
  }

  void ArcsAreRoundOnThePart() {
    // A half circle of radius 5 over (5 0): the radius at X is the circle's height there.
    const TPartMesh Mesh = PartMesh(PreviewShape({Motion(1, 0, 1, 0, 0), Motion(2, 0, 0, 10, 0, 5, 0)}), {});
    QCOMPARE(Mesh.Missing, pmNone);
    QCOMPARE(Mesh.Meridian.size(), std::size_t(1));
    QVERIFY(Mesh.Meridian.front().size() > 16);
    for (const TPartPoint &Point : Mesh.Meridian.front())
      QVERIFY2(std::abs(Point.R - std::sqrt(std::max(0.0, 25.0 - (Point.X - 5) * (Point.X - 5)))) < 0.01,
               qPrintable(Number(Point.X)));
  }

  void VerticesLieOnTheMeridianAtTheStations() {
    const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 10}, {3, 10}, {3, 4}, {8, 6}})), {90, 10, {}});
    std::size_t Surface = 0;
    for (const TPartFace &Face : Mesh.Faces) {
      if (Face.Kind != pfSurface) continue;
      ++Surface;
      for (const std::uint32_t Corner : Face.Corners) {
        const TPartVertex &Vertex = Mesh.Vertices[Corner];
        const double Radius = std::hypot(Vertex.Y, Vertex.Z);
        const auto &Run = Mesh.Meridian.front();
        QVERIFY(std::any_of(Run.begin(), Run.end(), [&](const TPartPoint &Point) {
          return Point.X == Vertex.X && std::abs(Point.R - Radius) < 1e-9;
        }));
        const double Angle = Azimuth(Vertex);
        QVERIFY(std::any_of(Mesh.Stations.begin(), Mesh.Stations.end(),
                            [&](double Station) { return std::abs(Station - Angle) < 1e-6; }));
      }
    }
    QCOMPARE(Surface, (Mesh.Meridian.front().size() - 1) * (Mesh.Stations.size() - 1));
  }

  void StationsFollowThePasses_data() {
    QTest::addColumn<double>("Total");
    QTest::addColumn<double>("Step");
    QTest::addColumn<int>("Passes");
    QTest::addColumn<int>("Lines");         // stations that carry a pass line
    QTest::addColumn<QString>("FirstLines"); // their first angles
    QTest::addColumn<int>("Stations");
    QTest::addColumn<bool>("Closed");
    QTest::newRow("the default: a line at each pass") << 360.0 << 5.0 << 72 << 72 << "0 5 10 15" << 72 << true;
    QTest::newRow("sparse passes: faces in between") << 360.0 << 90.0 << 4 << 4 << "0 90 180 270" << 48 << true;
    QTest::newRow("a quarter turn ends on a station of its own")
        << 90.0 << 30.0 << 3 << 3 << "0 30 60" << 13 << false;
    QTest::newRow("dense passes: every tenth drawn") << 360.0 << 0.5 << 720 << 72 << "0 5 10 15" << 72 << true;
    QTest::newRow("twice round: the second turn on the first")
        << 720.0 << 5.0 << 144 << 36 << "0 10 20 30" << 72 << true;
    QTest::newRow("one pass in a small turn") << 10.0 << 30.0 << 1 << 1 << "0" << 3 << false;
  }

  void StationsFollowThePasses() {
    QFETCH(double, Total);
    QFETCH(double, Step);
    QFETCH(int, Passes);
    QFETCH(int, Lines);
    QFETCH(QString, FirstLines);
    QFETCH(int, Stations);
    QFETCH(bool, Closed);
    // A cone: one band of faces round the turn.
    const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 5}, {10, 6}})), {Total, Step, {}});
    QCOMPARE(Mesh.Missing, pmNone);
    QCOMPARE(Mesh.Passes, std::size_t(Passes));
    const QStringList Drawn = Angles(Mesh.Stations, &Mesh.PassStations).split(u' ');
    QCOMPARE(Drawn.size(), Lines);
    QCOMPARE(Drawn.mid(0, 4).join(u' '), FirstLines);
    QCOMPARE(Mesh.Stations.size(), std::size_t(Stations));
    QCOMPARE(Mesh.Closed, Closed);
    QCOMPARE(CountKind(Mesh, pfSurface), std::size_t(Closed ? Stations : Stations - 1));
    for (std::size_t I = 1; I < Mesh.Stations.size(); ++I)
      QVERIFY(Mesh.Stations[I] - Mesh.Stations[I - 1] <= MaxFaceDegrees + 1e-9);
  }

  void OpenTurnLeavesTheRestOpen_data() {
    QTest::addColumn<double>("Total");
    QTest::addColumn<double>("Covered");
    QTest::newRow("a quarter turn") << 90.0 << 90.0;
    QTest::newRow("a turn that ends between passes") << 100.0 << 100.0;
    QTest::newRow("a whole turn") << 360.0 << 360.0;
    QTest::newRow("more than a turn") << 400.0 << 360.0;
  }

  void OpenTurnLeavesTheRestOpen() {
    QFETCH(double, Total);
    QFETCH(double, Covered);
    const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 5}, {10, 6}})), {Total, 15, {}});
    QCOMPARE(Mesh.Span, Covered);
    // Each face spans its share of the turn; together exactly what the passes turn, no more.
    double Sum = 0.0;
    for (const TPartFace &Face : Mesh.Faces) {
      if (Face.Kind != pfSurface) continue;
      const double From = Azimuth(Mesh.Vertices[Face.Corners[0]]), To = Azimuth(Mesh.Vertices[Face.Corners[3]]);
      QVERIFY(From <= Covered + 1e-9 && To <= Covered + 1e-9);
      Sum += To > From ? To - From : To + 360.0 - From;
    }
    QVERIFY2(std::abs(Sum - Covered) < 1e-6, qPrintable(Number(Sum)));
    // The ends are sectors of the turn too.
    for (const TPartFace &Face : Mesh.Faces)
      if (Face.Kind == pfEnd)
        for (const std::uint32_t Corner : Face.Corners) QVERIFY(Azimuth(Mesh.Vertices[Corner]) <= Covered + 1e-9);
  }

  void NoPartWithoutPasses_data() {
    QTest::addColumn<TParsedProgram>("Program");
    QTest::addColumn<double>("Total");
    QTest::addColumn<double>("Step");
    QTest::addColumn<int>("Missing");
    QTest::newRow("moves along X alone") << Cuts({{0, 5}, {10, 5}}) << 360.0 << 5.0 << int(pmNoCut);
    QTest::newRow("no move at all") << TParsedProgram{} << 360.0 << 5.0 << int(pmNoCut);
    QTest::newRow("total angle 0") << Cuts({{0, 5}, {10, 6}}) << 0.0 << 5.0 << int(pmNoPass);
    QTest::newRow("a step of 0") << Cuts({{0, 5}, {10, 6}}) << 360.0 << 0.0 << int(pmTooManyPasses);
    QTest::newRow("a step backwards") << Cuts({{0, 5}, {10, 6}}) << 360.0 << -5.0 << int(pmTooManyPasses);
    QTest::newRow("below the axis all along") << Cuts({{0, -5}, {10, -6}}) << 360.0 << 5.0 << int(pmNothingLeft);
    QTest::newRow("down to the axis at every X")
        << Cuts({{0, 5}, {0, 0}, {10, 0}, {10, 5}}) << 360.0 << 5.0 << int(pmNothingLeft);
  }

  void NoPartWithoutPasses() {
    QFETCH(TParsedProgram, Program);
    QFETCH(double, Total);
    QFETCH(double, Step);
    QFETCH(int, Missing);
    const TPartMesh Mesh = PartMesh(PreviewShape(Program), {Total, Step, 25.0});
    QCOMPARE(int(Mesh.Missing), Missing);
    QVERIFY(Mesh.Faces.empty());
  }

  void LongProfileIsSampledKeepingItsGrooves() {
    // 20,000 cuts up a gentle slope, with a groove straight down to 2 and up again.
    TParsedProgram Program;
    const auto Height = [](double X) { return 10.0 + X / 100.0; };
    for (int I = 0; I < 20000; ++I) {
      const double From = I * 0.01, To = (I + 1) * 0.01;
      Program.push_back(Motion(1, From, Height(From), To, Height(To)));
      if (I != 12345) continue;
      Program.push_back(Motion(1, To, Height(To), To, 2.0));
      Program.push_back(Motion(1, To, 2.0, To, Height(To)));
    }
    const TPartMesh Mesh = PartMesh(PreviewShape(Program), {});
    QCOMPARE(Mesh.Meridian.size(), std::size_t(1));
    const std::vector<TPartPoint> &Run = Mesh.Meridian.front();
    QVERIFY(Run.size() <= 2000);
    QVERIFY(Run.size() * Mesh.Stations.size() <= SurfaceFaceBudget + Mesh.Stations.size());
    const double Width = (Run.back().X - Run.front().X) / static_cast<double>(Run.size() - 1);
    double Least = INFINITY;
    for (const TPartPoint &Point : Run) {
      Least = std::min(Least, Point.R);
      if (Point.R == 2.0) continue;
      // Never above the profile, and below it by no more than its slope over a column.
      QVERIFY(Point.R <= Height(Point.X) + 1e-9);
      QVERIFY(Point.R >= Height(Point.X) - Width / 200.0 - 1e-9);
    }
    QCOMPARE(Least, 2.0);
    QCOMPARE(Run.front().X, 0.0);
    QCOMPARE(Run.back().X, 200.0);
  }

  void StockWhenGiven() {
    const TPreviewShape Shape = PreviewShape(Cuts({{0, 5}, {0, 6}, {10, 6}}));
    const TPartMesh Bare = PartMesh(Shape, {360, 5, {}});
    QCOMPARE(CountKind(Bare, pfStock), std::size_t(0));
    QCOMPARE(Bare.MaxR, 6.0);
    const TPartMesh Stocked = PartMesh(Shape, {360, 5, 12.5});
    QVERIFY(CountKind(Stocked, pfStock) > 0);
    QCOMPARE(Stocked.MaxR, 12.5);
    for (const TPartFace &Face : Stocked.Faces)
      if (Face.Kind == pfStock)
        for (const std::uint32_t Corner : Face.Corners) {
          const TPartVertex &Vertex = Stocked.Vertices[Corner];
          const double Radius = std::hypot(Vertex.Y, Vertex.Z);
          QVERIFY(Radius == 0.0 || std::abs(Radius - 12.5) < 1e-9);
          QVERIFY(Vertex.X == 0.0 || Vertex.X == 10.0);
        }
    QCOMPARE(CountKind(PartMesh(Shape, {360, 5, 0.0}), pfStock), std::size_t(0));
  }

  void StartOfTheFirstPass() {
    const TPartMesh Mesh = PartMesh(PreviewShape(Cuts({{0, 10}, {20, 5}})), {});
    QVERIFY(Mesh.HasStart);
    QCOMPARE(QList<double>({Mesh.Start.X, Mesh.Start.Y, Mesh.Start.Z}), QList<double>({0, 0, 10}));
    QVERIFY(Mesh.Heading.X > 0.9 && Mesh.Heading.Z < 0);
  }
};

QTEST_APPLESS_MAIN(PartMeshTest)
#include "PartMeshTest.moc"
