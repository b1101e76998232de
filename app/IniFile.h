#pragma once
// Our own INI files. Section and key names are compared without regard to letter case; a
// value read back loses the blanks around it and one pair of quotes around the whole of it,
// and is cut at 2047 characters. A write replaces the key where it stands, adds a missing key
// at the end of its section and a missing section at the end of the file, and keeps every
// other line as it was.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tornaline {

// The longest value a read gives back, in characters.
constexpr qsizetype IniValueLimit = 2047;

// The lines of an INI file as they stand, and the line end it uses.
struct TIniText {
  QStringList Lines;
  QString LineEnd = QStringLiteral("\n");
  bool ByteOrderMark = false; // the file began with one: it is written back, or each save would eat one
};

// "Unable to write to <path>".
class TIniWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A missing or unreadable file gives no lines.
TIniText LoadIniText(const QString &Path);

// Replaces the file in one piece (its folder is made when missing); raises TIniWriteError.
void SaveIniText(const QString &Path, const TIniText &Text);

// The value of Key in the first section called Section, or Default when either is missing.
QString IniValue(const TIniText &Text, const QString &Section, const QString &Key, const QString &Default);

// Sets Key in the first section called Section to Value, exactly as given.
void SetIniValue(TIniText &Text, const QString &Section, const QString &Key, const QString &Value);

} // namespace tornaline
