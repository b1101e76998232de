#include "app/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

namespace tornaline {

namespace {

bool IsBlank(QChar C) { return C == u' ' || C == u'\t'; }

QString WithoutBlanks(const QString &Text) {
  qsizetype First = 0, Last = Text.size();
  while (First < Last && IsBlank(Text[First])) ++First;
  while (Last > First && IsBlank(Text[Last - 1])) --Last;
  return Text.mid(First, Last - First);
}

// The name of a "[name]" line; nothing for any other line.
std::optional<QString> SectionName(const QString &Line) {
  const QString Text = WithoutBlanks(Line);
  if (!Text.startsWith(u'[')) return std::nullopt;
  const qsizetype Close = Text.indexOf(u']');
  if (Close < 0) return std::nullopt;
  return WithoutBlanks(Text.mid(1, Close - 1));
}

struct TKeyLine {
  QString Key;
  QString Value; // as it stands, blanks and quotes included
};

// The key and value of a "key=value" line; nothing for comments and other lines.
std::optional<TKeyLine> KeyLine(const QString &Line) {
  const QString Text = WithoutBlanks(Line);
  if (Text.startsWith(u';') || Text.startsWith(u'[')) return std::nullopt;
  const qsizetype Equals = Text.indexOf(u'=');
  if (Equals <= 0) return std::nullopt;
  return TKeyLine{WithoutBlanks(Text.left(Equals)), Text.mid(Equals + 1)};
}

bool SameName(const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// The lines of the first section called Section: from its header to the line before the next
// header. Nothing when the file has no such section.
struct TSectionRange {
  qsizetype Header = -1;
  qsizetype End = -1; // one past its last line
};

std::optional<TSectionRange> FindSection(const QStringList &Lines, const QString &Section) {
  for (qsizetype I = 0; I < Lines.size(); ++I) {
    const auto Name = SectionName(Lines[I]);
    if (!Name || !SameName(*Name, Section)) continue;
    qsizetype End = I + 1;
    while (End < Lines.size() && !SectionName(Lines[End])) ++End;
    return TSectionRange{I, End};
  }
  return std::nullopt;
}

std::optional<qsizetype> FindKey(const QStringList &Lines, const TSectionRange &Range, const QString &Key) {
  for (qsizetype I = Range.Header + 1; I < Range.End; ++I)
    if (const auto Line = KeyLine(Lines[I]); Line && SameName(Line->Key, Key)) return I;
  return std::nullopt;
}

// Cut at IniValueLimit characters, never inside a surrogate pair.
QString CutToLimit(const QString &Value) {
  qsizetype Characters = 0;
  for (qsizetype I = 0; I < Value.size(); ++Characters) {
    if (Characters == IniValueLimit) return Value.left(I);
    I += (Value[I].isHighSurrogate() && I + 1 < Value.size() && Value[I + 1].isLowSurrogate()) ? 2 : 1;
  }
  return Value;
}

QString ReadBack(const QString &Stored) {
  QString Value = WithoutBlanks(Stored);
  if (Value.size() >= 2 && (Value.front() == u'"' || Value.front() == u'\'') && Value.back() == Value.front())
    Value = Value.mid(1, Value.size() - 2);
  return CutToLimit(Value);
}

} // namespace

TIniText LoadIniText(const QString &Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return {};
  QByteArray Bytes = File.readAll();
  TIniText Text;
  // The mark is looked for in the bytes: Qt's UTF-8 decoding would drop it unseen.
  if (Bytes.startsWith("\xEF\xBB\xBF")) {
    Bytes.remove(0, 3);
    Text.ByteOrderMark = true;
  }
  // A second mark is the first line's own text, which the decoder would drop too.
  QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  QString Whole = Decoder(Bytes);
  if (Whole.contains(QStringLiteral("\r\n"))) Text.LineEnd = QStringLiteral("\r\n");
  Text.Lines = Whole.split(u'\n');
  if (Whole.endsWith(u'\n')) Text.Lines.removeLast();
  for (QString &Line : Text.Lines)
    if (Line.endsWith(u'\r')) Line.chop(1);
  return Text;
}

void SaveIniText(const QString &Path, const TIniText &Text) {
  const auto Fail = [&Path] { throw TIniWriteError("Unable to write to " + Path.toStdString()); };
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly)) Fail();
  QString Whole = Text.ByteOrderMark ? QString(QChar(0xFEFF)) : QString();
  for (const QString &Line : Text.Lines) Whole += Line + Text.LineEnd;
  if (File.write(Whole.toUtf8()) < 0 || !File.commit()) Fail();
}

QString IniValue(const TIniText &Text, const QString &Section, const QString &Key, const QString &Default) {
  const auto Range = FindSection(Text.Lines, Section);
  if (!Range) return Default;
  const auto Line = FindKey(Text.Lines, *Range, Key);
  if (!Line) return Default;
  return ReadBack(KeyLine(Text.Lines[*Line])->Value);
}

void SetIniValue(TIniText &Text, const QString &Section, const QString &Key, const QString &Value) {
  const auto Range = FindSection(Text.Lines, Section);
  if (!Range) {
    Text.Lines << u'[' + Section + u']' << Key + u'=' + Value;
    return;
  }
  if (const auto Line = FindKey(Text.Lines, *Range, Key)) {
    // The key keeps the spelling it has in the file.
    Text.Lines[*Line] = KeyLine(Text.Lines[*Line])->Key + u'=' + Value;
    return;
  }
  // After the section's last line that is not blank, so blank lines between sections stay.
  qsizetype After = Range->End;
  while (After - 1 > Range->Header && WithoutBlanks(Text.Lines[After - 1]).isEmpty()) --After;
  Text.Lines.insert(After, Key + u'=' + Value);
}

} // namespace tornaline
