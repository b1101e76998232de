// The window driven as a user drives it: its components, a run from the fields to the file,
// refusals and failures, the Browse buttons, Help and Close.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

#include "FormTestSupport.h"
#include "OpenForm.h"
#include "app/FileDialog.h"
#include "app/HelpWindow.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

const QStringList InputNames = {"ProfileButton", "OriginalGCodeButton", "NewGCodeButton", "HelpButton",
                                "CloseButton",   "Edit1",               "Edit2",          "Edit3",
                                "Edit4",         "Edit5",               "Header",         "Footer"};
// A run reads the choices as well, so it locks them with the twelve.
const QStringList LockedNames =
    InputNames + QStringList{"CheckBox1", "ComboBox1", "ComboBox2", "CheckBox2", "CheckBox3"};

// What the status line showed each time it was painted, and whether the inputs were enabled
// then ("on", "off", or "mixed" when the twelve inputs and the two choices disagree).
class TStatusPaints : public QObject {
public:
  explicit TStatusPaints(TProfileForm &Form) : Form(Form) { Form.Label3->installEventFilter(this); }
  ~TStatusPaints() override { Form.Label3->removeEventFilter(this); }

  QStringList Seen; // "text|on" ..., each change once

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::Paint) {
      const QString Entry = Form.Label3->text() + u'|' + InputState();
      if (Seen.isEmpty() || Seen.back() != Entry) Seen << Entry;
    }
    return false;
  }

private:
  QString InputState() const {
    int Enabled = 0;
    for (const QString &Name : LockedNames) Enabled += Form.findChild<QWidget *>(Name)->isEnabled();
    return Enabled == LockedNames.size() ? QStringLiteral("on") : Enabled == 0 ? QStringLiteral("off")
                                                                                : QStringLiteral("mixed");
  }
  TProfileForm &Form;
};

// The enabled state of a widget each time it is painted, each change once.
class TEnabledPaints : public QObject {
public:
  explicit TEnabledPaints(QWidget &Widget) : Widget(Widget) { Widget.installEventFilter(this); }
  ~TEnabledPaints() override { Widget.removeEventFilter(this); }

  QStringList Seen; // "on", "off", ...

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::Paint) {
      const QString Entry = Widget.isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
      if (Seen.isEmpty() || Seen.back() != Entry) Seen << Entry;
    }
    return false;
  }

private:
  QWidget &Widget;
};

// Below the clearance plane the window starts with (Z 10).
QByteArray Fragment(int MotionLines) {
  QByteArray Text = "G0 X0 Y8\nG1 X1 Y5 F250\n";
  for (int Line = 2; Line < MotionLines; ++Line) Text += "G1 X" + QByteArray::number(Line) + " Y5\n";
  return Text;
}

bool AllInputsEnabled(const TProfileForm &Form) {
  for (const QString &Name : LockedNames)
    if (!Form.findChild<QWidget *>(Name)->isEnabled()) return false;
  return true;
}

} // namespace

class ProfileFormTest : public QObject, protected TOpenForm {
  Q_OBJECT

  // Clicks a Browse button with the paths and the dialogs' folders as an earlier choice left
  // them, the dialog answering Chosen (empty: cancelled).
  void ClickBrowse(QPushButton *Button, const QString &Chosen) {
    Form->Edit1->setText("/old/in.nc");
    Form->Edit2->setText("/old/out.nc");
    Form->OpenDialog1->Setup.InitialDir = "/old/open";
    Form->SaveDialog1->Setup.InitialDir = "/old/save";
    Dialogs->Answers = {Chosen.isEmpty() ? std::nullopt : std::optional(Chosen)};
    QTest::mouseClick(Button, Qt::LeftButton);
  }

private slots:
  void init() { OpenForm(); }
  void cleanup() { CloseForm(); }

