// tornaline: the window. It takes no arguments of its own.
#include <QApplication>
#include <QIcon>
#include <csignal>
#include <exception>

#include "app/ErrorReport.h"
#include "app/Profile.h"
#include "app/ProgramPlaces.h"
#include "base/OutputFile.h"

namespace {

// Ends the process as Signal would have, the temporary output of a running conversion gone
// first. The settings are not written: the signal ends the program as it always did.
extern "C" void EndOnSignal(int Signal) {
  tornaline::RemoveTemporaryOutputNow();
  std::signal(Signal, SIG_DFL);
  std::raise(Signal); // delivered as the handler returns, the signal then no longer blocked
}

void CatchEndingSignals() {
  const int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction Action {};
  Action.sa_handler = EndOnSignal;
  sigemptyset(&Action.sa_mask);
  for (int Signal : Signals) sigaddset(&Action.sa_mask, Signal);
  for (int Signal : Signals) {
    struct sigaction Before {};
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (::sigaction(Signal, nullptr, &Before) == 0 && Before.sa_handler == SIG_IGN) continue;
    ::sigaction(Signal, &Action, nullptr);
  }
}

} // namespace

int main(int argc, char **argv) {
  using namespace tornaline;
  CatchEndingSignals();
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tornaline"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tornaline"));
  // The installed theme icon first; the built-in one where no theme has it.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tornaline"), QIcon(QStringLiteral(":/tornaline.svg"))));
  try {
    TProfileForm ProfileForm(ProgramPlaces());
    ProfileForm.show();
    QApplication::exec();
  } catch (const std::exception &Error) {
    ShowStandardErrorReport(nullptr, Error.what());
  }
  return 0;
}
