// Fuzzes the settings file: arbitrary bytes as Data.ini, read as the window reads it when it
// starts, written back as it writes it when it closes, and read again. What holds: a value
// that reads back as itself (no blanks or pair of quotes around it, no control character,
// within the length a read keeps) comes back unchanged, and so does every choice and the list
// of recent files; and every line of the file that is neither a section header nor a key the
// window writes is kept, in its order.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/IniFile.h"
#include "app/SettingsFile.h"

using namespace tornaline;

namespace {

[[noreturn]] void Fail(const char *What, const QString &Detail = {}) {
  std::fprintf(stderr, "%s %s\n", What, Detail.toUtf8().constData());
  std::abort();
}

// A folder of this process's own, in memory where the system has one.
const QString &Folder() {
  static QTemporaryDir Made(QDir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                             : QDir::tempPath())
                                .filePath(QStringLiteral("settings-fuzz-XXXXXX")));
  static const QString Path = Made.path();
  if (!Made.isValid()) Fail("no folder for the fuzzer's files");
  return Path;
}

void WriteBytes(const QString &Path, const QByteArray &Bytes) {
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size()) Fail("cannot write");
}

// True when a read gives Value back as it was written.
bool ReadsBackAsItself(const QString &Value) {
  if (Value.size() > IniValueLimit) return false;
  for (const QChar C : Value)
    if (C.unicode() < 0x20 || C.unicode() == 0x7f) return false;
  if (!Value.isEmpty() && (Value.front() == u' ' || Value.back() == u' ')) return false;
  if (Value.size() >= 2 && (Value.front() == u'"' || Value.front() == u'\'') && Value.back() == Value.front())
    return false;
  return true;
}

void ExpectSame(const char *Name, const QString &Before, const QString &After) {
  if (ReadsBackAsItself(Before) && Before != After) Fail(Name, Before + QStringLiteral(" came back as ") + After);
}

// Without the blanks (spaces and tabs) around it, as the file's lines are read.
QString Bare(const QString &Text) {
  qsizetype First = 0, Last = Text.size();
  while (First < Last && (Text[First] == u' ' || Text[First] == u'\t')) ++First;
  while (Last > First && (Text[Last - 1] == u' ' || Text[Last - 1] == u'\t')) --Last;
  return Text.mid(First, Last - First);
}

// The keys the window writes, by section.
bool WrittenKey(const QString &Section, const QString &Key) {
  static const QStringList Profile = {QStringLiteral("TotalAngle"),    QStringLiteral("StepAngle"),
                                      QStringLiteral("ZAxisClearance"), QStringLiteral("InitialDir"),
                                      QStringLiteral("StockDiameter"), QStringLiteral("RoughingDepth"),
                                      QStringLiteral("Stepover")};
  static const QStringList GCode = {QStringLiteral("Header"),     QStringLiteral("Footer"),
                                    QStringLiteral("Reading"),    QStringLiteral("Dialect"),
                                    QStringLiteral("RotaryAxis"), QStringLiteral("ReverseRotary"),
                                    QStringLiteral("Unwind")};
  static const QStringList Recent = {QStringLiteral("File1"), QStringLiteral("File2"), QStringLiteral("File3"),
                                     QStringLiteral("File4"), QStringLiteral("File5")};
  const auto In = [&Key](const QStringList &Keys) { return Keys.contains(Bare(Key), Qt::CaseInsensitive); };
  const QString Name = Bare(Section);
  if (Name.compare(QStringLiteral("Tornaline"), Qt::CaseInsensitive) == 0) return In(Profile);
  if (Name.compare(QStringLiteral("GCode"), Qt::CaseInsensitive) == 0) return In(GCode);
  if (Name.compare(QStringLiteral("Recent"), Qt::CaseInsensitive) == 0) return In(Recent);
  return false;
}

// The lines a write must keep: neither a section header nor a key line the window may replace.
QStringList KeptLines(const TIniText &Text) {
  QStringList Kept;
  QString Section;
  bool InSection = false;
  for (const QString &Line : Text.Lines) {
    const QString Text = Bare(Line);
    if (Text.startsWith(u'[') && Text.indexOf(u']') > 0) {
      Section = Text.mid(1, Text.indexOf(u']') - 1);
      InSection = true;
      continue;
    }
    const qsizetype Equals = Text.indexOf(u'=');
    if (InSection && !Text.startsWith(u';') && Equals > 0 && WrittenKey(Section, Text.left(Equals))) continue;
    Kept << Line;
  }
  return Kept;
}

// A carriage return that ends a line of a file whose lines end in a line feed alone is read as
// the line's, and written back before the line feed, where the next read takes the two for
// the line's end: lines are compared without it.
QString WithoutReturns(QString Line) {
  while (Line.endsWith(u'\r')) Line.chop(1);
  return Line;
}

// The first line of Part that does not stand in Whole in Part's order (others between them).
std::optional<QString> OutOfOrder(const QStringList &Part, const QStringList &Whole) {
  qsizetype At = 0;
  for (const QString &Line : Part) {
    while (At < Whole.size() && WithoutReturns(Whole[At]) != WithoutReturns(Line)) ++At;
    if (At++ >= Whole.size()) return Line;
  }
  return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const QString Path = QDir(Folder()).filePath(QStringLiteral("Data.ini"));
  WriteBytes(Path, QByteArray(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size)));
  const TIniText Before = LoadIniText(Path);
  const TSettings Read = ReadSettings(Path, QStringLiteral("/program"));
  try {
    WriteSettings(Path, Read);
  } catch (const TIniWriteError &Error) {
    Fail("the write failed:", QString::fromUtf8(Error.what()));
  }
  const TSettings Again = ReadSettings(Path, QStringLiteral("/program"));
  ExpectSame("TotalAngle", Read.TotalAngle, Again.TotalAngle);
  ExpectSame("StepAngle", Read.StepAngle, Again.StepAngle);
  ExpectSame("ZAxisClearance", Read.ZAxisClearance, Again.ZAxisClearance);
  ExpectSame("Header", Read.Header, Again.Header);
  ExpectSame("Footer", Read.Footer, Again.Footer);
  ExpectSame("InitialDir", Read.InitialDir, Again.InitialDir);
  ExpectSame("StockDiameter", Read.StockDiameter, Again.StockDiameter);
  ExpectSame("RoughingDepth", Read.RoughingDepth, Again.RoughingDepth);
  ExpectSame("Stepover", Read.Stepover, Again.Stepover);
  if (Read.Reading != Again.Reading || Read.Dialect != Again.Dialect || Read.Rotary.Letter != Again.Rotary.Letter ||
      Read.Rotary.Reversed != Again.Rotary.Reversed || Read.Rotary.Unwind != Again.Rotary.Unwind)
    Fail("a choice came back changed");
  bool RecentReadBack = true;
  for (const QString &File : Read.RecentFiles) RecentReadBack = RecentReadBack && ReadsBackAsItself(File);
  if (RecentReadBack && Read.RecentFiles != Again.RecentFiles)
    Fail("the recent files came back changed", Read.RecentFiles.join(u'|') + QStringLiteral(" as ") +
                                                   Again.RecentFiles.join(u'|'));
  const QStringList After = LoadIniText(Path).Lines;
  if (const auto Lost = OutOfOrder(KeptLines(Before), After))
    Fail("a line of the file was lost:", *Lost + QStringLiteral("\nthe file now:\n") + After.join(u'\n'));
  return 0;
}
