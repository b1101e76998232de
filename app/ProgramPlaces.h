#pragma once
// Where the window finds its files: the program's own folder (the help document, the default
// input folder) and the settings file.
#include <QString>

namespace tornaline {

struct TProgramPlaces {
  QString ProgramFolder; // without a trailing "/", the root excepted
  QString SettingsPath;  // Data.ini
};

// The places of the running program (needs the application object).
TProgramPlaces ProgramPlaces();

// "Tornaline Help.pdf" beside the program (a build, a copy unpacked anywhere) or else in the
// share folder of the install the program sits in (a package: /usr/bin and /usr/share); the
// path beside the program when neither holds it.
QString HelpDocumentPath(const QString &ProgramFolder);

} // namespace tornaline
