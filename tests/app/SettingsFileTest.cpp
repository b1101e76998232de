// Our INI reader and writer, the six settings and where the file lies.
#include <QtTest>

#include "FormTestSupport.h"
#include "app/IniFile.h"
#include "app/SettingsFile.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// Checks the INI code without any window: looking up values, changing them in loaded text, saving,
// the settings' defaults and the choice of the file's folder. Reading tests pass bytes through a
// temporary file into a TIniText and ask for one value, with a fallback for a key that isn't
// found. Writing tests load, set one value, save and compare the whole file, so that untouched
// lines are checked too. The temporary folder made here is gone on return, so the lookups work on
// the loaded text alone.
TIniText IniOf(const QByteArray &Bytes) {
  QTemporaryDir Scratch;
  WriteWhole(Scratch.filePath("Data.ini"), Bytes);
  return LoadIniText(Scratch.filePath("Data.ini"));
}

} // namespace

// Holds no state: each test that needs a file makes its own temporary folder, so the tests can run
// in any order.
class SettingsFileTest : public QObject {
  Q_OBJECT

private slots:
  void ReadsAValue_data() {
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("Key");
    QTest::addColumn<QString>("Expected"); // "default" when the key is not found
    QTest::newRow("plain") << QByteArray("[Tornaline]\nTotalAngle=180\n") << "Tornaline" << "TotalAngle" << "180";
    QTest::newRow("key in other case") << QByteArray("[Tornaline]\ntotalangle=180\n") << "Tornaline" << "TotalAngle" << "180";
    QTest::newRow("section in other case") << QByteArray("[TORNALINE]\nTotalAngle=180\n") << "Tornaline" << "TotalAngle" << "180";
    QTest::newRow("blanks around") << QByteArray("[GCode]\n  Header =  G90 \t\n") << "GCode" << "Header" << "G90";
    // Blanks inside the quotes survive, so trimming comes before the quotes are taken off and
    // isn't repeated afterwards.
    QTest::newRow("double quotes") << QByteArray("[GCode]\nHeader=\" G90 \"\n") << "GCode" << "Header" << " G90 ";
    QTest::newRow("single quotes") << QByteArray("[GCode]\nHeader='G90'\n") << "GCode" << "Header" << "G90";
    // Taking off every quote would give G90; only the outer pair goes, and the inner pair belongs
    // to the value.
    QTest::newRow("only one pair") << QByteArray("[GCode]\nHeader=\"\"G90\"\"\n") << "GCode" << "Header" << "\"G90\"";
    QTest::newRow("unmatched quote kept") << QByteArray("[GCode]\nHeader=\"G90\n") << "GCode" << "Header" << "\"G90";
    // A key with nothing after the equals sign is found and gives an empty text, not the fallback.
    // This is what lets a cleared field stay cleared.
    QTest::newRow("empty value") << QByteArray("[GCode]\nHeader=\n") << "GCode" << "Header" << "";
    // The line is split at its first equals sign, and "#" doesn't start a comment, so a G-code
    // parameter assignment can be a header.
    QTest::newRow("equals in value") << QByteArray("[GCode]\nHeader=#1=5\n") << "GCode" << "Header" << "#1=5";
    QTest::newRow("CR LF lines") << QByteArray("[Tornaline]\r\nStepAngle=2.5\r\n") << "Tornaline" << "StepAngle" << "2.5";
    // Left in place, the mark would be part of the first line and [Tornaline] would not be
    // recognised.
    QTest::newRow("UTF-8 mark at the start") << QByteArray("\xEF\xBB\xBF[Tornaline]\nStepAngle=2.5\n") << "Tornaline" << "StepAngle" << "2.5";
    QTest::newRow("missing key") << QByteArray("[Tornaline]\nTotalAngle=180\n") << "Tornaline" << "StepAngle" << "default";
    QTest::newRow("missing section") << QByteArray("[GCode]\nTotalAngle=180\n") << "Tornaline" << "TotalAngle" << "default";
    // The search ends at the next section's heading, so a key further down can't be taken for one
    // of this section.
    QTest::newRow("key of the next section") << QByteArray("[Tornaline]\n[GCode]\nHeader=G90\n") << "Tornaline" << "Header" << "default";
    QTest::newRow("key before any section") << QByteArray("Header=G90\n[GCode]\n") << "GCode" << "Header" << "default";
    QTest::newRow("commented out") << QByteArray("[GCode]\n;Header=G90\n") << "GCode" << "Header" << "default";
    // The two spellings count as the same key, and the earlier line wins.
    QTest::newRow("first of two") << QByteArray("[GCode]\nHeader=G90\nheader=G91\n") << "GCode" << "Header" << "G90";
    QTest::newRow("no file") << QByteArray() << "GCode" << "Header" << "default";
  }

