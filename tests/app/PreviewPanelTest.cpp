// The preview in the window: drawn where its mapping says, following the fields once typing
// settles, a plain line instead of a summary when there is nothing to sum up, the findings on
// request, and the findings as the detailed text of a run's problem report.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "FormTestSupport.h"
#include "app/FormWindowOperations.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include "app/ProfilePreview.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// A cut down a slope and along, then a rapid up and away.
const QByteArray Profile = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\nG0 X50 Y8\n";

// A pixel within Radius of Centre whose channels all lie within 40 of Colour: the pens are
// smoothed at their edges.
bool ColourNear(const QImage &Image, QPointF Centre, const QColor &Colour, int Radius) {
  // The search covers a square, not a circle: Radius 2 looks at 25 pixels, Radius 1 at 9. The
  // whole square has to lie inside Image, since pixelColor has no valid colour to give outside it.
  const QPoint Middle = Centre.toPoint();
  for (int DY = -Radius; DY <= Radius; ++DY)
    for (int DX = -Radius; DX <= Radius; ++DX) {
      const QColor Seen = Image.pixelColor(Middle + QPoint(DX, DY));
      // All three channels must match in the same pixel. A channel of 200 accepts 160 to 240.
      if (std::abs(Seen.red() - Colour.red()) <= 40 && std::abs(Seen.green() - Colour.green()) <= 40 &&
          std::abs(Seen.blue() - Colour.blue()) <= 40)
        return true;
    }
  return false;
}

} // namespace

// The tests drive the form's fields and look at what the panel shows, either at once by calling
// Follow or by waiting for the panel to notice by itself. Form and Dialogs are new for each test
// and data row, while Scratch lasts for the whole run and is emptied in cleanup.
class PreviewPanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir Scratch;
  std::unique_ptr<TStubDialogs> Dialogs;
  std::unique_ptr<TProfileForm> Form;
  // Counts the calls of the reading hook that init installs. It goes back to 0 for each test, so
  // the figures compared are totals since init.
  int Reads = 0;

  QString InScratch(const QString &Name) const { return Scratch.filePath(Name); }
  TPreviewPanel &Preview() const { return *Form->Preview; }

