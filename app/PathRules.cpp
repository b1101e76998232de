#include "app/PathRules.h"

#include <QFile>

#include "run/ConversionRun.h"

namespace tornaline {

QString FolderPart(const QString &Path) {
  const qsizetype Slash = Path.lastIndexOf(u'/');
  return Slash < 0 ? QString() : Path.left(Slash + 1);
}

QString InitialFolder(const QString &Folder) {
  if (Folder.size() > 1 && Folder.endsWith(u'/')) return Folder.chopped(1);
  return Folder;
}

QString DefaultOutputPath(const QString &InputPath) {
  // The engine owns the rule, on the file system's bytes.
  return QFile::decodeName(QByteArray::fromStdString(DefaultOutputName(QFile::encodeName(InputPath).toStdString())));
}

} // namespace tornaline
