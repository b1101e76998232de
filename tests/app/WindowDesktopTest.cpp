// The window on the desktop: mnemonics that never type, the output name proposed for a typed
// or dropped input, the last fragments, the output shown in its folder, help inside the program,
// a long problem report, the hint to read CAM output as such, and the clearance plane drawn.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "FormTestSupport.h"
#include "app/FileDialog.h"
#include "app/FormWindowOperations.h"
#include "app/HelpWindow.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include "app/ProfilePreview.h"
#include "app/ReportDialog.h"
#include "app/SettingsFile.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// A slope and a flat, reaching Z 10 at its highest.
const QByteArray Profile = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n";

// CAM output read the exact way: an axis word line, an R arc, words run together.
const QByteArray CamOutput = "G0 X0 Y10\nG1 X10 Y5 F250\nX20\nG2 X26 Y5 R5\nG1X30Y5\n";

// Sends the events straight to the widget, without the mouse or the window system. The drop
// follows only when the widget accepted the drag, as on a real desktop, so a refused drag leaves
// the target untouched. Both events are handled before sendEvent returns, so Data may live on the
// stack.
void Drop(QWidget &Target, const QList<QUrl> &Urls) {
  QMimeData Data;
  Data.setUrls(Urls);
  QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Target, &Enter);
  if (!Enter.isAccepted()) return;
  QDropEvent DropEvent(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Target, &DropEvent);
}

} // namespace

class WindowDesktopTest : public QObject {
  Q_OBJECT

  QTemporaryDir Scratch;
  std::unique_ptr<TStubDialogs> Dialogs;
  // Declared after Dialogs, so it would also be destroyed first if cleanup did not run.
  std::unique_ptr<TProfileForm> Form;

  QString InScratch(const QString &Name) const { return Scratch.filePath(Name); }

  // Reset Form before calling this a second time in a test: the new window is built before the
  // assignment destroys the old one, and would miss the settings the old one writes on closing.
  // The wait matters to tests that check visibility or send keys through the window.
  void NewForm() {
    Form = std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), InScratch("Data.ini")});
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

