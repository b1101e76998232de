// The window's fields kept in Data.ini from one use to the next.
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "FormTestSupport.h"
#include "app/FileDialog.h"
#include "app/Profile.h"

using namespace tornaline;
using namespace tornaline::test;

// Checks that the window takes its fields from Data.ini when a form is built and writes them back
// when the form is destroyed. Most tests go round the same circle: put a file in the scratch
// folder or leave it absent, open a form, look at or change its widgets, reset the form, then
// compare the bytes on disk. The reset has to come before the file is read, because the tests rely
// on destruction to save. The scratch folder is shared, so Data.ini is removed before each test,
// and a stub answers the dialogs and records what they were given.
class ProfileSettingsTest : public QObject {
  Q_OBJECT

  QTemporaryDir Scratch;
  // Replaced for each test, so recorded messages and dialog setups never carry over from an
  // earlier one.
  std::unique_ptr<TStubDialogs> Dialogs;

  // Within one test the file outlives the form, which is what lets a second Open() stand for the
  // next start of the program.
  QString SettingsPath() const { return Scratch.filePath("Data.ini"); }
  std::unique_ptr<TProfileForm> Open() {
    return std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), SettingsPath()});
  }
  // The order here is the order of the expected lists: total angle, step angle, clearance, header,
  // footer, input folder. A value added here must be added to each of those lists too.
  static QStringList Fields(const TProfileForm &Form) {
    return {Form.Edit3->text(), Form.Edit4->text(), Form.Edit5->text(), Form.Header->text(), Form.Footer->text(),
            Form.OpenDialog1->Setup.InitialDir};
  }

