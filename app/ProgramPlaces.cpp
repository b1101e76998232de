#include "app/ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "app/SettingsFile.h"

namespace tornaline {

TProgramPlaces ProgramPlaces() {
  const QString Folder = QCoreApplication::applicationDirPath();
  // access() is a C call, so the path goes in the file system's encoding.
  const bool Writable = ::access(QFile::encodeName(Folder).constData(), W_OK) == 0;
  return {Folder, SettingsFilePath(Folder, Writable, qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath())};
}

QString HelpDocumentPath(const QString &ProgramFolder) {
  const QString Name = QStringLiteral("Tornaline Help.pdf");
  const QString Beside = QDir(ProgramFolder).filePath(Name);
  if (QFileInfo(Beside).isFile()) return Beside;
  // The install rules give the share folder as a path from the program's folder, so the lookup
  // holds for any prefix (/usr, /usr/local, a folder in $HOME).
  const QString Shared =
      QDir::cleanPath(QDir(ProgramFolder).filePath(QString::fromUtf8(TORNALINE_SHARE_FROM_BIN) + u'/' + Name));
  return QFileInfo(Shared).isFile() ? Shared : Beside;
}

} // namespace tornaline
