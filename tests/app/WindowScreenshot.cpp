// Shows the window as a user finds it after a conversion of the example fragment, with its
// preview, and saves a picture of it for the README and the help:
//   xvfb-run -a tornaline-window-screenshot docs/examples/vase.nc docs/screenshot-window.png
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/PreviewPanel.h"
#include "app/Profile.h"

int main(int argc, char **argv) {
  using namespace tornaline;
  QApplication Application(argc, argv);
  if (argc != 3) {
    std::fputs("usage: tornaline-window-screenshot FRAGMENT.nc PICTURE.png\n", stderr);
    return 2;
  }
  // The settings of this window go nowhere that matters; the fragment lies in a folder of its own.
  const QTemporaryDir Scratch(QDir::tempPath() + QStringLiteral("/cnc-XXXXXX"));
  const QString Fragment = Scratch.filePath(QStringLiteral("vase.nc"));
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), Fragment)) {
    std::fprintf(stderr, "Cannot open file %s\n", argv[1]);
    return 1;
  }
  TProfileForm Form({Scratch.path(), Scratch.filePath(QStringLiteral("Data.ini"))});
  Form.Edit1->setText(Fragment);
  Form.Edit2->setText(Scratch.filePath(QStringLiteral("vase Profile.nc")));
  Form.Header->setText(QStringLiteral("F300"));
  Form.Label3->setText(QStringLiteral("Finished"));
  Form.Preview->Follow();
  Form.show();
  int Status = 0;
  QTimer::singleShot(700, [&] {
    if (!Form.grab().save(QString::fromLocal8Bit(argv[2]))) Status = 1;
    QApplication::quit();
  });
  QApplication::exec();
  return Status;
}
