#pragma once
// Data.ini: the field texts and the input dialog's folder, kept from one use of the window to
// the next. Read once when the window is made, written once when it goes.
#include <QString>
#include <QStringList>

#include "base/ConversionOptions.h"

namespace tornaline {

// The six texts, exactly as they stand in the window; nothing is checked or converted. The
// choices after them are kept as words ("exact", "cam"; "linuxcnc", "grbl", "grbl-y"; "A", "B";
// "yes", "no").
struct TSettings {
  QString TotalAngle;     // [Tornaline] TotalAngle, the total angle field
  QString StepAngle;      // [Tornaline] StepAngle, the angular step field
  QString ZAxisClearance; // [Tornaline] ZAxisClearance, the clearance plane field
  QString Header;         // [GCode] Header
  QString Footer;         // [GCode] Footer
  QString InitialDir;     // [Tornaline] InitialDir, the input dialog's folder
  TReading Reading = rdExact;    // [GCode] Reading
  TDialect Dialect = dlLinuxCnc; // [GCode] Dialect
  TRotaryAxis Rotary;            // [GCode] RotaryAxis, ReverseRotary, Unwind
  QString StockDiameter = {};    // [Tornaline] StockDiameter, empty for no stock
  QString RoughingDepth = {};    // [Tornaline] RoughingDepth
  QString Stepover = {};         // [Tornaline] Stepover
  QStringList RecentFiles;       // [Recent] File1 to File5: the last fragments, newest first
  QString ToolShape = QStringLiteral("none"); // [Tornaline] Tool: "none", "flat", "ball", "v"
  QString ToolDiameter = {};     // [Tornaline] ToolDiameter
  QString ToolAngle = {};        // [Tornaline] ToolAngle
  bool Outline = false;          // [Tornaline] Outline: "yes", "no"
  QString Scallop = {};          // [Tornaline] Scallop, the scallop height field
};

// How many fragments the window keeps at hand.
constexpr int RecentFileCount = 5;

// Recent with Path put first, once, and no more than RecentFileCount entries.
QStringList WithRecentFile(QStringList Recent, const QString &Path);

// The values in the file at Path; a missing file, section or key gives its default
// ("360", "5", "10.0", empty, "M2", and ProgramFolder for the folder; the exact reading,
// LinuxCNC output and the rotary as A, not reversed nor unwound, for a missing or unknown choice;
// the stock's three fields empty; no tool, its fields empty, the outline not ticked).
TSettings ReadSettings(const QString &Path, const QString &ProgramFolder);

// Writes the keys in the order TotalAngle, StepAngle, ZAxisClearance, Header, Footer,
// InitialDir, Reading, Dialect, RotaryAxis, ReverseRotary, Unwind, StockDiameter, RoughingDepth,
// Stepover (the last three only when given or already in the file), Tool, ToolDiameter, ToolAngle,
// Outline, Scallop (each only when given, a tool other than none, or "yes", or already in the file), then File1 to File5 of the
// fragments kept (a key already in the file and no longer needed is emptied), keeping every other
// line of the file. Raises TIniWriteError.
void WriteSettings(const QString &Path, const TSettings &Settings);

// The words the file keeps for the choices, and back; letter case does not matter, and a word
// not known gives the default.
QString ReadingWord(TReading Reading);
QString DialectWord(TDialect Dialect);
TReading ReadingOfWord(const QString &Word);
TDialect DialectOfWord(const QString &Word);
QString RotaryLetterWord(TRotaryLetter Letter);
TRotaryLetter RotaryLetterOfWord(const QString &Word);
QString YesNoWord(bool Value);
bool YesOfWord(const QString &Word);

// Beside the program when its folder is writable; otherwise in the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config) under "tornaline".
QString SettingsFilePath(const QString &ProgramFolder, bool ProgramFolderWritable, const QString &XdgConfigHome,
                         const QString &Home);

} // namespace tornaline
