// tornaline: the window. It takes no arguments of its own.
#include <QApplication>
#include <QIcon>
#include <exception>

#include "app/ErrorReport.h"
#include "app/HelpWindow.h"
#include "app/Profile.h"
#include "app/ProgramPlaces.h"
#include "base/OutputFile.h"

int main(int argc, char **argv) {
  using namespace tornaline;
  // Comes before the window exists, and so before a run can be started from it.
  RemoveTemporaryOutputOnEndingSignals();
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tornaline"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tornaline"));
  QApplication::setWindowIcon(ProgramIcon());
  try {
    TProfileForm ProfileForm(ProgramPlaces());
    ProfileForm.show();
    QApplication::exec();
  } catch (const std::exception &Error) {
    // The form is already destroyed when control gets here, so the report has no owner window.
    ShowStandardErrorReport(nullptr, Error.what());
  }
  // Also reached after a reported error.
  return 0;
}