private slots:
  // Qt Test runs this before each test function and again before each data row, so rows can't see
  // each other's files.
  void init() {
    Dialogs = std::make_unique<TStubDialogs>();
    QFile::remove(SettingsPath());
  }
  // A form left open by a failed check is destroyed as its test function returns, which is before
  // this runs, so its closing save still finds the stub alive.
  void cleanup() { Dialogs.reset(); }

  void FirstStartWithoutAFile() {
    auto Form = Open();
    // With no file the input folder falls back to the program's own folder, the first member of
    // TProgramPlaces.
    QCOMPARE(Fields(*Form), QStringList({"360", "5", "10.0", "", "M2", Scratch.path()}));
    Form.reset();
    // Defaults are written out even though nothing was edited. The stock and tool keys are absent
    // because their fields were never filled.
    QCOMPARE(ReadWhole(SettingsPath()), "[Tornaline]\nTotalAngle=360\nStepAngle=5\nZAxisClearance=10.0\nInitialDir=" +
                                            Scratch.path().toUtf8() +
                                            "\n[GCode]\nHeader=\nFooter=M2\nReading=exact\nDialect=linuxcnc\n"
                                            "RotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
    QVERIFY(Dialogs->Messages.empty());
  }

  // Read is in the order of Fields(); Written is the whole file after the form closes, so it also
  // pins where missing keys are inserted.
  void HandEditedFile_data() {
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QStringList>("Read");
    QTest::addColumn<QByteArray>("Written");
    // Known keys keep the file's spelling while their values are normalised: "totalangle = 180 "
    // becomes "totalangle=180". StepAngle is missing, so it reads as 5 and is added after the
    // section's last key, ahead of the blank line. The quotes protect the header's blanks on
    // reading but are not written back.
    QTest::newRow("other letter case, blanks, quotes, a missing key, a trailing /")
        << QByteArray("[tornaline]\ntotalangle = 180 \nZAXISCLEARANCE=\"25\"\ninitialdir=/srv/jobs/\n\n"
                      "[gcode]\nHEADER='  G90  '\n")
        << QStringList{"180", "5", "25", "  G90  ", "M2", "/srv/jobs"}
        << QByteArray("[tornaline]\ntotalangle=180\nZAXISCLEARANCE=25\ninitialdir=/srv/jobs\nStepAngle=5\n\n"
                      "[gcode]\nHEADER=  G90  \nFooter=M2\nReading=exact\nDialect=linuxcnc\n"
                      "RotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
    // Dropping the trailing slash as in the row above would turn "/" into an empty folder name.
    QTest::newRow("the root stays the root")
        << QByteArray("[Tornaline]\nInitialDir=/\n")
        << QStringList{"360", "5", "10.0", "", "M2", "/"}
        << QByteArray("[Tornaline]\nInitialDir=/\nTotalAngle=360\nStepAngle=5\nZAxisClearance=10.0\n"
                      "[GCode]\nHeader=\nFooter=M2\nReading=exact\nDialect=linuxcnc\n"
                      "RotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
    // The text "abc" is neither replaced by the default nor refused. An empty Footer is a value of
    // its own and stays empty; only a missing key gives M2.
    QTest::newRow("an invalid entry comes back as it was")
        << QByteArray("[Tornaline]\nStepAngle=abc\nInitialDir=/srv\n[GCode]\nFooter=\n")
        << QStringList{"360", "abc", "10.0", "", "", "/srv"}
        << QByteArray("[Tornaline]\nStepAngle=abc\nInitialDir=/srv\nTotalAngle=360\nZAxisClearance=10.0\n"
                      "[GCode]\nFooter=\nHeader=\nReading=exact\nDialect=linuxcnc\n"
                      "RotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
  }

  void HandEditedFile() {
    QFETCH(QByteArray, File);
    QFETCH(QStringList, Read);
    QFETCH(QByteArray, Written);
    WriteWhole(SettingsPath(), File);
    // The file must be in place before this, since the fields are compared straight after
    // construction.
    auto Form = Open();
    QCOMPARE(Fields(*Form), Read);
    Form.reset();
    QCOMPARE(ReadWhole(SettingsPath()), Written);
  }

  void ChoicesKeptBetweenUses_data() {
    QTest::addColumn<QByteArray>("GCodeLines"); // the [GCode] section as found
    QTest::addColumn<bool>("CamChecked");
    QTest::addColumn<int>("Controller");
    QTest::addColumn<QByteArray>("Written");   // the two keys as written back
    QTest::newRow("older file without them") << QByteArray("Footer=M2\n") << false << 0
                                             << QByteArray("Reading=exact\nDialect=linuxcnc\n");
    QTest::newRow("both chosen") << QByteArray("Reading=cam\nDialect=grbl\n") << true << 1
                                 << QByteArray("Reading=cam\nDialect=grbl\n");
    // Values are matched without regard to case and written in lower case, but the key keeps the
    // spelling it had: "DIALECT=Grbl" becomes "DIALECT=grbl".
    QTest::newRow("other letter case, blanks") << QByteArray("reading = CAM \nDIALECT=Grbl\n") << true << 1
                                               << QByteArray("reading=cam\nDIALECT=grbl\n");
    // An unknown word selects the first choice, and the save then replaces it, so "mach3" is gone
    // from the file after one use.
    QTest::newRow("unknown values") << QByteArray("Reading=cad\nDialect=mach3\n") << false << 0
                                    << QByteArray("Reading=exact\nDialect=linuxcnc\n");
    QTest::newRow("empty values") << QByteArray("Reading=\nDialect=\n") << false << 0
                                  << QByteArray("Reading=exact\nDialect=linuxcnc\n");
    // The test puts [GCode] in front of these lines, so the file has an empty [GCode] section
    // followed by [Tornaline]. The keys found there don't count, and the defaults are added under
    // [GCode].
    QTest::newRow("in the wrong section") << QByteArray("[Tornaline]\nReading=cam\nDialect=grbl\n") << false << 0
                                          << QByteArray("Reading=exact\nDialect=linuxcnc\n");
  }

  void ChoicesKeptBetweenUses() {
    QFETCH(QByteArray, GCodeLines);
    QFETCH(bool, CamChecked);
    QFETCH(int, Controller);
    QFETCH(QByteArray, Written);
    WriteWhole(SettingsPath(), "[GCode]\n" + GCodeLines);
    auto Form = Open();
    QCOMPARE(Form->CheckBox1->isChecked(), CamChecked);
    QCOMPARE(Form->ComboBox1->currentIndex(), Controller);
    Form.reset();
    // The added line break ties the match to the start of a line, so a longer key ending in the
    // same letters can't satisfy it. The second argument prints the whole file on failure.
    QVERIFY2(ReadWhole(SettingsPath()).contains("\n" + Written), ReadWhole(SettingsPath()));
  }

  void ChangedChoicesComeBackNextTime() {
    auto Form = Open();
    Form->CheckBox1->setChecked(true);
    Form->ComboBox1->setCurrentIndex(1);
    Form.reset();
    Form = Open();
    QVERIFY(Form->CheckBox1->isChecked());
    QCOMPARE(Form->ComboBox1->currentIndex(), 1);
    // Going back matters as well: the first choices must overwrite cam and grbl in the file, not
    // merely be left out as defaults.
    Form->CheckBox1->setChecked(false);
    Form->ComboBox1->setCurrentIndex(0);
    Form.reset();
    QVERIFY(ReadWhole(SettingsPath()).endsWith("\nReading=exact\nDialect=linuxcnc\nRotaryAxis=A\n"
                                               "ReverseRotary=no\nUnwind=no\n"));
  }

  // The rotary's choices follow the older keys; Dialect=grbl keeps meaning grblHAL / FluidNC.
  void RotaryChoicesKeptBetweenUses_data() {
    QTest::addColumn<QByteArray>("GCodeLines"); // the [GCode] section as found
    QTest::addColumn<int>("Controller");
    QTest::addColumn<int>("Letter");
    QTest::addColumn<bool>("Reversed");
    QTest::addColumn<bool>("Unwind");
    QTest::addColumn<QByteArray>("Written"); // the four keys as written back
    // Dialect is already in the file and keeps its place at the top; the other keys are added
    // below it in their usual order. This row therefore lists the whole section.
    QTest::newRow("older file without them") << QByteArray("Dialect=grbl\n") << 1 << 0 << false << false
                                             << QByteArray("Dialect=grbl\nHeader=\nFooter=M2\nReading=exact\n"
                                                           "RotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
    QTest::newRow("all chosen") << QByteArray("Dialect=linuxcnc\nRotaryAxis=B\nReverseRotary=yes\nUnwind=yes\n")
                                << 0 << 1 << true << true
                                << QByteArray("Dialect=linuxcnc\nRotaryAxis=B\nReverseRotary=yes\nUnwind=yes\n");
    // Here the axis letter is normalised to upper case, while the dialect and the yes/no words go
    // to lower case.
    QTest::newRow("grbl 1.1, other letter case")
        << QByteArray("dialect=GRBL-Y\nrotaryaxis=b\nreverserotary=Yes\nunwind=YES\n") << 2 << 1 << true << true
        << QByteArray("dialect=grbl-y\nrotaryaxis=B\nreverserotary=yes\nunwind=yes\n");
    // Only yes switches a box on: "1" and "true" read as off and are rewritten as no.
    QTest::newRow("unknown values") << QByteArray("Dialect=grbl-z\nRotaryAxis=C\nReverseRotary=1\nUnwind=true\n")
                                    << 0 << 0 << false << false
                                    << QByteArray("Dialect=linuxcnc\nRotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
  }

  void RotaryChoicesKeptBetweenUses() {
    QFETCH(QByteArray, GCodeLines);
    QFETCH(int, Controller);
    QFETCH(int, Letter);
    QFETCH(bool, Reversed);
    QFETCH(bool, Unwind);
    QFETCH(QByteArray, Written);
    WriteWhole(SettingsPath(), "[GCode]\n" + GCodeLines);
    auto Form = Open();
    QCOMPARE(Form->ComboBox1->currentIndex(), Controller);
    QCOMPARE(Form->ComboBox2->currentIndex(), Letter);
    // The third controller locks the axis letter, yet the stored letter is still shown and saved:
    // the grbl 1.1 row expects index 1 in a disabled box and RotaryAxis=B in the file.
    QCOMPARE(Form->ComboBox2->isEnabled(), Controller != 2);
    QCOMPARE(Form->CheckBox2->isChecked(), Reversed);
    QCOMPARE(Form->CheckBox3->isChecked(), Unwind);
    Form.reset();
    QVERIFY2(ReadWhole(SettingsPath()).contains("\n" + Written), ReadWhole(SettingsPath()));
  }

  // Kept after the keys of old, once given; cleared fields are kept cleared.
  void StockFieldsComeBackNextTime() {
    auto Form = Open();
    Form->Stock.Edit6->setText("40");
    Form->Stock.Edit7->setText("3");
    Form->Stock.Edit8->setText("2");
    // The angle is the stepover divided by the stock's radius: 2 / 20 = 0.1 radian, which is
    // 5.7296 degrees.
    QCOMPARE(Form->Stock.StepoverLabel->text(),
             QStringLiteral("The angular step is not used: stepover 2.0000 mm on a 40.0000 mm stock: a step angle of "
                            "5.7296 degrees"));
    Form.reset();
    // The stock keys go after InitialDir, at the end of [Tornaline], so the older keys keep their
    // order. No tool key appears, as no tool field was touched.
    QCOMPARE(ReadWhole(SettingsPath()), "[Tornaline]\nTotalAngle=360\nStepAngle=5\nZAxisClearance=10.0\nInitialDir=" +
                                            Scratch.path().toUtf8() +
                                            "\nStockDiameter=40\nRoughingDepth=3\nStepover=2\n[GCode]\nHeader=\n"
                                            "Footer=M2\nReading=exact\nDialect=linuxcnc\nRotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
    Form = Open();
    QCOMPARE(Form->Stock.Edit6->text(), QStringLiteral("40"));
    QCOMPARE(Form->Stock.Edit7->text(), QStringLiteral("3"));
    QCOMPARE(Form->Stock.Edit8->text(), QStringLiteral("2"));
    // Without a stepover the note about the angular step goes away at once, before any save.
    Form->Stock.Edit8->clear();
    QCOMPARE(Form->Stock.StepoverLabel->text(), QString());
    Form.reset();
    // The key stays with an empty value. If it kept its old text, the 2 would come back at the
    // next start.
    QVERIFY(ReadWhole(SettingsPath()).contains("\nStepover=\n"));
  }

  // The tool's keys likewise follow every key of old, once given; a file that never had them
  // (the stock's test above) gains none.
  void ToolFieldsComeBackNextTime() {
    auto Form = Open();
    // The shape is stored as a word, not as its index: 3 is written as "v" and 0, further down, as
    // "none".
    Form->Tool.ShapeCombo->setCurrentIndex(3);
    Form->Tool.DiameterEdit->setText("6");
    Form->Tool.AngleEdit->setText("60");
    Form->Tool.OutlineCheck->setChecked(true);
    Form->Tool.ScallopEdit->setText("0.05");
    Form.reset();
    QCOMPARE(ReadWhole(SettingsPath()), "[Tornaline]\nTotalAngle=360\nStepAngle=5\nZAxisClearance=10.0\nInitialDir=" +
                                            Scratch.path().toUtf8() +
                                            "\nTool=v\nToolDiameter=6\nToolAngle=60\nOutline=yes\nScallop=0.05\n"
                                            "[GCode]\nHeader=\n"
                                            "Footer=M2\nReading=exact\nDialect=linuxcnc\nRotaryAxis=A\nReverseRotary=no\nUnwind=no\n");
    Form = Open();
    QCOMPARE(Form->Tool.ShapeCombo->currentIndex(), 3);
    QCOMPARE(Form->Tool.DiameterEdit->text(), QStringLiteral("6"));
    QCOMPARE(Form->Tool.AngleEdit->text(), QStringLiteral("60"));
    QVERIFY(Form->Tool.OutlineCheck->isChecked());
    QCOMPARE(Form->Tool.ScallopEdit->text(), QStringLiteral("0.05"));
    Form->Tool.ShapeCombo->setCurrentIndex(0);
    Form->Tool.OutlineCheck->setChecked(false);
    Form->Tool.ScallopEdit->clear();
    Form.reset();
    // Once the keys are in the file, fields put back to their starting state are written as such
    // and not removed.
    QVERIFY(ReadWhole(SettingsPath()).contains("\nScallop=\n"));
    QVERIFY(ReadWhole(SettingsPath()).contains("\nTool=none\n"));
    QVERIFY(ReadWhole(SettingsPath()).contains("\nOutline=no\n"));
  }

  // The writer adds no quotes, so blanks typed at the ends reach the file but are trimmed by the
  // next reading. Only quotes put in by hand, as in the first HandEditedFile row, keep them.
  void TypedHeaderIsWrittenWithItsBlanksAndReadBackWithout() {
    auto Form = Open();
    Form->Header->setText("  G90  ");
    Form.reset();
    QVERIFY(ReadWhole(SettingsPath()).contains("\nHeader=  G90  \n"));
    QCOMPARE(Open()->Header->text(), QStringLiteral("G90"));
  }

  void ChosenInputFolderOpensTheDialogNextTime() {
    auto Form = Open();
    Dialogs->Answers = {"/srv/cnc/part.nc"};
    QTest::mouseClick(Form->OriginalGCodeButton, Qt::LeftButton);
    Form.reset();
    // Only the folder of the chosen file is kept: "/srv/cnc/part.nc" gives "/srv/cnc".
    QVERIFY(ReadWhole(SettingsPath()).contains("\nInitialDir=/srv/cnc\n"));

    Form = Open();
    QTest::mouseClick(Form->OriginalGCodeButton, Qt::LeftButton);
    // The stub lists the setup of each dialog shown, so the last entry belongs to the click just
    // made.
    QCOMPARE(Dialogs->Setups.back().InitialDir, QStringLiteral("/srv/cnc"));
    // The save dialog's folder is not kept.
    QTest::mouseClick(Form->NewGCodeButton, Qt::LeftButton);
    QCOMPARE(Dialogs->Setups.back().InitialDir, QString());
  }

  // A regular file stands where the folder should be, so the path can't be created even by a user
  // whom file permissions don't stop.
  void UnwritableFileIsReportedAndLeftAsItWas() {
    WriteWhole(Scratch.filePath("plain file"), "not a folder");
    const QString Path = Scratch.filePath("plain file/Data.ini");
    auto Form = std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), Path});
    // The failed save happens inside the destructor, so it has to end in a message; an exception
    // leaving a destructor would by default end the program.
    Form.reset();
    // One message for the whole save, however many keys were to be written.
    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Tornaline Development Program"));
    QCOMPARE(Dialogs->Messages[0].Text, "Unable to write to " + Path + ".");
    QCOMPARE(ReadWhole(Scratch.filePath("plain file")), QByteArray("not a folder"));
  }
};

// Builds a full QApplication, which the form's widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ProfileSettingsTest)
#include "ProfileSettingsTest.moc"