  void ReadsAValue() {
    QFETCH(QByteArray, File);
    QFETCH(QString, Section);
    QFETCH(QString, Key);
    QFETCH(QString, Expected);
    QCOMPARE(IniValue(IniOf(File), Section, Key, "default"), Expected);
  }

  // A value is cut to 2047 characters without an error.
  void CutsLongValues_data() {
    QTest::addColumn<QString>("Stored");
    QTest::addColumn<QString>("Read");
    QTest::newRow("2047 kept") << QString(2047, u'x') << QString(2047, u'x');
    QTest::newRow("2048 cut") << QString(2048, u'x') << QString(2047, u'x');
    // The stored text is 2049 characters long with its quotes. Cutting first would lose the
    // closing quote and leave the opening one in the value.
    QTest::newRow("cut after the quotes go") << u'"' + QString(2047, u'x') + u'"' << QString(2047, u'x');
    // Each of these characters takes two bytes in UTF-8, so a limit counted in bytes would leave
    // about 1023 of them.
    QTest::newRow("characters, not bytes") << QString(3000, QChar(0xB0)) << QString(2047, QChar(0xB0));
  }

  void CutsLongValues() {
    QFETCH(QString, Stored);
    QFETCH(QString, Read);
    QCOMPARE(IniValue(IniOf("[GCode]\nHeader=" + Stored.toUtf8() + "\n"), "GCode", "Header", ""), Read);
  }