private slots:
  void init() {
    Dialogs = std::make_unique<TStubDialogs>();
    Form = std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), InScratch("Data.ini")});
    Reads = 0;
    // The hook counts and then reads as usual, so the panel shows real results. It is in place
    // before a test names an input, so no read of a fragment escapes the count. Capturing this is
    // sound because the form holding the hook is a member of the same object.
    Preview().Source.ReadInput = [this](const TRunFields &Fields) {
      ++Reads;
      return PreviewInput(Fields);
    };
    Form->Edit5->setText("20"); // above the profiles here
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    WriteWhole(InScratch("vase.nc"), Profile);
  }

  void cleanup() {
    Form.reset();
    Dialogs.reset();
    // Done after the form is gone. Scratch is shared, so a leftover cam.nc or Data.ini would reach
    // the next test, and none.nc has to stay missing.
    for (const QString &Name : QDir(Scratch.path()).entryList(QDir::Files)) QFile::remove(InScratch(Name));
  }

  // The points follow from the profile, whose Y becomes the output's Z. The slope from (0, 10) to
  // (20, 5) passes (10, 7.5), the level cut lies at Z 5, and (45, 6.5) is the middle of the rapid
  // from (40, 5) to (50, 8). Points at Z 2.5 and -2.5 lie halfway between the axis and the
  // outline, clear of both lines.
  void DrawsTheProfileWhereTheMappingSays_data() {
    QTest::addColumn<QPointF>("Point"); // output X and Z
    QTest::addColumn<QColor>("Colour");
    QTest::addColumn<bool>("Seen");
    QTest::newRow("the cut along") << QPointF(30, 5) << PreviewFeedColour << true;
    QTest::newRow("the cut down the slope") << QPointF(10, 7.5) << PreviewFeedColour << true;
    QTest::newRow("Z is up: no cut below the axis") << QPointF(30, -5) << PreviewFeedColour << false;
    QTest::newRow("its mirror image below") << QPointF(30, -5) << PreviewMirrorColour << true;
    QTest::newRow("the part above the axis") << QPointF(30, 2.5) << PreviewPartColour << true;
    QTest::newRow("the part below the axis") << QPointF(30, -2.5) << PreviewPartColour << true;
    QTest::newRow("no part above the profile") << QPointF(30, 8) << PreviewPartColour << false;
    QTest::newRow("the start point") << QPointF(0, 10) << PreviewStartColour << true;
    QTest::newRow("the rapid is no cut") << QPointF(45, 6.5) << PreviewFeedColour << false;
  }

  void DrawsTheProfileWhereTheMappingSays() {
    QFETCH(QPointF, Point);
    QFETCH(QColor, Colour);
    QFETCH(bool, Seen);
    Form->Edit1->setText(InScratch("vase.nc"));
    Preview().Follow();
    const QImage Window = Form->grab().toImage();
    const TProfilePreview *Drawing = Preview().Drawing;
    const TViewMapping Mapping = Drawing->Mapping();
    // The mapping gives a place within the drawing, while the image is of the whole window, so the
    // drawing's own offset in the window is added.
    const QPointF OnScreen = QPointF(ScreenX(Mapping, Point.x()), ScreenY(Mapping, Point.y())) +
                             Drawing->mapTo(Form.get(), QPoint(0, 0));
    QCOMPARE(ColourNear(Window, OnScreen, Colour, 2), Seen);
  }

  void RapidIsDrawnInItsOwnColour() {
    Form->Edit1->setText(InScratch("vase.nc"));
    Preview().Follow();
    const QImage Window = Form->grab().toImage();
    const TViewMapping Mapping = Preview().Drawing->Mapping();
    const QPointF Offset = Preview().Drawing->mapTo(Form.get(), QPoint(0, 0));
    int Painted = 0;
    const int Samples = 40;
    // Walks the rapid from (40, 5) to (50, 8) in fortieths, leaving out the first and last three
    // steps and the ends themselves, near which other strokes may lie. I = 20 gives X 45, Z 6.5.
    for (int I = 4; I <= Samples - 4; ++I) {
      const double X = 40 + 10.0 * I / Samples, Z = 5 + 3.0 * I / Samples;
      Painted += ColourNear(Window, QPointF(ScreenX(Mapping, X), ScreenY(Mapping, Z)) + Offset, PreviewRapidColour, 1);
    }
    // More than 10 of the 33 points tried must show the colour. The gaps between dashes miss, and
    // the search radius of 1 keeps a neighbouring dash from filling them.
    QVERIFY(Painted > Samples / 4); // dashed: not all of it
  }

  void PreviewTakesNoFocus() {
    QCOMPARE(Preview().Drawing->focusPolicy(), Qt::NoFocus);
    QVERIFY(Form->width() > Preview().Drawing->width() + 400); // the fields keep their room
  }

  // keyClicks delivers the whole path before the count is looked at, so a read at any keystroke
  // would show as more than 0. The one read comes later, while QTRY_COMPARE runs the event loop.
  void TypingSettlesBeforeTheFileIsRead() {
    const QString Path = InScratch("vase.nc");
    Form->Edit1->setFocus();
    QTest::keyClicks(Form->Edit1, Path);
    QCOMPARE(Reads, 0);
    QTRY_COMPARE(Reads, 1);
    // init leaves the angle fields alone, so 72 passes come from the values the form starts with.
    // A total of 10 with the step unchanged at 5 then makes 2.
    QVERIFY(Preview().SummaryLabel->text().startsWith("72 passes"));

    // The angle fields change the summary without another read.
    Form->Edit3->clear();
    QTest::keyClicks(Form->Edit3, "10");
    QTRY_VERIFY(Preview().SummaryLabel->text().startsWith("2 passes"));
    QCOMPARE(Reads, 1);
  }

  // Follow is not called after the second write: the panel has to notice the changed file by
  // itself, within five seconds.
  void FileWrittenAgainShowsWithoutTouchingTheFields() {
    Form->Edit1->setText(InScratch("vase.nc"));
    Preview().Follow();
    const std::size_t Points = Preview().Drawing->Shape().Points.size();
    WriteWhole(InScratch("vase.nc"), Profile + "G1 X60 Y2\n");
    QTRY_COMPARE_WITH_TIMEOUT(Reads, 2, 5000);
    QCOMPARE(Preview().Drawing->Shape().Points.size(), Points + 2); // a stroke of its own: (50 8) (60 2)
  }

  // The rows also fix which message wins: a missing file is reported before a refused step. A
  // refusal is shown on one line, its breaks turned into spaces and its closing "Conversion
  // Aborted." left off.
  void PlainLineInsteadOfASummary_data() {
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QString>("Step");
    QTest::addColumn<QString>("Clearance");
    QTest::addColumn<QString>("Line");
    QTest::newRow("no input") << "" << "5" << "20" << "Choose a G-code fragment to see its profile here.";
    QTest::newRow("missing input") << "none.nc" << "5" << "20" << "The input file does not exist.";
    QTest::newRow("refused step") << "vase.nc" << "0" << "20"
                                  << "Please enter a value for the angle subtended by a segment around an arc";
    QTest::newRow("refused step, missing input") << "none.nc" << "0" << "20" << "The input file does not exist.";
    // The profile plunges to Z 10.
    QTest::newRow("clearance plane on the profile")
        << "vase.nc" << "5" << "10"
        << "The clearance plane (Z 10.0000) is not above the highest point of the profile (Z 10.0000): the A axis "
           "would turn inside the part";
  }

  void PlainLineInsteadOfASummary() {
    QFETCH(QString, Input);
    QFETCH(QString, Step);
    QFETCH(QString, Clearance);
    QFETCH(QString, Line);
    // An empty name has to stay empty: passed through InScratch it would name the scratch folder
    // instead of no input.
    Form->Edit1->setText(Input.isEmpty() ? QString() : InScratch(Input));
    Form->Edit4->setText(Step);
    Form->Edit5->setText(Clearance);
    Preview().Follow();
    QCOMPARE(Preview().SummaryLabel->text(), Line);
    // Trouble found while following the fields is told in the label only, never in a message box.
    QVERIFY(Dialogs->Messages.empty());
    // The drawing stays with a file that was read, refused fields or not.
    QCOMPARE(Preview().Drawing->Shape().Points.empty(), Input != "vase.nc");
  }

  void FindingsOnRequest() {
    // The third line has coordinates but no G word and the fourth an M code that is not known, so
    // at least two findings are certain.
    WriteWhole(InScratch("cam.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\nX30 Y5\nM99\n");
    Form->Edit1->setText(InScratch("cam.nc"));
    Preview().Follow();
    const TFindings &Findings = Preview().Source.Input.Findings;
    QVERIFY(Findings.size() >= 2);
    QCOMPARE(Preview().FindingsLabel->text(), QString::fromStdString(FindingsTally(Findings)));
    QVERIFY(Preview().FindingsButton->isEnabled());
    QTest::mouseClick(Preview().FindingsButton, Qt::LeftButton);
    auto *Dialog = Form->findChild<QDialog *>("FindingsDialog");
    QVERIFY(Dialog && Dialog->isVisible());
    const QString Listed = Dialog->findChild<QPlainTextEdit *>("FindingsList")->toPlainText();
    QCOMPARE(Listed, QString::fromStdString(FindingsText(Findings)));
    // Each finding starts with its line number and the line itself, here the third line of cam.nc.
    QVERIFY(Listed.startsWith("3: X30 Y5: "));

    // With the header's feed, one finding fewer, in the open list too.
    Form->Header->setText("F300");
    Preview().Follow();
    QCOMPARE(Preview().Source.Input.Findings.size(), Findings.size());
    QCOMPARE(Dialog->findChild<QPlainTextEdit *>("FindingsList")->toPlainText(),
             QString::fromStdString(FindingsText(Preview().Source.Input.Findings)));
  }

  void NoFindingsNoButton() {
    Form->Edit1->setText(InScratch("vase.nc"));
    // Needed for a clean tally: with an empty header the first plunge has no feed, which is a
    // finding even for this profile.
    Form->Header->setText("F300");
    Preview().Follow();
    QCOMPARE(Preview().FindingsLabel->text(), QStringLiteral("No findings"));
    QVERIFY(!Preview().FindingsButton->isEnabled());
  }

  void ProblemReportCarriesTheFindings() {
    WriteWhole(InScratch("cam.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\nX30 Y5\nM99\n");
    Form->Edit1->setText(InScratch("cam.nc"));
    Form->Edit2->setText(InScratch("cam Profile.nc"));
    // The click runs the conversion and returns only once the report has been shown, since the
    // stub answers in place of a box that would wait. The message can be checked straight away.
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Warning"));
    // The problem report, then what the controller refuses of the output: no feed in the header.
    QCOMPARE(Dialogs->Messages[0].Text,
             QStringLiteral("The following Error was encountered:\n"
                            "\tUnknown M Code Encountered.\n"
                            "The controller refuses lines of the output:\n"
                            "\tG1 Z10.0000: the output's first feed move comes before any F word: every controller "
                            "refuses a feed move without a feed, so put one in the header line (for example F300)\n"));
    // The same job as the form's, spelled out by hand and read apart from the panel. The output
    // path is left empty, as the findings compared do not depend on it.
    TRunFields Fields{QFile::encodeName(InScratch("cam.nc")).toStdString(), "", "360", "5", "20", "", "M2"};
    QCOMPARE(Dialogs->Messages[0].Details, QString::fromStdString(FindingsText(PreviewInput(Fields).Findings)));
    QVERIFY(Dialogs->Messages[0].Details.startsWith("3: X30 Y5: "));
  }

  void RealProblemReportShowsTheFindingsAsDetails_data() {
    QTest::addColumn<QString>("Details");
    QTest::newRow("findings") << "3: X30 Y5: no G0, G1, G2 or G3 on this line\n";
    QTest::newRow("none") << "";
  }

  void RealProblemReportShowsTheFindingsAsDetails() {
    QFETCH(QString, Details);
    Dialogs.reset(); // Qt's own message box this time
    const QString Report = "The following Error was encountered:\n\tUnknown M Code Encountered.\n";
    // The starting text cannot be mistaken for a result: in the row without findings an empty
    // string is expected, and a box that was never seen would otherwise pass.
    QString Caption, Text, Detailed = "not asked";
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    // Set before the call because ShowProblemReport blocks while its box is open. The timer fires
    // in the box's own event loop, copies what it shows and accepts it, which lets the call
    // return. The captured locals are still alive then, as the call is made from this function.
    QTimer::singleShot(0, [&] {
      auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!Box) return;
      Caption = Box->windowTitle();
      Text = Box->text();
      Detailed = Box->detailedText();
      Icon = Box->icon();
      Box->accept();
    });
    TFormWindowOperations Window(*Form);
    Window.ShowProblemReport(Report.toStdString(), Details.toStdString());
    QCOMPARE(Caption, QStringLiteral("Warning"));
    QCOMPARE(Text, Report);
    QCOMPARE(Detailed, Details);
    QCOMPARE(Icon, QMessageBox::Critical);
    // Puts the stub back, so that cleanup finds the same pair of objects as after any other test.
    Dialogs = std::make_unique<TStubDialogs>();
  }
};

QTEST_MAIN(PreviewPanelTest)
#include "PreviewPanelTest.moc"