  void Components_data() {
    QTest::addColumn<QString>("ClassName");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Hint");
    // The number fields show what the settings file gave them (its defaults here).
    QTest::newRow("Edit1") << "QLineEdit" << "" << "";
    QTest::newRow("OriginalGCodeButton") << "QPushButton" << "Browse" << "";
    QTest::newRow("NewGCodeButton") << "QPushButton" << "Browse" << "";
    QTest::newRow("Edit2") << "QLineEdit" << "" << "";
    QTest::newRow("Edit3") << "QLineEdit" << "360" << "Total angle to be profiled (degrees)";
    QTest::newRow("Edit4") << "QLineEdit" << "5"
                           << "Maximum angle subtended by a segment around the arc centre (degrees)";
    QTest::newRow("ProfileButton") << "QPushButton" << "Profile" << "";
    QTest::newRow("HelpButton") << "QPushButton" << "Help" << "";
    QTest::newRow("CloseButton") << "QPushButton" << "Close" << "";
    QTest::newRow("Edit5") << "QLineEdit" << "10.0" << "";
    QTest::newRow("Header") << "QLineEdit" << "" << "";
    QTest::newRow("Footer") << "QLineEdit" << "M2" << "";
    QTest::newRow("Label1") << "QLabel" << "Original G Code File" << "";
    QTest::newRow("Label2") << "QLabel" << "New G Code File" << "";
    QTest::newRow("Label3") << "QLabel" << "" << "";
    QTest::newRow("Label4") << "QLabel" << "Total angle (degrees)" << "";
    QTest::newRow("Label5") << "QLabel" << "Angular Step (Degrees)" << "";
    QTest::newRow("Label6") << "QLabel" << "Profile information" << "";
    QTest::newRow("Label7") << "QLabel" << "General Information" << "";
    QTest::newRow("Label8") << "QLabel" << "G Code Header" << "";
    QTest::newRow("Label9") << "QLabel" << "Z value of Clearance Plane (mm)" << "";
    QTest::newRow("Label10") << "QLabel" << "G Code Footer" << "";
    QTest::newRow("Label11") << "QLabel" << "Controller" << "";
    QTest::newRow("Bevel1") << "QFrame" << "" << "";
    QTest::newRow("OpenDialog1") << "tornaline::TFileDialog" << "G Code Fragment to Profile" << "";
    QTest::newRow("SaveDialog1") << "tornaline::TFileDialog" << "G Code Output Filename" << "";
  }

  void Components() {
    QFETCH(QString, ClassName);
    QFETCH(QString, Text);
    QFETCH(QString, Hint);
    const QObject *Component = Form->findChild<QObject *>(QTest::currentDataTag());
    QVERIFY(Component);
    QCOMPARE(QString(Component->metaObject()->className()), ClassName);
    if (const auto *Edit = qobject_cast<const QLineEdit *>(Component)) QCOMPARE(Edit->text(), Text);
    // The caption as shown: "&" marks the mnemonic's letter.
    if (const auto *Button = qobject_cast<const QPushButton *>(Component))
      QCOMPARE(QString(Button->text()).remove(u'&'), Text);
    if (const auto *Label = qobject_cast<const QLabel *>(Component)) QCOMPARE(Label->text(), Text);
    if (const auto *Dialog = qobject_cast<const TFileDialog *>(Component)) QCOMPARE(Dialog->Setup.Title, Text);
    if (const auto *Widget = qobject_cast<const QWidget *>(Component)) QCOMPARE(Widget->toolTip(), Hint);
  }

  void ChoicesAsBuilt() {
    QCOMPARE(Form->CheckBox1->text(),
             QStringLiteral("Read as CAM output (modal moves, R arcs, relative I J, ; comments)"));
    QVERIFY(!Form->CheckBox1->isChecked());
    QVERIFY(!Form->CheckBox1->toolTip().isEmpty());
    QCOMPARE(Form->ComboBox1->count(), 3);
    QCOMPARE(Form->ComboBox1->itemText(0), QStringLiteral("LinuxCNC / Mach"));
    QCOMPARE(Form->ComboBox1->itemText(1), QStringLiteral("grbl family (grblHAL, FluidNC)"));
    QCOMPARE(Form->ComboBox1->itemText(2), QStringLiteral("grbl 1.1, rotary on the Y port"));
    QCOMPARE(Form->ComboBox1->currentIndex(), 0);
    QVERIFY(!Form->ComboBox1->toolTip().isEmpty());
    QCOMPARE(Form->Label11->buddy(), Form->ComboBox1);
    QCOMPARE(Form->ComboBox2->count(), 2);
    QCOMPARE(Form->ComboBox2->itemText(0), QStringLiteral("A"));
    QCOMPARE(Form->ComboBox2->itemText(1), QStringLiteral("B"));
    QCOMPARE(Form->ComboBox2->currentIndex(), 0);
    QCOMPARE(Form->CheckBox2->text(), QStringLiteral("Reversed"));
    QCOMPARE(Form->CheckBox3->text(), QStringLiteral("Unwind at the end"));
    QVERIFY(!Form->CheckBox2->isChecked() && !Form->CheckBox3->isChecked());
    for (const QWidget *Choice : {static_cast<QWidget *>(Form->ComboBox2), static_cast<QWidget *>(Form->CheckBox2),
                                  static_cast<QWidget *>(Form->CheckBox3)})
      QVERIFY(!Choice->toolTip().isEmpty());
  }

  // Stock grbl turns the rotary with Y: the letter is no choice there, and comes back with the
  // other controllers.
  void LetterIsNoChoiceForGrblOnY() {
    Form->ComboBox1->setCurrentIndex(2);
    QVERIFY(!Form->ComboBox2->isEnabled());
    Form->ComboBox1->setCurrentIndex(1);
    QVERIFY(Form->ComboBox2->isEnabled());
  }