  void WritesAValue_data() {
    QTest::addColumn<QByteArray>("Before");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("Key");
    QTest::addColumn<QString>("Value");
    QTest::addColumn<QByteArray>("After");
    QTest::newRow("new file") << QByteArray() << "Tornaline" << "TotalAngle" << "360"
                              << QByteArray("[Tornaline]\nTotalAngle=360\n");
    // The whole line is rebuilt as key=value, which drops the blanks around the key and the sign,
    // but the key's own spelling is reused. The comment and the other lines come back unchanged.
    QTest::newRow("replaced in place, spelling kept")
        << QByteArray("; mine\n[tornaline]\n totalangle = 90\nStepAngle=5\n") << "Tornaline" << "TotalAngle" << "180"
        << QByteArray("; mine\n[tornaline]\ntotalangle=180\nStepAngle=5\n");
    // The new key goes after the last line that isn't blank, so the gap before [GCode] stays
    // between the sections.
    QTest::newRow("new key at the end of its section")
        << QByteArray("[Tornaline]\nTotalAngle=360\n\n[GCode]\nHeader=\n") << "Tornaline" << "InitialDir" << "/srv"
        << QByteArray("[Tornaline]\nTotalAngle=360\nInitialDir=/srv\n\n[GCode]\nHeader=\n");
    QTest::newRow("new section at the end") << QByteArray("[Tornaline]\nTotalAngle=360\n") << "GCode" << "Footer" << "M2"
                                            << QByteArray("[Tornaline]\nTotalAngle=360\n[GCode]\nFooter=M2\n");
    // No quotes are added to protect the blanks; reading this line again gives plain G90.
    QTest::newRow("blanks written as typed") << QByteArray("[GCode]\nHeader=\n") << "GCode" << "Header" << "  G90  "
                                             << QByteArray("[GCode]\nHeader=  G90  \n");
    // The added line takes the file's own line ending, so the file doesn't end up with a mixture.
    QTest::newRow("CR LF file stays CR LF") << QByteArray("[GCode]\r\nHeader=\r\n") << "GCode" << "Footer" << "M30"
                                            << QByteArray("[GCode]\r\nHeader=\r\nFooter=M30\r\n");
    // The file's UTF-8 mark is written back: without it each save ate one, and with it the
    // bytes that followed.
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[GCode]\nHeader=\n") << "GCode" << "Footer" << "M2"
                                     << QByteArray("\xEF\xBB\xBF[GCode]\nHeader=\nFooter=M2\n");
    // Only one mark is taken off on loading and put back on saving. The second stays in the text
    // of the first line, which is no heading, so a new section is added after it.
    QTest::newRow("a second mark is the first line's own")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[To\n") << "GCode" << "Footer" << "M2"
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[To\n[GCode]\nFooter=M2\n");
  }

  void WritesAValue() {
    QFETCH(QByteArray, Before);
    QFETCH(QString, Section);
    QFETCH(QString, Key);
    QFETCH(QString, Value);
    QFETCH(QByteArray, After);
    QTemporaryDir Scratch;
    const QString Path = Scratch.filePath("Data.ini");
    // A null array means that no file exists at all, so the "new file" row also checks that
    // loading a missing path gives a text that can be filled and saved.
    if (!Before.isNull()) WriteWhole(Path, Before);
    TIniText Text = LoadIniText(Path);
    SetIniValue(Text, Section, Key, Value);
    SaveIniText(Path, Text);
    QCOMPARE(ReadWhole(Path), After);
  }

  void UnwritableFileIsAnError() {
    QTemporaryDir Scratch;
    WriteWhole(Scratch.filePath("plain file"), "not a folder");
    const QString Path = Scratch.filePath("plain file/Data.ini");
    try {
      // The parent of this path is a regular file, so opening it for writing has to fail.
      SaveIniText(Path, TIniText{{"[GCode]"}});
      QFAIL("no error raised");
    } catch (const TIniWriteError &Error) {
      // The text has no full stop; the window's message, checked in ProfileSettingsTest, ends with
      // one.
      QCOMPARE(QString::fromUtf8(Error.what()), "Unable to write to " + Path);
    }
  }

  void SettingsDefaults() {
    // The file doesn't exist, so each field shows its fallback. The second argument is the
    // program's folder, which serves as the input folder.
    const TSettings Settings = ReadSettings("/nonexistent/Data.ini", "/opt/tornaline");
    QCOMPARE(Settings.TotalAngle, QStringLiteral("360"));
    QCOMPARE(Settings.StepAngle, QStringLiteral("5"));
    QCOMPARE(Settings.ZAxisClearance, QStringLiteral("10.0"));
    QCOMPARE(Settings.Header, QString());
    QCOMPARE(Settings.Footer, QStringLiteral("M2"));
    QCOMPARE(Settings.InitialDir, QStringLiteral("/opt/tornaline"));
  }

  void SettingsFilePlace_data() {
    QTest::addColumn<bool>("Writable");
    QTest::addColumn<QString>("XdgConfigHome");
    QTest::addColumn<QString>("Expected");
    // A writable program folder wins even when an XDG folder is given.
    QTest::newRow("beside a writable program") << true << "/home/pat/.cfg" << "/opt/tornaline/Data.ini";
    QTest::newRow("XDG folder") << false << "/home/pat/.cfg" << "/home/pat/.cfg/tornaline/Data.ini";
    QTest::newRow("no XDG folder") << false << "" << "/home/pat/.config/tornaline/Data.ini";
    // A relative path would depend on the folder the program was started from, so it is treated as
    // if none were set.
    QTest::newRow("relative XDG folder ignored") << false << "cfg" << "/home/pat/.config/tornaline/Data.ini";
  }

  void SettingsFilePlace() {
    QFETCH(bool, Writable);
    QFETCH(QString, XdgConfigHome);
    QFETCH(QString, Expected);
    // Whether the folder is writable, the XDG value and the home folder are all passed in, so the
    // result doesn't depend on the machine running the test.
    QCOMPARE(SettingsFilePath("/opt/tornaline", Writable, XdgConfigHome, "/home/pat"), Expected);
  }

  // Joining folder, slash and name without a special case would give "//Data.ini".
  void SettingsFileBesideAProgramInTheRoot() {
    QCOMPARE(SettingsFilePath("/", true, "", "/home/pat"), QStringLiteral("/Data.ini"));
  }
};

// A QCoreApplication is enough here, as no widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
