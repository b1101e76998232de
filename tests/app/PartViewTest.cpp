// The part in the window's "Part" tab: built from the preview's reading, following the angle
// fields, turned by a drag, zoomed by the wheel and set back by a double-click.
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "FormTestSupport.h"
#include "app/PartPanel.h"
#include "app/PartView.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include "app/ProfilePreview.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// A cut down a slope and along, then a rapid up and away.
const QByteArray Profile = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\nG0 X50 Y8\n";

// Hands the widget a left-button event at once through sendEvent, so the next line already sees
// its effect. At is in the widget's own coordinates. Held is the button state once the event has
// happened: left for a press and for each move of a drag, none for a release.
void Send(QWidget *Widget, QEvent::Type Type, QPointF At, Qt::MouseButtons Held) {
  QMouseEvent Event(Type, At, Widget->mapToGlobal(At), Qt::LeftButton, Held, Qt::NoModifier);
  QApplication::sendEvent(Widget, &Event);
}

// Pixels that are neither the background nor the frame.
int Drawn(const QImage &Image, const QColor &Background) {
  int Count = 0;
  // Starting and stopping two pixels inside each edge keeps the frame out. An image of four pixels
  // or fewer either way therefore counts 0. Each comparison adds 0 or 1.
  for (int Y = 2; Y < Image.height() - 2; ++Y)
    for (int X = 2; X < Image.width() - 2; ++X) Count += Image.pixelColor(X, Y) != Background;
  return Count;
}

} // namespace

// QtTest calls init before and cleanup after each test, and for each row of a data-driven one, so
// turns, meshes and field texts never carry over. Scratch is the exception: one folder serves the
// whole run.
class PartViewTest : public QObject {
  Q_OBJECT

  QTemporaryDir Scratch;
  // Declared before Form, so that the form goes first when the object is destroyed, the order
  // cleanup keeps too.
  std::unique_ptr<TStubDialogs> Dialogs;
  std::unique_ptr<TProfileForm> Form;