  void WindowLooksAsBuilt() {
    QCOMPARE(Form->objectName(), QStringLiteral("ProfileForm"));
    QCOMPARE(Form->windowTitle(), QStringLiteral("Tornaline Development Program"));
    QVERIFY(Form->Label6->font().underline());
    QVERIFY(Form->Label7->font().underline());
    QVERIFY(Form->Label4->wordWrap() && (Form->Label4->alignment() & Qt::AlignRight));
    QVERIFY(Form->Label5->wordWrap() && (Form->Label5->alignment() & Qt::AlignRight));
    QCOMPARE(Form->Bevel1->frameShape(), QFrame::HLine);
    QCOMPARE(Form->OpenDialog1->Setup.Kind, fdkOpen);
    QCOMPARE(Form->SaveDialog1->Setup.Kind, fdkSave);
    const QStringList Filters = {"G Code Files (*.nc, *.tap, *.ncc) (*.nc *.tap *.ncc)", "Text Files (*.txt) (*.txt)",
                                 "All Files (*.*) (*)"};
    for (const TFileDialog *Dialog : {Form->OpenDialog1, Form->SaveDialog1})
      QCOMPARE(Dialog->Setup.DefaultSuffix, QStringLiteral("nc"));
    // The open dialog starts with the names the fragments of CAM programs and controllers carry.
    QCOMPARE(Form->OpenDialog1->Setup.Filters,
             QStringList{"G-code fragments (*.nc, *.ngc, *.gcode, *.tap, *.txt) (*.nc *.ngc *.gcode *.tap *.txt)"} +
                 Filters);
    QCOMPARE(Form->SaveDialog1->Setup.Filters, Filters);
    QCOMPARE(Form->SaveDialog1->Setup.InitialDir, QString());
  }

  void TabOrder() {
    QStringList Order;
    QWidget *Widget = Form->Edit1;
    do {
      if (Widget->focusPolicy() & Qt::TabFocus) Order << Widget->objectName();
      Widget = Widget->nextInFocusChain();
    } while (Widget != Form->Edit1);
    // The choices, the preview's buttons, the stock's three fields, the later buttons and the
    // tool's four controls, the finishing's two and the scallop height, then the part's choice of look and its
    // export come after the twelve, which keep their order; the preview's tabs (the tab widget, its bar and the
    // bar's scroll buttons) come last.
    QCOMPARE(Order, QStringList({"Edit1", "OriginalGCodeButton", "NewGCodeButton", "Edit2", "Edit3", "Edit4",
                                 "ProfileButton", "HelpButton", "CloseButton", "Edit5", "Header", "Footer",
                                 "CheckBox1", "ComboBox1", "ComboBox2", "CheckBox2", "CheckBox3",
                                 "FindingsButton", "Edit6", "Edit7", "Edit8", "RecentButton", "BannerButton",
                                 "ShowOutputButton", "ToolShapeCombo", "ToolDiameterEdit", "ToolAngleEdit",
                                 "OutlineCheck", "FinishCombo", "Edit9", "ScallopEdit", "AsDrawnButton", "AsCutButton",
                                 "ExportStlButton", "PreviewTabs", "qt_tabwidget_tabbar", "ScrollLeftButton",
                                 "ScrollRightButton"}));
  }

  void RunShowsEachStageWithTheInputsLocked_data() {
    QTest::addColumn<int>("MotionLines");
    QTest::addColumn<QStringList>("Painted");
    QTest::newRow("three lines") << 3
                                 << QStringList{"Opening File|off", "Running through the file|off",
                                                "Line 0 of 3|off", "Saving File|off", "Clearing Memory|off",
                                                "Finished|off"};
    // Every thousandth line shows on the status line alone.
    QTest::newRow("2500 lines") << 2500
                                << QStringList{"Opening File|off", "Running through the file|off",
                                               "Line 0 of 2500|off", "Line 1000 of 2500|off",
                                               "Line 2000 of 2500|off", "Saving File|off",
                                               "Clearing Memory|off", "Finished|off"};
  }

  void RunShowsEachStageWithTheInputsLocked() {
    QFETCH(int, MotionLines);
    QFETCH(QStringList, Painted);
    WriteWhole(InScratch("vase.nc"), Fragment(MotionLines));
    Form->Edit1->setText(InScratch("vase.nc"));
    Form->Edit2->setText(InScratch("vase Profile.nc"));
    Form->Edit3->setText("10");
    Form->Header->setText("F300"); // a feed in force at the first plunge: nothing to report
    QApplication::processEvents();

    TStatusPaints Paints(*Form);
    TEnabledPaints Field(*Form->Edit3);
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);

