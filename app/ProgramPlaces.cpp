/*
 * Finds the folder the program runs from and picks the settings file by whether this user may
 * write in that folder.
 */
#include "app/ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
  return QDir(ProgramFolder).filePath(QStringLiteral("Tornaline Help.pdf"));
}

} // namespace tornaline