  TPartView &View() const { return *Form->PartView; }

private slots:
  // The file is written before its path is set, and Follow takes the fields at once instead of
  // waiting for typing to settle, so a test starts with the profile already read. The Part tab is
  // made current because the tests look at the view as it is drawn.
  void init() {
    Dialogs = std::make_unique<TStubDialogs>();
    Form = std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), Scratch.filePath("Data.ini")});
    Form->Edit3->setText("360");
    Form->Edit4->setText("5");
    WriteWhole(Scratch.filePath("vase.nc"), Profile);
    Form->Edit1->setText(Scratch.filePath("vase.nc"));
    Form->Preview->Follow();
    Form->PreviewTabs->setCurrentWidget(Form->PartPanel);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  void cleanup() {
    Form.reset();
    Dialogs.reset();
  }

  // The grab comes before the mesh checks because it paints the view there and then. 360 degrees
  // at a step of 5 give 72 passes, and MaxX is 50 because the closing rapid ends there, although
  // the last cut stops at X 40.
  void BuildsFromThePreviewsReading() {
    QCOMPARE(Form->PreviewTabs->tabText(0), QStringLiteral("Profile"));
    QCOMPARE(Form->PreviewTabs->tabText(1), QStringLiteral("Part"));
    const QImage Image = View().grab().toImage();
    QCOMPARE(View().Mesh().Missing, pmNone);
    QCOMPARE(View().Mesh().Passes, std::size_t(72));
    QCOMPARE(View().Mesh().MaxX, 50.0);
    QVERIFY(Drawn(Image, View().palette().base().color()) > Image.width() * Image.height() / 10);
  }

  // 90 degrees at a step of 10 make 9 passes, and a quarter turn leaves the part open. A step of 0
  // never gets through the angle and is reported as too many passes.
  void FollowsTheAngleFields() {
    Form->Edit3->setText("90");
    Form->Edit4->setText("10");
    QTRY_COMPARE(View().Mesh().Passes, std::size_t(9)); // once typing settles and the view draws
    QCOMPARE(View().Mesh().Span, 90.0);
    QVERIFY(!View().Mesh().Closed);
    Form->Edit4->setText("0");
    QTRY_COMPARE(View().Mesh().Missing, pmTooManyPasses);
    Form->Edit1->clear();
    // Both conditions are needed: empty faces alone would not show that the reason has moved on
    // from the refused step to the cleared input.
    QTRY_VERIFY(View().Mesh().Faces.empty() && View().Mesh().Missing != pmTooManyPasses);
  }

  // A drag turns the part half a degree per pixel: 40 pixels across add 20 degrees of yaw, 10 down
  // add 5 of pitch. The release is sent at the point of the last move, so it has no distance of
  // its own to add.
  void DragTurnsWheelZoomsDoubleClickResets() {
    const TPartTurn First = View().Turn();
    const QImage Before = View().grab().toImage();
    const QPointF From(100, 100);
    Send(&View(), QEvent::MouseButtonPress, From, Qt::LeftButton);
    Send(&View(), QEvent::MouseMove, From + QPointF(40, 10), Qt::LeftButton);
    Send(&View(), QEvent::MouseButtonRelease, From + QPointF(40, 10), Qt::NoButton);
    QCOMPARE(View().Turn().Yaw, First.Yaw + 20.0);
    QCOMPARE(View().Turn().Pitch, First.Pitch + 5.0);
    QVERIFY(View().grab().toImage() != Before);

    // A move without a button held turns nothing.
    Send(&View(), QEvent::MouseMove, From + QPointF(90, 90), Qt::NoButton);
    QCOMPARE(View().Turn().Yaw, First.Yaw + 20.0);

    // An angle delta of 120 is one notch of an ordinary wheel, here away from the user, which must
    // zoom in. The pixel delta stays null.
    QWheelEvent Wheel(From, View().mapToGlobal(From), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View(), &Wheel);
    QVERIFY(View().Turn().Zoom > First.Zoom);

    Send(&View(), QEvent::MouseButtonDblClick, From, Qt::LeftButton);
    QCOMPARE(View().Turn().Yaw, First.Yaw);
    QCOMPARE(View().Turn().Pitch, First.Pitch);
    QCOMPARE(View().Turn().Zoom, First.Zoom);
    QCOMPARE(View().grab().toImage(), Before);
  }

  void PassLinesTextGroupsItsFigures_data() {
    QTest::addColumn<qulonglong>("Passes");
    QTest::addColumn<qulonglong>("PassesPerLine");
    QTest::addColumn<QString>("Text");
    QTest::newRow("one") << 1ULL << 1ULL << "1 pass, its line";
    QTest::newRow("each") << 72ULL << 1ULL << "72 passes, a line at each";
    QTest::newRow("every 10th") << 720ULL << 10ULL << "720 passes, a line at every 10th";
    QTest::newRow("thousands") << 1440ULL << 20ULL << "1,440 passes, a line at every 20th";
    QTest::newRow("the most a run writes") << 1000000ULL << 1000ULL << "1,000,000 passes, a line at every 1,000th";
    // Numbers ending in 11, 12 or 13 take "th" whatever their last digit, so a suffix chosen by
    // the last digit alone would fail here.
    QTest::newRow("12th, not 12nd") << 3600ULL << 12ULL << "3,600 passes, a line at every 12th";
  }

  void PassLinesTextGroupsItsFigures() {
    QFETCH(qulonglong, Passes);
    QFETCH(qulonglong, PassesPerLine);
    QFETCH(QString, Text);
    QCOMPARE(PassLinesText(Passes, PassesPerLine), Text);
  }

  // At most two decimals are kept and trailing zeros dropped: 10 / 3 gives 3.33, 20.0 gives 20.
  // Only exactly 1 takes the singular, so 0.25 still reads "turns".
  void SpiralLineTextSaysItsTurns_data() {
    QTest::addColumn<double>("Turns");
    QTest::addColumn<QString>("Text");
    QTest::newRow("whole") << 20.0 << "a spiral of 20 turns";
    QTest::newRow("half") << 12.5 << "a spiral of 12.5 turns";
    QTest::newRow("one, not ones") << 1.0 << "a spiral of 1 turn";
    QTest::newRow("two decimals at most") << 10.0 / 3.0 << "a spiral of 3.33 turns";
    QTest::newRow("a part of a turn") << 0.25 << "a spiral of 0.25 turns";
  }

  void SpiralLineTextSaysItsTurns() {
    QFETCH(double, Turns);
    QFETCH(QString, Text);
    QCOMPARE(SpiralLineText(Turns), Text);
  }

  // At zoom 16 the view keeps the mesh's own line at every 10th pass. At 0.25 the lines would run
  // together, so it must skip more, and by a multiple of 10: every 20th pass has a line in the
  // mesh, every 15th would not.
  void LinesThinOutWhereTheyWouldCrowd() {
    Form->Edit4->setText("0.5"); // 720 passes: the part itself has a line at every 10th
    QTRY_COMPARE(View().Mesh().PassesPerLine, std::size_t(10));
    View().SetTurn({-30, 25, 16});
    View().grab();
    QCOMPARE(View().PassesPerLine(), std::size_t(10));
    View().SetTurn({-30, 25, 0.25});
    View().grab();
    const std::size_t Far = View().PassesPerLine();
    QVERIFY(Far > 10 && Far % 10 == 0);
  }

  // The profile's highest point is at 10, so a MaxR of 30 can only come from the stock. Taking the
  // radius away must give back the first image pixel for pixel.
  void StockDrawnWhenSet() {
    const QImage Bare = View().grab().toImage();
    View().SetStockRadius(30.0);
    const QImage Stocked = View().grab().toImage();
    QCOMPARE(View().Mesh().MaxR, 30.0);
    QVERIFY(Stocked != Bare);
    View().SetStockRadius(std::nullopt);
    QCOMPARE(View().grab().toImage(), Bare);
  }

  // Nothing waits here: unlike the angle fields, the stock must show at the very next grab.
  void StockFollowsTheStockField() {
    const QImage Bare = View().grab().toImage();
    Form->Stock.Edit6->setText("60"); // a diameter: the cylinder's radius is half
    QVERIFY(View().grab().toImage() != Bare);
    QCOMPARE(View().Mesh().MaxR, 30.0);
    Form->Stock.Edit6->setText("-4"); // a stock the run refuses is not drawn
    QCOMPARE(View().grab().toImage(), Bare);
    Form->Stock.Edit6->clear();
    QCOMPARE(View().grab().toImage(), Bare);
  }
};

// Supplies main with an application object and runs the private slots. The .moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PartViewTest)
#include "PartViewTest.moc"
