// tornaline-window-bench FRAGMENT OUTPUT CLEARANCE
//   Builds the real window offscreen, fills its fields as a user would (the preview catching up
//   first, as it does on the screen), clicks Profile and prints the time from the click to the
//   end of the run, and when each status text was first painted.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include "app/UserDialogs.h"

namespace {

// Each status text, with the milliseconds since the click when it was first painted.
class TStatusClock : public QObject {
public:
  TStatusClock(QLabel &Status, const QElapsedTimer &Clock) : Status(Status), Clock(Clock) {
    Status.installEventFilter(this);
  }
  QList<QPair<QString, double>> Painted;

protected:
  bool eventFilter(QObject *, QEvent *Event) override {
    if (Event->type() == QEvent::Paint && Clock.isValid() &&
        (Painted.isEmpty() || Painted.back().first != Status.text()))
      Painted.append({Status.text(), Clock.nsecsElapsed() / 1e6});
    return false;
  }

private:
  QLabel &Status;
  const QElapsedTimer &Clock;
};

} // namespace

int main(int argc, char **argv) {
  using namespace tornaline;
  QApplication Application(argc, argv);
  if (argc != 4) {
    std::fputs("usage: tornaline-window-bench FRAGMENT OUTPUT CLEARANCE\n", stderr);
    return 2;
  }
  // Messages are counted, not shown: nobody is there to press OK.
  int Messages = 0;
  UserDialogs().ShowStopMessage = [&](QWidget *, const QString &Text, const QString &, const QString &) {
    ++Messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(Text));
  };
  const QTemporaryDir Settings;
  TProfileForm Form({Settings.path(), Settings.filePath(QStringLiteral("Data.ini"))});
  Form.show();
  Form.Edit1->setText(QString::fromLocal8Bit(argv[1]));
  Form.Edit2->setText(QString::fromLocal8Bit(argv[2]));
  Form.Edit5->setText(QString::fromLocal8Bit(argv[3]));
  // A feed in force at the first plunge, as tornaline-cli is given: a job the controller takes.
  Form.Header->setText(QStringLiteral("F300"));
  Form.Preview->Follow();
  QApplication::processEvents();

  QElapsedTimer Clock;
  TStatusClock Status(*Form.Label3, Clock);
  Clock.start();
  Form.ProfileButton->click();
  const double Milliseconds = Clock.nsecsElapsed() / 1e6;
  for (const auto &[Text, At] : Status.Painted)
    std::printf("  %8.1f ms  %s\n", At, qPrintable(Text.isEmpty() ? QStringLiteral("(empty)") : Text));
  std::printf("window: %.1f ms\n", Milliseconds);
  return Messages == 0 && Form.Label3->text() == QStringLiteral("Finished") ? 0 : 1;
}
