// The window at the sizes a user can give it: every caption whole, with the stock's note, the
// preview's summary, findings and banner shown or not, from the smallest size the layout allows
// to the first size, which takes a good part of a large screen.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "FormTestSupport.h"
#include "OpenForm.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include "app/ProfilePreview.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// CAM output read the exact way, so the banner and the findings have their say, with a long
// summary under the drawing.
const QByteArray CamOutput = "G0 X0 Y10\nG1 X10 Y5 F250\nX20\nG2 X26 Y5 R5\nG1X30Y5\nG1 X40.125 Y7.0625\n";

// The captions the window shows cut short: a label, button, check box or list narrower or lower
// than its text ("Label4 96x20 < 96x34").
QStringList CutCaptions(const QWidget &Window) {
  QStringList Cut;
  for (const QWidget *Widget : Window.findChildren<QWidget *>()) {
    if (!Widget->isVisibleTo(&Window) || Widget->window() != &Window) continue;
    QSize Needed;
    if (const auto *Label = qobject_cast<const QLabel *>(Widget)) {
      if (Label->text().isEmpty() || !Label->pixmap().isNull()) continue;
      Needed = Label->wordWrap() ? QSize(Label->minimumSizeHint().width(), Label->heightForWidth(Label->width()))
                                 : Label->sizeHint();
    } else if (qobject_cast<const QAbstractButton *>(Widget) || qobject_cast<const QComboBox *>(Widget)) {
      Needed = Widget->sizeHint();
    } else {
      continue;
    }
    if (Widget->width() < Needed.width() || Widget->height() < Needed.height())
      Cut << QStringLiteral("%1 %2x%3 < %4x%5")
                 .arg(Widget->objectName())
                 .arg(Widget->width())
                 .arg(Widget->height())
                 .arg(Needed.width())
                 .arg(Needed.height());
  }
  return Cut;
}

// Lets the layout settle: a change of size reaches the widgets a level at a time, and a
// wrapped text that gains lines at its new width asks for a taller window.
void Settle(QWidget &Window) {
  for (int Round = 0, Still = 0; Round < 50 && Still < 3; ++Round) {
    const QSize Before = Window.size();
    QApplication::processEvents();
    Still = Window.size() == Before ? Still + 1 : 0;
  }
}

// Makes the window as small as it lets itself be in the directions asked for.
void Shrink(QWidget &Window, bool Narrow, bool Low) {
  for (int Round = 0; Round < 5; ++Round) {
    const QSize Before = Window.size();
    Window.resize(Narrow ? 1 : Window.width(), Low ? 1 : Window.height());
    Settle(Window);
    if (Window.size() == Before) return;
  }
}

} // namespace

class WindowLayoutTest : public QObject, protected TOpenForm {
  Q_OBJECT

private slots:
  void init() { OpenForm(); }
  void cleanup() { CloseForm(); }

  void NoCaptionIsCut_data() {
    QTest::addColumn<bool>("Note");     // the stock's note on the step angle shown
    QTest::addColumn<bool>("Fragment"); // a fragment read: summary, findings and banner shown
    QTest::addColumn<bool>("Narrow");
    QTest::addColumn<bool>("Low");
    for (const bool Note : {false, true})
      for (const bool Fragment : {false, true}) {
        const QString Shown = QString(Note ? "note" : "no note") + (Fragment ? ", fragment" : ", no fragment");
        QTest::newRow(qPrintable(Shown + ", first size")) << Note << Fragment << false << false;
        QTest::newRow(qPrintable(Shown + ", smallest")) << Note << Fragment << true << true;
        QTest::newRow(qPrintable(Shown + ", narrowest")) << Note << Fragment << true << false;
        QTest::newRow(qPrintable(Shown + ", lowest")) << Note << Fragment << false << true;
      }
  }

  void NoCaptionIsCut() {
    QFETCH(bool, Note);
    QFETCH(bool, Fragment);
    QFETCH(bool, Narrow);
    QFETCH(bool, Low);
    if (Note) {
      Form->Stock.Edit6->setText("40");
      Form->Stock.Edit8->setText("2");
      QVERIFY(Form->Stock.StepoverLabel->text().startsWith("The angular step is not used: "));
    }
    if (Fragment) {
      WriteWhole(InScratch("cam.nc"), CamOutput);
      Form->Edit1->setText(InScratch("cam.nc"));
      Form->Edit5->setText("20");
      Form->Preview->Follow();
      QVERIFY(Form->Preview->Banner->isVisible());
    }
    QApplication::processEvents();
    Shrink(*Form, Narrow, Low);
    QVERIFY(Form->width() >= Form->minimumWidth() && Form->height() >= Form->minimumHeight());
    const QStringList Cut = CutCaptions(*Form);
    QVERIFY2(Cut.isEmpty(), qPrintable(Cut.join(QStringLiteral("; "))));
  }

  // The note appearing in a window already at its smallest makes it taller, not the captions cut.
  void NoteShownInTheSmallestWindow() {
    Shrink(*Form, true, true);
    const int Low = Form->height();
    Form->Stock.Edit6->setText("40");
    Form->Stock.Edit8->setText("2");
    Settle(*Form);
    QVERIFY(Form->height() > Low);
    const QStringList Cut = CutCaptions(*Form);
    qDebug() << "DBG" << Form->size() << Form->minimumSize() << Form->Preview->Banner->size() << Form->Preview->Banner->minimumSizeHint() << Form->Preview->BannerLabel->minimumSizeHint() << Form->Preview->BannerLabel->size() << Form->Preview->size() << Form->Preview->minimumSizeHint() << Form->Preview->Drawing->size()<< Form->Preview->Drawing->minimumSizeHint();
    for (int I=0;I<5;++I) QApplication::processEvents();
    qDebug() << "DBG2" << Form->size() << Form->minimumSize() << Form->Preview->Banner->size() << Form->Preview->Banner->minimumSizeHint() << Form->Preview->BannerLabel->minimumSizeHint() << Form->Preview->BannerLabel->size() << Form->Preview->size() << Form->Preview->minimumSizeHint() << Form->Preview->Drawing->size()<< Form->Preview->Drawing->minimumSizeHint();
    QVERIFY2(Cut.isEmpty(), qPrintable(Cut.join(QStringLiteral("; "))));
  }

  void FirstSize_data() {
    QTest::addColumn<QSize>("Hint");      // what the layout asks for
    QTest::addColumn<QSize>("Available"); // the screen less its panels
    QTest::addColumn<QSize>("Expected");
    QTest::newRow("full HD") << QSize(959, 612) << QSize(1920, 1080) << QSize(1440, 864);
    QTest::newRow("full HD under a panel") << QSize(959, 612) << QSize(1920, 1040) << QSize(1440, 832);
    QTest::newRow("a small laptop") << QSize(959, 612) << QSize(1366, 728) << QSize(1024, 612);
    QTest::newRow("smaller than the fields") << QSize(959, 612) << QSize(800, 600) << QSize(959, 612);
  }

  void FirstSize() {
    QFETCH(QSize, Hint);
    QFETCH(QSize, Available);
    QFETCH(QSize, Expected);
    QCOMPARE(FirstWindowSize(Hint, Available), Expected);
  }

  void OpensAtItsFirstSizeInTheMiddle() {
    const QRect Available = Form->screen()->availableGeometry();
    const QSize Expected = FirstWindowSize(Form->sizeHint(), Available.size());
    QCOMPARE(Form->size(), Expected.expandedTo(Form->minimumSize()));
    if (Expected.width() <= Available.width() && Expected.height() <= Available.height())
      QCOMPARE(Form->geometry().center(), Available.center());
  }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