    // Painted while the click was handled: the run repaints by itself, not through the event loop;
    // the inputs show locked before the first stage and unlocked once the run is over.
    QCOMPARE(Paints.Seen, Painted);
    QCOMPARE(Field.Seen, QStringList({"off", "on"}));
    QVERIFY(Dialogs->Messages.empty());
    QVERIFY(AllInputsEnabled(*Form));
    const QByteArray Output = ReadWhole(InScratch("vase Profile.nc"));
    QVERIFY(Output.startsWith("(Tornaline Created by the Brackenwold Tornaline Program.)\r\n"));
    QVERIFY(Output.contains("(  Arc Angle = 10\xB0   Step Angle = 5\xB0 )\r\n"));
    QVERIFY(Output.endsWith("(Footer)\r\nM2\r\n"));
  }

  void RunTakesTheChoices_data() {
    QTest::addColumn<bool>("Cam");
    QTest::addColumn<int>("Controller");
    QTest::addColumn<QByteArray>("SetUp"); // the set-up line of the output
    QTest::addColumn<QByteArray>("Arc");   // the arc of the forward pass; empty: the reading finds none
    // A CAM-written fragment: words run together, a ";" comment, I J relative to the arc's start.
    QTest::newRow("exact, LinuxCNC") << false << 0 << QByteArray("G18 G21 G40 G49 G64 G90 G90.1\r\n") << QByteArray();
    QTest::newRow("exact, grbl") << false << 1 << QByteArray("G18 G21 G40 G49 G90 G91.1\r\n") << QByteArray();
    QTest::newRow("CAM, LinuxCNC") << true << 0 << QByteArray("G18 G21 G40 G49 G64 G90 G90.1\r\n")
                                   << QByteArray("\nG3 X20.0000 Z10.0000 I10.0000 K10.0000\r\n");
    QTest::newRow("CAM, grbl") << true << 1 << QByteArray("G18 G21 G40 G49 G90 G91.1\r\n")
                               << QByteArray("\nG3 X20.0000 Z10.0000 I0.0000 K10.0000\r\n");
  }

  void RunTakesTheChoices() {
    QFETCH(bool, Cam);
    QFETCH(int, Controller);
    QFETCH(QByteArray, SetUp);
    QFETCH(QByteArray, Arc);
    WriteWhole(InScratch("cam.nc"), "G0X0Y0\nG1X10Y0F200\nG2X20Y10I0J10 ; quarter circle\n");
    Form->Edit1->setText(InScratch("cam.nc"));
    Form->Edit2->setText(InScratch("cam Profile.nc"));
    Form->Edit3->setText("10");
    Form->Edit5->setText("30"); // the arc rises to Z 20
    Form->CheckBox1->setChecked(Cam);
    Form->ComboBox1->setCurrentIndex(Controller);
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);

    const QByteArray Output = ReadWhole(InScratch("cam Profile.nc"));
    QVERIFY2(Output.contains("\n" + SetUp), Output);
    if (Arc.isEmpty()) QVERIFY2(!Output.contains("\nG3 "), Output);
    else QVERIFY2(Output.contains(Arc), Output);
    QVERIFY(AllInputsEnabled(*Form));
  }

  // The rotary's choices reach the output: its letter, its sense of turning, the unwinding.
  void RunTakesTheRotaryChoices_data() {
    QTest::addColumn<int>("Controller");
    QTest::addColumn<int>("Letter");
    QTest::addColumn<bool>("Reversed");
    QTest::addColumn<bool>("Unwind");
    QTest::addColumn<QByteArray>("SecondPass"); // the rotary move of the pass at 5 degrees
    QTest::addColumn<QByteArray>("Ending");     // what stands between the last rise and the footer
    QTest::newRow("A, as it always was") << 0 << 0 << false << false << QByteArray("G0 A5.0000\r\n")
                                         << QByteArray("G0 Z30.0000\r\n(Footer)");
    QTest::newRow("B reversed, unwound") << 0 << 1 << true << true << QByteArray("G0 B-5.0000\r\n")
                                         << QByteArray("G0 Z30.0000\r\n(Unwind the rotary axis to angle 0)\r\n"
                                                       "G0 B0.0000\r\n(Footer)");
    QTest::newRow("grbl 1.1 on Y, letter B ignored") << 2 << 1 << false << true << QByteArray("G0 Y5.0000\r\n")
                                                     << QByteArray("G0 Z30.0000\r\n(Unwind the rotary axis to "
                                                                   "angle 0)\r\nG0 Y0.0000\r\n(Footer)");
  }

  void RunTakesTheRotaryChoices() {
    QFETCH(int, Controller);
    QFETCH(int, Letter);
    QFETCH(bool, Reversed);
    QFETCH(bool, Unwind);
    QFETCH(QByteArray, SecondPass);
    QFETCH(QByteArray, Ending);
    WriteWhole(InScratch("in.nc"), Fragment(3));
    Form->Edit1->setText(InScratch("in.nc"));
    Form->Edit2->setText(InScratch("out.nc"));
    Form->Edit3->setText("10");
    Form->Edit5->setText("30");
    Form->Header->setText("F100");
    Form->ComboBox1->setCurrentIndex(Controller);
    Form->ComboBox2->setCurrentIndex(Letter);
    Form->CheckBox2->setChecked(Reversed);
    Form->CheckBox3->setChecked(Unwind);
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);

    const QByteArray Output = ReadWhole(InScratch("out.nc"));
    QVERIFY2(Output.contains("(Reverse Pass at angle 5.0000 )\r\n" + SecondPass), Output);
    QVERIFY2(Output.contains(Ending), Output);
    // Unlocked after the run, the letter still no choice for grbl 1.1 on Y.
    for (const QString &Name : LockedNames)
      QCOMPARE(Form->findChild<QWidget *>(Name)->isEnabled(), Name != "ComboBox2" || Controller != 2);
  }

  // The preview's summary names the axis the passes turn, the one the file then written turns.
  void SummaryNamesTheRotaryLetterWritten_data() {
    QTest::addColumn<int>("Controller");
    QTest::addColumn<int>("Letter");
    QTest::addColumn<QString>("Turned"); // as the summary and the second pass name it
    QTest::newRow("LinuxCNC, A") << 0 << 0 << "A";
    QTest::newRow("LinuxCNC, B") << 0 << 1 << "B";
    QTest::newRow("grbl family, B") << 1 << 1 << "B";
    QTest::newRow("grbl 1.1 on Y") << 2 << 1 << "Y";
  }

  void SummaryNamesTheRotaryLetterWritten() {
    QFETCH(int, Controller);
    QFETCH(int, Letter);
    QFETCH(QString, Turned);
    WriteWhole(InScratch("in.nc"), Fragment(3));
    Form->Edit1->setText(InScratch("in.nc"));
    Form->Edit2->setText(InScratch("out.nc"));
    Form->Edit3->setText("10");
    Form->Header->setText("F100");
    Form->ComboBox1->setCurrentIndex(Controller);
    Form->ComboBox2->setCurrentIndex(Letter);
    Form->Preview->Follow();
    QVERIFY2(Form->Preview->SummaryLabel->text().startsWith("2 passes, " + Turned + " 0 to 5, "),
             qPrintable(Form->Preview->SummaryLabel->text()));
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QVERIFY(ReadWhole(InScratch("out.nc")).contains("(Reverse Pass at angle 5.0000 )\r\nG0 " + Turned.toLatin1() +
                                                    "5.0000\r\n"));
  }

  // The scallop height's note says the step it gives once the part is read, and the summary's
  // cut: line the ridge that step leaves.
  void ScallopNoteFollowsThePartRead() {
    WriteWhole(InScratch("in.nc"), "G0 X0 Y15\nG1 X10 Y20 F300\nG1 X40 Y20\n");
    Form->Edit1->setText(InScratch("in.nc"));
    Form->Edit5->setText("30");
    Form->Header->setText("F300");
    Form->Stock.Edit6->setText("48");
    Form->Tool.ShapeCombo->setCurrentIndex(2);
    Form->Tool.DiameterEdit->setText("6");
    Form->Tool.ScallopEdit->setText("0.05");
    Form->Preview->Follow();
    QVERIFY2(Form->Tool.ScallopNote->text().startsWith(
                 "The angular step is not used: scallop 0.0500 mm for the 6 mm ball end mill on the part's "
                 "largest radius, 20.0000 mm: a step angle of "),
             qPrintable(Form->Tool.ScallopNote->text()));
    QVERIFY2(Form->Preview->SummaryLabel->text().contains("\ncut: scallops up to 0.05"),
             qPrintable(Form->Preview->SummaryLabel->text()));
    Form->Tool.ShapeCombo->setCurrentIndex(0);
    Form->Preview->Follow();
    QCOMPARE(Form->Tool.ScallopNote->text(),
             QStringLiteral("The scallop height needs a tool, a value above 0 and a fragment with a profile."));
    QVERIFY2(Form->Preview->SummaryLabel->text().startsWith("A scallop height needs a tool: "),
             qPrintable(Form->Preview->SummaryLabel->text()));
  }

  void PreviewFollowsTheChoices() {
    WriteWhole(InScratch("cam.nc"), "G0X0Y0\nG1X10Y0F200\nG2X20Y10I0J10\n");
    Form->Edit1->setText(InScratch("cam.nc"));
    Form->Preview->Follow();
    const QString Exact = Form->Preview->SummaryLabel->text();

    Form->CheckBox1->setChecked(true);
    QVERIFY(Form->Preview->SettleTimer->isActive());
    Form->Preview->Follow();
    const QString Cam = Form->Preview->SummaryLabel->text();
    QVERIFY2(Cam != Exact, qPrintable(Cam));

    // The grbl lines differ by a few bytes only: the summary's figure in words rounds them away.
    const auto LinuxCncBytes = Form->Preview->Source.Input.Summary.OutputBytes;
    Form->ComboBox1->setCurrentIndex(1);
    QVERIFY(Form->Preview->SettleTimer->isActive());
    Form->Preview->Follow();
    QVERIFY(Form->Preview->Source.Input.Summary.OutputBytes != LinuxCncBytes);
  }

  void RunFromTheKeyboardKeepsTheFocus() {
    WriteWhole(InScratch("in.nc"), Fragment(3));
    Form->Edit1->setText(InScratch("in.nc"));
    Form->Edit2->setText(InScratch("out.nc"));
    Form->Header->setText("F300");
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    Form->ProfileButton->setFocus();
    QTest::keyClick(Form->ProfileButton, Qt::Key_Space);
    QCOMPARE(Form->Label3->text(), QStringLiteral("Finished"));
    QCOMPARE(QApplication::focusWidget(), Form->ProfileButton);
  }

  void ProblemReportIsShownOnce() {
    WriteWhole(InScratch("flat.nc"), "(no motion at all)\nG21\n");
    Form->Edit1->setText(InScratch("flat.nc"));
    Form->Edit2->setText(InScratch("flat Profile.nc"));
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);

    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Warning"));
    QCOMPARE(Dialogs->Messages[0].Text,
             QStringLiteral("The following Error was encountered:\n"
                            "\tThe input file contains no movement codes (G0, G1, G2 or G3).\n"));
    QCOMPARE(Dialogs->Messages[0].Owner, Form.get());
    QCOMPARE(Form->Label3->text(), QStringLiteral("Unknown Codes encountered, please check file"));
    QVERIFY(QFile::exists(InScratch("flat Profile.nc")));
    QVERIFY(AllInputsEnabled(*Form));
  }

  void RefusalShowsItsMessage_data() {
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QString>("Output");
    QTest::addColumn<QString>("Step");
    QTest::addColumn<QString>("Header");
    QTest::addColumn<QString>("Message");
    QTest::newRow("no output name") << "in.nc" << "" << "5" << "" << "Need two file names\n\nConversion Aborted.";
    QTest::newRow("same names") << "in.nc" << "IN.NC" << "5" << ""
                                << "Both file names the same\n\nConversion Aborted.";
    QTest::newRow("step 0") << "in.nc" << "out.nc" << "0" << ""
                            << "Please enter a value for\nthe angle subtended by a segment around an arc\n\n"
                               "Conversion Aborted.";
    QTest::newRow("input missing") << "none.nc" << "out.nc" << "5" << ""
                                   << "The input file does not exist.\n\nPlease check";
    QTest::newRow("output exists") << "in.nc" << "in.nc.bak" << "5" << ""
                                   << "An existing converted file will get overwritten.\n\n"
                                      "Please delete file or change converted file name";
    // The engine's refusals, shared with the command line: a FIFO would hang the window's read.
    QTest::newRow("input is a FIFO") << "fifo.nc" << "out.nc" << "5" << ""
                                     << "The input file is not a plain file\n\nPlease check";
    QTest::newRow("header of two lines") << "in.nc" << "out.nc" << "5" << "G0 A90\nM3"
                                         << "The G code header and the footer must each be one line\n\n"
                                            "Conversion Aborted.";
    QTest::newRow("a comma in the step") << "in.nc" << "out.nc" << "2,5" << ""
                                         << "The angular step must be a number such as 2.5,\nnot \"2,5\"\n\n"
                                            "Conversion Aborted.";
  }

  void RefusalShowsItsMessage() {
    QFETCH(QString, Input);
    QFETCH(QString, Output);
    QFETCH(QString, Step);
    QFETCH(QString, Header);
    QFETCH(QString, Message);
    WriteWhole(InScratch("in.nc"), Fragment(3));
    WriteWhole(InScratch("in.nc.bak"), "keep");
    QFile::remove(InScratch("fifo.nc")); // a FIFO is no file to the cleanup's listing
    QCOMPARE(::mkfifo(QFile::encodeName(InScratch("fifo.nc")).constData(), 0600), 0);
    Form->Edit1->setText(InScratch(Input));
    Form->Edit2->setText(Output.isEmpty() ? QString() : InScratch(Output));
    Form->Edit4->setText(Step);
    Form->Header->setText(Header);
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);

    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Warning"));
    QCOMPARE(Dialogs->Messages[0].Text, Message);
    QCOMPARE(Form->Label3->text(), QStringLiteral("Conversion Aborted"));
    QVERIFY(AllInputsEnabled(*Form));
    QCOMPARE(ReadWhole(InScratch("in.nc.bak")), QByteArray("keep"));
    QVERIFY(!QFile::exists(InScratch("out.nc")));
  }

  // The window names its own way to turn the other way: the Reversed box.
  void ATotalOfZeroOrLessNamesTheReversedBox() {
    WriteWhole(InScratch("in.nc"), Fragment(3));
    Form->Edit1->setText(InScratch("in.nc"));
    Form->Edit2->setText(InScratch("out.nc"));
    Form->Edit3->setText(QStringLiteral("-360"));
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Text, QStringLiteral("The angle to be profiled must be above 0\n(tick Reversed to turn "
                                                       "the other way)\n\nConversion Aborted."));
    QVERIFY(!QFile::exists(InScratch("out.nc")));
  }

  void FailedRunGoesToTheStandardErrorReport() {
    WriteWhole(InScratch("in.nc"), Fragment(3));
    const QString Unreachable = InScratch("no such folder/out.nc");
    Form->Edit1->setText(InScratch("in.nc"));
    Form->Edit2->setText(Unreachable);
    Form->Header->setText("F300");
    QString StatusWhileShown;
    const auto Record = UserDialogs().ShowStopMessage;
    UserDialogs().ShowStopMessage = [&](QWidget *Owner, const QString &Text, const QString &Caption,
                                        const QString &Details) {
      StatusWhileShown = Form->Label3->text();
      Record(Owner, Text, Caption, Details);
    };
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);

    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Tornaline Development Program"));
    QCOMPARE(Dialogs->Messages[0].Text, "Cannot create file " + Unreachable + "\nNo such file or directory.");
    // The run ended there: the status line says so, not the stage it failed in.
    QCOMPARE(StatusWhileShown, QStringLiteral("Conversion Aborted"));
    QCOMPARE(Form->Label3->text(), QStringLiteral("Conversion Aborted"));
    QVERIFY(!Form->ShowOutputButton->isVisible());
    QVERIFY(AllInputsEnabled(*Form));

    // The window carries on: the next run starts afresh.
    Form->Edit2->setText(InScratch("out.nc"));
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton);
    QCOMPARE(Form->Label3->text(), QStringLiteral("Finished"));
    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
  }

  void RealMessageBoxHasStopIconAndOneButton() {
    Dialogs.reset(); // Qt's own message box this time
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QTimer::singleShot(0, [&] {
      auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!Box) return;
      Caption = Box->windowTitle();
      Text = Box->text();
      Icon = Box->icon();
      Buttons = Box->standardButtons();
      Box->accept();
    });
    QTest::mouseClick(Form->ProfileButton, Qt::LeftButton); // both names empty
    QCOMPARE(Caption, QStringLiteral("Warning"));
    QCOMPARE(Text, QStringLiteral("Need two file names\n\nConversion Aborted."));
    QCOMPARE(Icon, QMessageBox::Critical);
    QCOMPARE(Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    Dialogs = std::make_unique<TStubDialogs>();
  }

  void BrowseForTheInput_data() {
    QTest::addColumn<QString>("Chosen"); // empty: cancelled
    QTest::addColumn<QString>("Edit1");
    QTest::addColumn<QString>("Edit2");
    QTest::addColumn<QString>("OpenFolder");
    QTest::addColumn<QString>("SaveFolder");
    QTest::newRow("chosen") << "/srv/cnc/part.nc"
                            << "/srv/cnc/part.nc" << "/srv/cnc/part Profile.nc" << "/srv/cnc" << "/srv/cnc";
    QTest::newRow("other extension") << "/srv/jobs.old/ring.tap"
                                     << "/srv/jobs.old/ring.tap" << "/srv/jobs.old/ring Profile.nc"
                                     << "/srv/jobs.old" << "/srv/jobs.old";
    QTest::newRow("no extension") << "/srv/jobs.old/ring"
                                  << "/srv/jobs.old/ring" << "/srv/jobs.old/ring Profile.nc" << "/srv/jobs.old"
                                  << "/srv/jobs.old";
    QTest::newRow("in the root") << "/part.nc" << "/part.nc" << "/part Profile.nc" << "/" << "/";
    QTest::newRow("cancelled") << "" << "/old/in.nc" << "/old/out.nc" << "/old/open" << "/old/save";
  }

  void BrowseForTheInput() {
    QFETCH(QString, Chosen);
    QFETCH(QString, Edit1);
    QFETCH(QString, Edit2);
    QFETCH(QString, OpenFolder);
    QFETCH(QString, SaveFolder);
    ClickBrowse(Form->OriginalGCodeButton, Chosen);

    QCOMPARE(Dialogs->Setups.size(), std::size_t(1));
    QCOMPARE(Dialogs->Setups[0].Title, QStringLiteral("G Code Fragment to Profile"));
    QCOMPARE(Dialogs->Setups[0].Kind, fdkOpen);
    QCOMPARE(Dialogs->Setups[0].InitialDir, QStringLiteral("/old/open"));
    QCOMPARE(Form->Edit1->text(), Edit1);
    QCOMPARE(Form->Edit2->text(), Edit2);
    QCOMPARE(Form->OpenDialog1->Setup.InitialDir, OpenFolder);
    QCOMPARE(Form->SaveDialog1->Setup.InitialDir, SaveFolder);
  }

  void BrowseForTheOutput_data() {
    QTest::addColumn<QString>("Chosen"); // empty: cancelled
    QTest::addColumn<QString>("Edit2");
    QTest::addColumn<QString>("SaveFolder");
    // Only the save dialog's folder follows; the open dialog keeps its own.
    QTest::newRow("chosen elsewhere") << "/srv/out/ring.nc" << "/srv/out/ring.nc" << "/srv/out";
    QTest::newRow("cancelled") << "" << "/old/out.nc" << "/old/save";
  }

  void BrowseForTheOutput() {
    QFETCH(QString, Chosen);
    QFETCH(QString, Edit2);
    QFETCH(QString, SaveFolder);
    ClickBrowse(Form->NewGCodeButton, Chosen);

    QCOMPARE(Dialogs->Setups.size(), std::size_t(1));
    QCOMPARE(Dialogs->Setups[0].Title, QStringLiteral("G Code Output Filename"));
    QCOMPARE(Dialogs->Setups[0].Kind, fdkSave);
    QCOMPARE(Dialogs->Setups[0].InitialDir, QStringLiteral("/old/save"));
    QCOMPARE(Form->Edit1->text(), QStringLiteral("/old/in.nc"));
    QCOMPARE(Form->Edit2->text(), Edit2);
    QCOMPARE(Form->OpenDialog1->Setup.InitialDir, QStringLiteral("/old/open"));
    QCOMPARE(Form->SaveDialog1->Setup.InitialDir, SaveFolder);
  }

  void RealSaveDialogAddsTheDefaultExtension() {
    Dialogs.reset(); // Qt's own file dialog this time
    Form->SaveDialog1->Setup.InitialDir = Scratch.path();
    QStringList Filters;
    QTimer::singleShot(0, [&] {
      auto *Dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!Dialog) return;
      for (int I = 0; I < Dialog->findChild<QComboBox *>("fileTypeCombo")->count(); ++I)
        Filters << Dialog->findChild<QComboBox *>("fileTypeCombo")->itemText(I);
      auto *Name = Dialog->findChild<QLineEdit *>("fileNameEdit");
      QTest::keyClicks(Name, "out");
      QTest::keyClick(Name, Qt::Key_Return);
    });
    QTest::mouseClick(Form->NewGCodeButton, Qt::LeftButton);
    QCOMPARE(Filters, QStringList({"G Code Files (*.nc, *.tap, *.ncc)", "Text Files (*.txt)", "All Files (*.*)"}));
    QCOMPARE(Form->Edit2->text(), InScratch("out.nc"));
    QCOMPARE(Form->SaveDialog1->Setup.InitialDir, Scratch.path());
    Dialogs = std::make_unique<TStubDialogs>();
  }

  void HelpOpensTheDocumentBesideTheProgram_data() {
    QTest::addColumn<bool>("Present");
    QTest::newRow("present: handed to the desktop") << true;
    QTest::newRow("missing: the help inside the program") << false;
  }

  void HelpOpensTheDocumentBesideTheProgram() {
    QFETCH(bool, Present);
    const QString Help = InScratch("Tornaline Help.pdf");
    if (Present) WriteWhole(Help, "%PDF-1.4\n");
    QTest::mouseClick(Form->HelpButton, Qt::LeftButton);
    QCOMPARE(Dialogs->Opened, Present ? std::vector<QUrl>{QUrl::fromLocalFile(Help)} : std::vector<QUrl>{});
    QCOMPARE(Form->HelpWindow() && Form->HelpWindow()->isVisible(), !Present);
    QVERIFY(Dialogs->Messages.empty());
  }

  void HelpDocumentIsBuiltBesideTheProgram() {
    const QByteArray Pdf = ReadWhole(QStringLiteral(TORNALINE_PROGRAM_FOLDER "/Tornaline Help.pdf"));
    QVERIFY(Pdf.startsWith("%PDF-"));
    QVERIFY(Pdf.trimmed().endsWith("%%EOF"));
    QVERIFY(Pdf.contains("/Subtype /Image")); // the window's picture
  }

  void CloseButtonClosesTheWindow() {
    QTest::mouseClick(Form->CloseButton, Qt::LeftButton);
    QVERIFY(!Form->isVisible());
  }
};

QTEST_MAIN(ProfileFormTest)
#include "ProfileFormTest.moc"