private slots:
  void init() {
    QVERIFY(Scratch.isValid());
    Dialogs = std::make_unique<TStubDialogs>();
    NewForm();
    WriteWhole(InScratch("vase.nc"), Profile);
  }

  void cleanup() {
    // Closing the window writes Data.ini and may report an error, so it has to come before the
    // stub goes and before the files are deleted. In another order a message could open a real
    // dialog, or the file could survive into the next test.
    Form.reset();
    Dialogs.reset();
    for (const QString &Name : QDir(Scratch.path()).entryList(QDir::Files)) QFile::remove(InScratch(Name));
  }

  void MnemonicsNeverType_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<QString>("DialogTitle"); // the file dialog asked for, if any
    QTest::addColumn<QString>("Message");     // the message shown, if any
    // Both file names are empty here, so this message shows that the button was really clicked.
    QTest::newRow("Alt+P profiles") << int(Qt::Key_P) << "" << "Need two file names\n\nConversion Aborted.";
    QTest::newRow("Alt+B browses the input") << int(Qt::Key_B) << "G Code Fragment to Profile" << "";
    QTest::newRow("Alt+W browses the output") << int(Qt::Key_W) << "G Code Output Filename" << "";
    // No button has this letter, so neither a dialog nor a message may come, and the letter must
    // not reach the field either.
    QTest::newRow("Alt+Q: no mnemonic, no letter") << int(Qt::Key_Q) << "" << "";
  }

  void MnemonicsNeverType() {
    QFETCH(int, Key);
    QFETCH(QString, DialogTitle);
    QFETCH(QString, Message);
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    // The focus sits in a text field, where a letter let through would change the 360 checked at
    // the end.
    Form->Edit3->setFocus();
    // Through the window, as the keyboard's keys arrive: shortcuts are looked up first.
    QTest::keyClick(Form->windowHandle(), Qt::Key(Key), Qt::AltModifier);
    // A mnemonic clicks its button the way a mouse does, a moment later.
    QTRY_COMPARE(Dialogs->Setups.empty() ? QString() : Dialogs->Setups[0].Title, DialogTitle);
    // The check is repeated until it holds or time runs out. The list may still be empty on the
    // first tries, so its first entry is read only once there is one.
    QTRY_COMPARE(Dialogs->Messages.empty() ? QString() : Dialogs->Messages[0].Text, Message);
    QCOMPARE(Form->Edit3->text(), QStringLiteral("360"));
  }

  void OutputNameIsProposed_data() {
    QTest::addColumn<QString>("Output");  // in the output field before
    QTest::addColumn<QStringList>("Typed"); // the input field's texts, one edit each
    QTest::addColumn<QString>("Expected");
    // The first edit proposes a name made from /srv/a. The second has to replace it, so a proposal
    // must not be mistaken for a name the user typed. The ending .ngc gives way to " Profile.nc".
    QTest::newRow("typed into an empty field") << "" << QStringList{"/srv/a", "/srv/ab.ngc"} << "/srv/ab Profile.nc";
    QTest::newRow("a name of the user's stays") << "/srv/mine.nc" << QStringList{"/srv/ab.ngc"} << "/srv/mine.nc";
    // A proposal goes away together with the input it was made from.
    QTest::newRow("input cleared again") << "" << QStringList{"/srv/ab.ngc", ""} << "";
    // The URL becomes a local path, with %20 turned into a blank, before the output name is
    // derived from it.
    QTest::newRow("a file URL pasted") << "" << QStringList{"file:///srv/my%20part.tap"} << "/srv/my part Profile.nc";
  }

  void OutputNameIsProposed() {
    QFETCH(QString, Output);
    QFETCH(QStringList, Typed);
    QFETCH(QString, Expected);
    // setText does not emit textEdited, so this fills the field without counting as typing.
    Form->Edit2->setText(Output);
    for (const QString &Text : Typed) {
      // With everything selected, the next insert or Delete replaces the old text instead of
      // adding to it.
      Form->Edit1->selectAll();
      if (Text.isEmpty()) QTest::keyClick(Form->Edit1, Qt::Key_Delete);
      else Form->Edit1->insert(Text); // as typed or pasted: textEdited fires
    }
    QCOMPARE(Form->Edit2->text(), Expected);
  }

  // However a fragment comes (typed, browsed, dropped, from the last files), the output name
  // the window proposed follows the next one, and the status line of the last run clears.
  void OutputNameFollowsEachInput_data() {
    QTest::addColumn<QString>("First");  // how the converted fragment came
    QTest::addColumn<QString>("Own");    // a name the user typed for the output then, if any
    QTest::addColumn<QString>("Second"); // how the next fragment comes
    QTest::addColumn<QString>("Expected");
    QTest::newRow("browsed, then typed") << "browse" << "" << "typed" << "bowl Profile.nc";
    QTest::newRow("from the last files, then typed") << "recent" << "" << "typed" << "bowl Profile.nc";
    QTest::newRow("dropped, then typed") << "drop" << "" << "typed" << "bowl Profile.nc";
    QTest::newRow("typed, then typed") << "typed" << "" << "typed" << "bowl Profile.nc";
    QTest::newRow("browsed, then dropped") << "browse" << "" << "drop" << "bowl Profile.nc";
    QTest::newRow("typed, then browsed") << "typed" << "" << "browse" << "bowl Profile.nc";
    QTest::newRow("own name, then typed: it stays") << "browse" << "mine.nc" << "typed" << "mine.nc";
    QTest::newRow("own name, then dropped: it stays") << "browse" << "mine.nc" << "drop" << "mine.nc";
    QTest::newRow("own name, then browsed: Browse names it") << "browse" << "mine.nc" << "browse" << "bowl Profile.nc";
  }

  void OutputNameFollowsEachInput() {
    QFETCH(QString, First);
    QFETCH(QString, Own);
    QFETCH(QString, Second);
    QFETCH(QString, Expected);
    WriteWhole(InScratch("bowl.nc"), Profile);
    const auto Choose = [this](const QString &How, const QString &Path) {
      if (How == "browse") {
        Dialogs->Answers = {Path};
        QTest::mouseClick(Form->OriginalGCodeButton, Qt::LeftButton);
      } else if (How == "recent") {
        Form->PickInput(Path, true);
      } else if (How == "drop") {
        Drop(*Form, {QUrl::fromLocalFile(Path)});
      } else {
        Form->Edit1->selectAll();
        Form->Edit1->insert(Path); // as typed or pasted: textEdited fires
      }
      QCOMPARE(Form->Edit1->text(), Path);
    };
    Choose(First, InScratch("vase.nc"));
    if (!Own.isEmpty()) {
      Form->Edit2->selectAll();
      Form->Edit2->insert(InScratch(Own));
    }
    Form->Edit5->setText("20");
    Form->Header->setText("F300");
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QCOMPARE(Form->Label3->text(), QStringLiteral("Finished"));

    Choose(Second, InScratch("bowl.nc"));
    QCOMPARE(Form->Edit2->text(), InScratch(Expected));
    QCOMPARE(Form->Label3->text(), QString());
    if (!Own.isEmpty() && Expected == Own) return; // the user's file exists: the run would rightly refuse
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QCOMPARE(Form->Label3->text(), QStringLiteral("Finished"));
    QVERIFY(Dialogs->Messages.empty());
  }

  void DroppedFileIsPicked_data() {
    QTest::addColumn<QString>("Output");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("empty output") << "" << InScratch("vase Profile.nc");
    QTest::newRow("output given") << "/srv/mine.nc" << "/srv/mine.nc";
  }

  void DroppedFileIsPicked() {
    QFETCH(QString, Output);
    QFETCH(QString, Expected);
    Form->Edit2->setText(Output);
    Drop(*Form->Edit1, {QUrl::fromLocalFile(InScratch("vase.nc"))});
    QCOMPARE(Form->Edit1->text(), InScratch("vase.nc"));
    QCOMPARE(Form->Edit2->text(), Expected);
    // A drop does as much as a choice in the dialog: it also sets the folder the dialog opens in
    // and enters the file in the recent list.
    QCOMPARE(Form->OpenDialog1->Setup.InitialDir, Scratch.path());
    QCOMPARE(Form->RecentFiles(), QStringList{InScratch("vase.nc")});
    // Two files, or something not a file, are no pick.
    Drop(*Form, {QUrl::fromLocalFile("/a.nc"), QUrl::fromLocalFile("/b.nc")});
    Drop(*Form, {QUrl("https://example.org/part.nc")});
    QCOMPARE(Form->Edit1->text(), InScratch("vase.nc"));
  }

  void LastFiveFragmentsAreKept() {
    QStringList Chosen;
    for (int Number = 1; Number <= 6; ++Number) Chosen << InScratch(QStringLiteral("part%1.nc").arg(Number));
    for (const QString &Path : Chosen) WriteWhole(Path, Profile);
    for (const QString &Path : Chosen) Dialogs->Answers.push_back(Path);
    // After six choices the list holds parts 6, 5, 4, 3, 2, and part 1 has dropped out. Choosing
    // part 3 again moves it up without a second entry: 3, 6, 5, 4, 2.
    Dialogs->Answers.push_back(Chosen[2]); // chosen again: moves to the top, once
    for (int Click = 0; Click < 7; ++Click) QTest::mouseClick(Form->OriginalGCodeButton, Qt::LeftButton);
    const QStringList Expected{Chosen[2], Chosen[5], Chosen[4], Chosen[3], Chosen[1]};
    QCOMPARE(Form->RecentFiles(), Expected);

    // They outlast the window, after the keys that were there before.
    Form.reset();
    const QByteArray Ini = ReadWhole(InScratch("Data.ini"));
    // The section is added at the end, so the older keys keep their places in the file.
    QVERIFY2(Ini.indexOf("Dialect=") < Ini.indexOf("[Recent]"), Ini);
    NewForm();
    QCOMPARE(Form->RecentFiles(), Expected);

    // One click on an entry picks it as Browse does.
    const QList<QAction *> Entries = Form->RecentMenu->actions();
    QCOMPARE(Entries.size(), 5);
    // The fourth entry is part 4, and choosing it must fill both the input and the proposed
    // output.
    Entries[3]->trigger();
    QCOMPARE(Form->Edit1->text(), Chosen[3]);
    QCOMPARE(Form->Edit2->text(), InScratch("part4 Profile.nc"));
  }

  void FinishedOutputIsShownInItsFolder_data() {
    QTest::addColumn<QString>("Output");
    QTest::addColumn<bool>("Offered");
    QTest::addColumn<bool>("Viewer"); // a program on the desktop takes the folder
    QTest::newRow("written") << "vase Profile.nc" << true << true;
    QTest::newRow("written, nothing opens folders: said so") << "vase Profile.nc" << true << false;
    QTest::newRow("refused: the output exists") << "vase.nc.bak" << false << true;
  }

  void FinishedOutputIsShownInItsFolder() {
    QFETCH(QString, Output);
    QFETCH(bool, Offered);
    QFETCH(bool, Viewer);
    Dialogs->ViewerHere = Viewer;
    WriteWhole(InScratch("vase.nc.bak"), "keep");
    Form->Edit1->setText(InScratch("vase.nc"));
    Form->Edit2->setText(InScratch(Output));
    Form->Edit5->setText("20");
    Form->Header->setText("F300");
    QVERIFY(!Form->ShowOutputButton->isVisible());
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QCOMPARE(Form->ShowOutputButton->isVisible(), Offered);
    if (!Offered) return;
    QTest::mouseClick(Form->ShowOutputButton, Qt::LeftButton);
    QCOMPARE(Dialogs->Opened, std::vector<QUrl>{QUrl::fromLocalFile(Scratch.path())});
    QCOMPARE(Dialogs->Messages.size(), std::size_t(Viewer ? 0 : 1));
    if (Viewer) return;
    QCOMPARE(Dialogs->Messages[0].Text,
             "No program could open the folder of the file written:\n" + QDir::toNativeSeparators(Scratch.path()));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Tornaline Development Program"));
    QCOMPARE(Dialogs->Messages[0].Owner, Form.get());
  }

  void HelpOpensInsideWithoutAViewer_data() {
    QTest::addColumn<bool>("Pdf");
    QTest::addColumn<bool>("Viewer");
    QTest::addColumn<bool>("F1");
    QTest::addColumn<bool>("Inside");
    QTest::newRow("PDF and a viewer") << true << true << false << false;
    // The PDF is tried first and counts as opened once, and only when no viewer takes it does the
    // help window appear.
    QTest::newRow("PDF, no viewer") << true << false << false << true;
    // Without the PDF nothing is handed to the desktop, even though a viewer would be there.
    QTest::newRow("no PDF") << false << true << false << true;
    QTest::newRow("F1, no viewer") << true << false << true << true;
  }

  void HelpOpensInsideWithoutAViewer() {
    QFETCH(bool, Pdf);
    QFETCH(bool, Viewer);
    QFETCH(bool, F1);
    QFETCH(bool, Inside);
    if (Pdf) WriteWhole(InScratch("Tornaline Help.pdf"), "%PDF-1.4\n");
    // Sets what the stub answers when a document is to be opened.
    Dialogs->ViewerHere = Viewer;
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    if (F1) QTest::keyClick(Form->windowHandle(), Qt::Key_F1);
    else QTest::mouseClick(Form->HelpButton, Qt::LeftButton);
    // Counts the attempts, including the one that found no viewer.
    QCOMPARE(Dialogs->Opened.size(), std::size_t(Pdf ? 1 : 0));
    THelpWindow *Help = Form->HelpWindow();
    // The pointer is tested first because there may be no help window when the PDF was opened.
    QCOMPARE(Help && Help->isVisible(), Inside);
    if (!Inside) return;
    // The help text with its picture and its headings to jump to.
    QVERIFY(Help->Browser->toPlainText().startsWith("Tornaline Help"));
    // The picture's name is resolved against the address of the help page, the way the page's own
    // relative links are.
    const QVariant Picture = Help->Browser->document()->resource(QTextDocument::ImageResource,
                                                                 QUrl(HelpResource).resolved(QUrl("screenshot-window.png")));
    QVERIFY(Picture.isValid() && !Picture.value<QImage>().isNull());
    QVERIFY(Help->Contents->count() > 5);
    QCOMPARE(Help->Contents->item(0)->text(), QStringLiteral("The window"));
  }

  // A null pixmap at any of these sizes would mean that the icon could not be built from the
  // program's own resources.
  void IconShowsWithoutAnImagePlugin() {
    // Bitmaps from the resources: nothing to load from plugins or the desktop's theme.
    for (const int Size : {16, 32, 64, 256}) QVERIFY(!ProgramIcon().pixmap(Size, Size).isNull());
  }

  void LongProblemReportScrolls() {
    Dialogs.reset(); // Qt's own dialogs this time
    QString Report = "The following Errors were encountered:\n";
    for (int Line = 0; Line < 51000; ++Line) Report += "\tThe input file contains A Axis Instructions.\n";
    QString Title, Shown, Details;
    QSize Size;
    int Rows = 0;
    // ShowProblemReport does not return until the dialog closes, so the checks are queued
    // beforehand and run inside the dialog's own event loop. They only copy values out: a failing
    // QCOMPARE in here would leave the lambda before accept() and the dialog would stay open.
    QTimer::singleShot(0, [&] {
      auto *Dialog = qobject_cast<TReportDialog *>(QApplication::activeModalWidget());
      if (!Dialog) return;
      Title = Dialog->windowTitle();
      Shown = static_cast<TTextLines *>(Dialog->ReportText->model())->Text();
      Rows = Dialog->ReportText->model()->rowCount();
      Dialog->ToggleDetails();
      if (Dialog->ReportDetails && Dialog->ReportDetails->isVisible())
        Details = static_cast<TTextLines *>(Dialog->ReportDetails->model())->Text();
      // Measured with the details unfolded, so the limit to the screen's size is tested with both
      // lists showing.
      Size = Dialog->size();
      Dialog->accept();
    });
    TFormWindowOperations Window(*Form);
    Window.ShowProblemReport(Report.toStdString(), "7: X1 A5: rotary axis words\n");
    QCOMPARE(Title, QStringLiteral("Warning"));
    QCOMPARE(Shown, Report); // whole, a row a line
    // One heading and 51000 problem lines; the line break at the very end adds no empty row.
    QCOMPARE(Rows, 51001);
    QCOMPARE(Details, QStringLiteral("7: X1 A5: rotary axis words\n"));
    const QSize Screen = Form->screen()->availableGeometry().size();
    QVERIFY(Size.width() <= Screen.width() && Size.height() <= Screen.height());
    // The window is still open, and closing it in cleanup must find the stub in place again.
    Dialogs = std::make_unique<TStubDialogs>();
  }

  void TextLinesKeepTheText_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Shown");
    // The tab is shown as four blanks, and the final line break does not make a third row.
    QTest::newRow("last line broken") << "a\n\tb\n" << QStringList{"a", "    b"};
    // An empty line in the middle is a row of its own.
    QTest::newRow("last line open") << "a\n\nc" << QStringList{"a", "", "c"};
    QTest::newRow("empty") << "" << QStringList{};
  }

  void TextLinesKeepTheText() {
    QFETCH(QString, Text);
    QFETCH(QStringList, Shown);
    TTextLines Lines(Text, nullptr);
    QStringList Seen;
    QModelIndexList All;
    for (int Row = 0; Row < Lines.rowCount(); ++Row) {
      Seen << Lines.data(Lines.index(Row), Qt::DisplayRole).toString();
      All << Lines.index(Row);
    }
    QCOMPARE(Seen, Shown);
    // Copied whole, every line ends in its break.
    QCOMPARE(Lines.LinesText(All), Text.isEmpty() || Text.endsWith(u'\n') ? Text : Text + u'\n');
  }

  void CamOutputHintReadsAgain() {
    WriteWhole(InScratch("cam.nc"), CamOutput);
    Form->Edit1->setText(InScratch("cam.nc"));
    Form->Edit5->setText("20");
    Form->Header->setText("F300");
    Form->Preview->Follow();
    TPreviewPanel &Preview = *Form->Preview;
    QVERIFY(Preview.Banner->isVisible());
    // Read exactly, the R arc has its start for its centre: the controller would refuse it.
    QCOMPARE(Preview.BannerLabel->text(),
             QStringLiteral("This looks like CAM output, which the exact reading does not follow: it met 1 axis word "
                            "no G0 to G3 takes, 1 arc given by R and 1 word run together.\n"
                            "The controller would refuse lines of the output: 1 arc whose two radii differ by more "
                            "than the controller takes (on line 4): the controller refuses it."));
    QVERIFY(Preview.BannerButton->isVisible());
    QTest::mouseClick(Preview.BannerButton, Qt::LeftButton);
    QVERIFY(Form->CheckBox1->isChecked());
    QCOMPARE(Preview.Source.ReadAs, rdCam);
    QVERIFY(!Preview.Banner->isVisible());
  }

  void RefusedArcsShowInTheBannerWithTheReadingThatFits() {
    // Absolute centres, read as CAM output: the controller would refuse the arc.
    WriteWhole(InScratch("absolute.nc"), "G0 X0 Y5\nG1 X10 Y2 F250\nG2 X20 Y2 I15 J2\n");
    Form->Edit1->setText(InScratch("absolute.nc"));
    Form->Edit5->setText("20");
    Form->Header->setText("F300");
    Form->CheckBox1->setChecked(true);
    Form->Preview->Follow();
    TPreviewPanel &Preview = *Form->Preview;
    QVERIFY(Preview.Banner->isVisible());
    QCOMPARE(Preview.BannerLabel->text(),
             QStringLiteral("The controller would refuse lines of the output: 1 arc whose two radii differ by more "
                            "than the controller takes (on line 3): the controller refuses it; absolute centres read "
                            "as relative: untick \"Read as CAM output\"."));
    // The button reads as CAM output: no help here.
    QVERIFY(!Preview.BannerButton->isVisible());
    Form->CheckBox1->setChecked(false);
    Form->Preview->Follow();
    QVERIFY(!Preview.Banner->isVisible());
  }

  void CamReadingHint_data() {
    QTest::addColumn<QByteArray>("Fragment");
    QTest::addColumn<bool>("Cam");
    QTest::addColumn<QString>("Hint");
    QTest::newRow("plain exact fragment") << Profile << false << "";
    QTest::newRow("one kind") << QByteArray("G0 X0 Y10\nG1 X10 Y5 F250\nX20\nX30\n") << false
                              << "This looks like CAM output, which the exact reading does not follow: it met 2 axis "
                                 "words no G0 to G3 takes.";
    QTest::newRow("read as CAM output already") << CamOutput << true << "";
    QByteArray Many = "G0 X0 Y10\nG1 X10 Y5 F250\n";
    for (int Line = 0; Line < 1234; ++Line) Many += "X" + QByteArray::number(11 + Line % 20) + "\n";
    QTest::newRow("thousands, grouped") << Many << false
                                        << "This looks like CAM output, which the exact reading does not follow: it "
                                           "met 1,234 axis words no G0 to G3 takes.";
    // Two words on the first line, one on the second: the count of the findings' tally.
    QTest::newRow("words counted as the tally counts them")
        << QByteArray("G0 X0 Y10\nG1 X10 Y5 F250\nX20 Z1\nX30\n") << false
        << "This looks like CAM output, which the exact reading does not follow: it met 3 axis words no G0 to G3 "
           "takes.";
  }

  void CamReadingHint() {
    QFETCH(QByteArray, Fragment);
    QFETCH(bool, Cam);
    QFETCH(QString, Hint);
    WriteWhole(InScratch("f.nc"), Fragment);
    TRunFields Fields{QFile::encodeName(InScratch("f.nc")).toStdString(), "", "360", "5", "20", "", "M2"};
    Fields.Reading = Cam ? rdCam : rdExact;
    const TFindings Findings = PreviewInput(Fields).Findings;
    QCOMPARE(tornaline::CamReadingHint(Findings, Fields.Reading), Hint);
    // One count for the banner and the findings' tally.
    const QRegularExpressionMatch Counted = QRegularExpression(QStringLiteral("met (\\d+) axis word")).match(Hint);
    if (Counted.hasMatch())
      QVERIFY(QString::fromStdString(FindingsTally(Findings)).contains("axis words passed over (" + Counted.captured(1) +
                                                                     ")"));
  }

  void ClearancePlaneIsDrawn_data() {
    QTest::addColumn<QString>("Clearance");
    QTest::addColumn<bool>("Reached");
    QTest::newRow("above the profile") << "20" << false;
    // The profile's top is at Z 10, so a plane at 8 is reached by the passes.
    QTest::newRow("under the profile's top") << "8" << true;
  }

  void ClearancePlaneIsDrawn() {
    QFETCH(QString, Clearance);
    QFETCH(bool, Reached);
    Form->Edit1->setText(InScratch("vase.nc"));
    Form->Edit5->setText(Clearance);
    Form->Preview->Follow();
    TProfilePreview &Drawing = *Form->Preview->Drawing;
    QCOMPARE(Drawing.Clearance(), std::optional<double>(Clearance.toDouble()));
    QCOMPARE(Drawing.ClearanceReached(), Reached);
    // The line lies across the drawing at the plane's height, red when the passes reach it.
    const QImage Picture = Drawing.grab().toImage();
    // Uses the drawing's own mapping from height to screen, so the row stays right when the scale
    // or the window's size changes.
    const int Y = int(std::floor(ScreenY(Drawing.Mapping(), Clearance.toDouble())));
    QVERIFY(Y > 0 && Y < Picture.height());
    const QColor Expected = Reached ? PreviewClashColour : PreviewClearanceColour;
    int Matching = 0;
    for (int X = 2; X < Picture.width() / 2; ++X) {
      const QColor Seen = Picture.pixelColor(X, Y);
      // Each colour channel may differ by up to 39, so pixels blended with the background still
      // count.
      Matching += std::abs(Seen.red() - Expected.red()) < 40 && std::abs(Seen.green() - Expected.green()) < 40 &&
                  std::abs(Seen.blue() - Expected.blue()) < 40;
    }
    // Half the width is scanned and a quarter of that must match, which leaves room for gaps and
    // for things drawn over the line. In a picture 400 pixels wide, 198 columns are looked at and
    // more than 50 must have the colour.
    QVERIFY2(Matching > Picture.width() / 8, qPrintable(QString::number(Matching)));
  }

  void HelpPdfShowsTheWindowPictureWithinThePage() {
    // Each page's stream: "s 0 0 -s 0 842 cm" from device units to points, then for the
    // picture "a 0 0 d x y cm" and "W 0 0 -H 0 H cm /ImN Do".
    const QByteArray Pdf = ReadWhole(QStringLiteral(TORNALINE_PROGRAM_FOLDER "/Tornaline Help.pdf"));
    const QRegularExpression Page(QStringLiteral("^([0-9.]+) 0 0 -[0-9.]+ 0 842 cm"), QRegularExpression::MultilineOption);
    const QRegularExpression Picture(QStringLiteral("([0-9.]+) 0 0 [0-9.]+ [0-9.]+ [0-9.]+ cm\\n([0-9]+) 0 0 -[0-9]+ 0 [0-9]+ cm /Im"));
    int Pictures = 0;
    for (qsizetype At = Pdf.indexOf("stream\n"); At >= 0; At = Pdf.indexOf("stream\n", At + 1)) {
      const qsizetype End = Pdf.indexOf("endstream", At);
      // The dictionary is the text from the last "<<" before the stream up to the stream itself.
      // It tells whether the data is packed and whether it is a page's drawing at all.
      const QByteArray Dictionary = Pdf.mid(Pdf.lastIndexOf("<<", At), At - Pdf.lastIndexOf("<<", At));
      if (!Dictionary.contains("/FlateDecode") || Dictionary.contains("/Subtype") || Dictionary.contains("/Length1"))
        continue; // pictures and fonts
      QByteArray Packed = Pdf.mid(At + 7, End - At - 7).trimmed();
      Packed.prepend(QByteArray::fromHex("01000000")); // qUncompress wants a size; 16 MB is room enough
      const QString Stream = QString::fromLatin1(qUncompress(Packed));
      const auto Base = Page.match(Stream);
      // A stream without the page's opening matrix is passed over, as its picture widths could not
      // be turned into points.
      for (auto Found = Picture.globalMatch(Stream); Base.hasMatch() && Found.hasNext();) {
        const auto Match = Found.next();
        // The three scales are multiplied from the page inwards. With s 0.24, a 1.5 and W 1200 the
        // picture is 0.24 * 1.5 * 1200 = 432 pt wide, which is within the limits.
        const double Points = Base.captured(1).toDouble() * Match.captured(1).toDouble() * Match.captured(2).toDouble();
        // Within the text's width of 170 mm (482 pt) on A4, and not a thumbnail.
        QVERIFY2(Points > 200 && Points < 483, qPrintable(QString::number(Points)));
        ++Pictures;
      }
    }
    // Without this the test would pass when no picture was found and no width had been checked.
    QVERIFY(Pictures >= 1);
  }

  void NoScaleBarWithoutAProfile() {
    // Moves, but none in Y: nothing to cut, nothing to measure.
    WriteWhole(InScratch("flat.nc"), "G0 X0 Y10\nG0 X40 Y10\n");
    Form->Edit1->setText(InScratch("flat.nc"));
    Form->Preview->Follow();
    TProfilePreview &Drawing = *Form->Preview->Drawing;
    // There is something to draw, so the missing bar is not just the result of an empty preview.
    QVERIFY(!Drawing.Shape().Points.empty());
    QVERIFY(!Drawing.Shape().HasStart);
    // The bar stands at the bottom left in the text's colour.
    const QImage Picture = Drawing.grab().toImage();
    const QColor Text = Drawing.palette().text().color();
    // Covers the strip where the bar would stand: twelve rows just above the bottom edge and the
    // left third of the width. The outermost pixels are left out, and a single pixel in the text's
    // colour fails the test.
    for (int Y = Picture.height() - 14; Y < Picture.height() - 2; ++Y)
      for (int X = 4; X < Picture.width() / 3; ++X)
        QVERIFY2(Picture.pixelColor(X, Y) != Text, qPrintable(QStringLiteral("%1, %2").arg(X).arg(Y)));
  }
};

// Windows, focus and drawing need a full QApplication, which this macro creates before it runs the
// tests.
QTEST_MAIN(WindowDesktopTest)
#include "WindowDesktopTest.moc"
