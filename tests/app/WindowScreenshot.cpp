// Shows the window as a user finds it after a conversion and saves a picture of it, for the
// README:  xvfb-run -a tornaline-window-screenshot docs/screenshot-window.png
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/Profile.h"

int main(int argc, char **argv) {
  using namespace tornaline;
  QApplication Application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: tornaline-window-screenshot PICTURE.png\n", stderr);
    return 2;
  }
  const QTemporaryDir Scratch; // the settings of this window go nowhere that matters
  TProfileForm Form({Scratch.path(), Scratch.filePath(QStringLiteral("Data.ini"))});
  Form.Edit1->setText(QStringLiteral("/home/pat/cnc/vase.nc"));
  Form.Edit2->setText(QStringLiteral("/home/pat/cnc/vase Profile.nc"));
  Form.Header->setText(QStringLiteral("F300"));
  Form.Label3->setText(QStringLiteral("Finished"));
  Form.show();
  int Status = 0;
  QTimer::singleShot(700, [&] {
    if (!Form.grab().save(QString::fromLocal8Bit(argv[1]))) Status = 1;
    QApplication::quit();
  });
  QApplication::exec();
  return Status;
}
