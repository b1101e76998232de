/*
 * Turns the window's settings into the texts of an INI file and back, and works out where that
 * file lies. ReadSettings loads the text once and passes each choice through a word function that
 * falls back to a default instead of failing. WriteSettings loads the file afresh, changes keys in
 * that text and saves it in one go. Optional keys are looked up first, so a file that never had
 * them gains none.
 */
#include "app/SettingsFile.h"

#include <QDir>

#include "app/IniFile.h"

namespace tornaline {

namespace {
const QString ProfileSection = QStringLiteral("Tornaline");
const QString GCodeSection = QStringLiteral("GCode");
const QString RecentSection = QStringLiteral("Recent");

QString RecentKey(int Number) { return QStringLiteral("File%1").arg(Number); }
} // namespace

QString ReadingWord(TReading Reading) { return Reading == rdCam ? QStringLiteral("cam") : QStringLiteral("exact"); }

// The switch has no default label and dlLinuxCnc leaves it by break, so the last return also
// serves a value outside the enumeration.
QString DialectWord(TDialect Dialect) {
  switch (Dialect) {
  case dlGrbl: return QStringLiteral("grbl"); // grblHAL and FluidNC, as the word always meant
  case dlGrblY: return QStringLiteral("grbl-y");
  case dlLinuxCnc: break;
  }
  return QStringLiteral("linuxcnc");
}

TReading ReadingOfWord(const QString &Word) {
  return Word.compare(ReadingWord(rdCam), Qt::CaseInsensitive) == 0 ? rdCam : rdExact;
}

// Compares with the words DialectWord gives, whole and not by prefix: "GRBL-Y" fails against
// "grbl" and matches on the second turn, while "grbl-x" matches neither and gives dlLinuxCnc. A
// dialect added to DialectWord must join this list too, or its word would read back as dlLinuxCnc.
TDialect DialectOfWord(const QString &Word) {
  for (const TDialect Dialect : {dlGrbl, dlGrblY})
    if (Word.compare(DialectWord(Dialect), Qt::CaseInsensitive) == 0) return Dialect;
  return dlLinuxCnc;
}

QString RotaryLetterWord(TRotaryLetter Letter) { return Letter == rlB ? QStringLiteral("B") : QStringLiteral("A"); }

TRotaryLetter RotaryLetterOfWord(const QString &Word) {
  return Word.compare(RotaryLetterWord(rlB), Qt::CaseInsensitive) == 0 ? rlB : rlA;
}

QString YesNoWord(bool Value) { return Value ? QStringLiteral("yes") : QStringLiteral("no"); }

bool YesOfWord(const QString &Word) { return Word.compare(YesNoWord(true), Qt::CaseInsensitive) == 0; }

TSettings ReadSettings(const QString &Path, const QString &ProgramFolder) {
  const TIniText Text = LoadIniText(Path);
  TSettings Settings;
  Settings.TotalAngle = IniValue(Text, ProfileSection, QStringLiteral("TotalAngle"), QStringLiteral("360"));
  Settings.StepAngle = IniValue(Text, ProfileSection, QStringLiteral("StepAngle"), QStringLiteral("5"));
  Settings.ZAxisClearance = IniValue(Text, ProfileSection, QStringLiteral("ZAxisClearance"), QStringLiteral("10.0"));
  Settings.Header = IniValue(Text, GCodeSection, QStringLiteral("Header"), QString());
  Settings.Footer = IniValue(Text, GCodeSection, QStringLiteral("Footer"), QStringLiteral("M2"));
  Settings.InitialDir = IniValue(Text, ProfileSection, QStringLiteral("InitialDir"), ProgramFolder);
  // An empty default matches no known word, so for a missing key the word function makes the
  // choice, here rdExact.
  Settings.Reading = ReadingOfWord(IniValue(Text, GCodeSection, QStringLiteral("Reading"), QString()));
  Settings.Dialect = DialectOfWord(IniValue(Text, GCodeSection, QStringLiteral("Dialect"), QString()));
  Settings.StockDiameter = IniValue(Text, ProfileSection, QStringLiteral("StockDiameter"), QString());
  Settings.RoughingDepth = IniValue(Text, ProfileSection, QStringLiteral("RoughingDepth"), QString());
  Settings.Stepover = IniValue(Text, ProfileSection, QStringLiteral("Stepover"), QString());
  Settings.Rotary.Letter = RotaryLetterOfWord(IniValue(Text, GCodeSection, QStringLiteral("RotaryAxis"), QString()));
  Settings.Rotary.Reversed = YesOfWord(IniValue(Text, GCodeSection, QStringLiteral("ReverseRotary"), QString()));
  Settings.Rotary.Unwind = YesOfWord(IniValue(Text, GCodeSection, QStringLiteral("Unwind"), QString()));
  Settings.ToolShape = IniValue(Text, ProfileSection, QStringLiteral("Tool"), QStringLiteral("none"));
  Settings.ToolDiameter = IniValue(Text, ProfileSection, QStringLiteral("ToolDiameter"), QString());
  Settings.ToolAngle = IniValue(Text, ProfileSection, QStringLiteral("ToolAngle"), QString());
  Settings.Outline = YesOfWord(IniValue(Text, ProfileSection, QStringLiteral("Outline"), QString()));
  Settings.Scallop = IniValue(Text, ProfileSection, QStringLiteral("Scallop"), QString());
  // Empty entries are skipped and the list closes up: with only File1 and File3 filled it holds
  // two paths, and writing it back puts the second under File2 and empties File3.
  for (int Number = 1; Number <= RecentFileCount; ++Number)
    if (const QString File = IniValue(Text, RecentSection, RecentKey(Number), QString()); !File.isEmpty())
      Settings.RecentFiles << File;
  return Settings;
}

void WriteSettings(const QString &Path, const TSettings &Settings) {
  // All keys go in one save, so a failure leaves the file as it was.
  TIniText Text = LoadIniText(Path);
  SetIniValue(Text, ProfileSection, QStringLiteral("TotalAngle"), Settings.TotalAngle);
  SetIniValue(Text, ProfileSection, QStringLiteral("StepAngle"), Settings.StepAngle);
  SetIniValue(Text, ProfileSection, QStringLiteral("ZAxisClearance"), Settings.ZAxisClearance);
  SetIniValue(Text, GCodeSection, QStringLiteral("Header"), Settings.Header);
  SetIniValue(Text, GCodeSection, QStringLiteral("Footer"), Settings.Footer);
  SetIniValue(Text, ProfileSection, QStringLiteral("InitialDir"), Settings.InitialDir);
  SetIniValue(Text, GCodeSection, QStringLiteral("Reading"), ReadingWord(Settings.Reading));
  SetIniValue(Text, GCodeSection, QStringLiteral("Dialect"), DialectWord(Settings.Dialect));
  // The stock's keys only once they were ever given: a file that never had them stays as it was.
  const auto SetStockValue = [&Text](const QString &Key, const QString &Value) {
    const QString Missing = QStringLiteral("\n"); // no value read back holds a line break
    // The marker tells a missing key from one that is present but empty. Clearing a diameter of 40
    // therefore overwrites the old value, where a test of Value alone would leave 40 in the file
    // to return at the next start.
    if (!Value.isEmpty() || IniValue(Text, ProfileSection, Key, Missing) != Missing)
      SetIniValue(Text, ProfileSection, Key, Value);
  };
  SetStockValue(QStringLiteral("StockDiameter"), Settings.StockDiameter);
  SetStockValue(QStringLiteral("RoughingDepth"), Settings.RoughingDepth);
  SetStockValue(QStringLiteral("Stepover"), Settings.Stepover);
  SetIniValue(Text, GCodeSection, QStringLiteral("RotaryAxis"), RotaryLetterWord(Settings.Rotary.Letter));
  SetIniValue(Text, GCodeSection, QStringLiteral("ReverseRotary"), YesNoWord(Settings.Rotary.Reversed));
  SetIniValue(Text, GCodeSection, QStringLiteral("Unwind"), YesNoWord(Settings.Rotary.Unwind));
  // The tool's keys, likewise, once a tool or the outline was ever chosen.
  const auto SetToolValue = [&Text](const QString &Key, const QString &Value, bool Given) {
    const QString Missing = QStringLiteral("\n");
    // Given is passed apart from Value because "none" and "no" are not empty texts, yet count as
    // nothing chosen.
    if (Given || IniValue(Text, ProfileSection, Key, Missing) != Missing) SetIniValue(Text, ProfileSection, Key, Value);
  };
  // An empty shape counts as none, so a Tool key already in the file gets that word and not an
  // empty value.
  const QString Shape = Settings.ToolShape.isEmpty() ? QStringLiteral("none") : Settings.ToolShape;
  SetToolValue(QStringLiteral("Tool"), Shape, Shape.compare(QStringLiteral("none"), Qt::CaseInsensitive) != 0);
  SetToolValue(QStringLiteral("ToolDiameter"), Settings.ToolDiameter, !Settings.ToolDiameter.isEmpty());
  SetToolValue(QStringLiteral("ToolAngle"), Settings.ToolAngle, !Settings.ToolAngle.isEmpty());
  SetToolValue(QStringLiteral("Outline"), YesNoWord(Settings.Outline), Settings.Outline);
  SetToolValue(QStringLiteral("Scallop"), Settings.Scallop, !Settings.Scallop.isEmpty());
  // No section until there is a fragment to keep; a key once written is emptied, not left stale.
  const QString Absent = QStringLiteral("\n"); // no value read back holds a line break
  for (int Number = 1; Number <= RecentFileCount; ++Number) {
    // Past the end of the list value() gives an empty string, so a short list needs no check. With
    // two paths kept and File1 to File4 in the file, File3 and File4 are emptied and File5 is not
    // added.
    const QString File = Settings.RecentFiles.value(Number - 1);
    if (!File.isEmpty() || IniValue(Text, RecentSection, RecentKey(Number), Absent) != Absent)
      SetIniValue(Text, RecentSection, RecentKey(Number), File);
  }
  SaveIniText(Path, Text);
}

// Works on its own copy of the list. Path is removed before it is put first, since removeAll
// afterwards would take the new entry too. From a, b, c, d, e, adding c gives c, a, b, d, e, and
// adding f gives f, a, b, c, d. Paths are compared as exact text, so two spellings of one file are
// two entries.
QStringList WithRecentFile(QStringList Recent, const QString &Path) {
  Recent.removeAll(Path);
  Recent.prepend(Path);
  return Recent.mid(0, RecentFileCount);
}

// Only builds the path from its arguments; it creates no folder. With Home "/home/u" and
// XdgConfigHome empty or "conf" the result is "/home/u/.config/tornaline/Data.ini"; with "/cfg" it
// is "/cfg/tornaline/Data.ini".
QString SettingsFilePath(const QString &ProgramFolder, bool ProgramFolderWritable, const QString &XdgConfigHome,
                         const QString &Home) {
  if (ProgramFolderWritable) return QDir(ProgramFolder).filePath(QStringLiteral("Data.ini"));
  // A relative $XDG_CONFIG_HOME is invalid and ignored.
  const QString ConfigFolder = !XdgConfigHome.isEmpty() && QDir::isAbsolutePath(XdgConfigHome)
                                   ? XdgConfigHome
                                   : QDir(Home).filePath(QStringLiteral(".config"));
  return QDir(ConfigFolder).filePath(QStringLiteral("tornaline/Data.ini"));
}

} // namespace tornaline
