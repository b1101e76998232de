// Shows the window as a user finds it after converting a small fragment, with the preview of
// its profile, and saves a picture of it for the README and the help; with a second name, a
// picture of the window showing the part too, with a third the part as cut by a 6 mm ball:
//   xvfb-run -a tornaline-window-screenshot docs/screenshot-window.png [docs/screenshot-part.png [CUT.png]]
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "FormTestSupport.h"
#include "app/PartPanel.h"
#include "app/PartView.h"
#include "app/ToolGroup.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A chess pawn, turned: base, cove, stem, collar, neck and head, X along the axis, Y the radius.
const QByteArray Pawn = "(Pawn: the profile runs along X, its radius is Y)\n"
                        "G21\nG90\nG90.1\n"
                        "G0 X0 Y16\n"
                        "G1 X6 Y16 F400\n"
                        "G1 X8 Y13\n"
                        "G3 X12 Y9 I12 J13\n"
                        "G1 X30 Y7\n"
                        "G1 X31 Y11\n"
                        "G1 X33 Y11\n"
                        "G1 X34 Y7\n"
                        "G1 X38 Y6\n"
                        "G2 X58 Y6 I48 J0\n"
                        "G1 X60 Y3\n"
                        "M2\n";

} // namespace

int main(int argc, char **argv) {
  using namespace tornaline;
  QApplication Application(argc, argv);
  if (argc < 2 || argc > 4) {
    std::fputs("usage: tornaline-window-screenshot PICTURE.png [PART-PICTURE.png [CUT-PICTURE.png]]\n", stderr);
    return 2;
  }
  // The settings of this window go nowhere that matters; the fragment lies in a folder of its own.
  const QTemporaryDir Scratch(QDir::tempPath() + QStringLiteral("/cnc-XXXXXX"));
  const QString Fragment = Scratch.filePath(QStringLiteral("pawn.nc"));
  test::WriteWhole(Fragment, Pawn);
  TProfileForm Form({Scratch.path(), Scratch.filePath(QStringLiteral("Data.ini"))});
  Form.Edit1->setText(Fragment);
  Form.Edit2->setText(Scratch.filePath(QStringLiteral("pawn Profile.nc")));
  Form.Edit5->setText(QStringLiteral("20")); // above the pawn's base, of radius 16
  Form.Header->setText(QStringLiteral("F300"));
  Form.Stock.Edit6->setText(QStringLiteral("36")); // a blank a little wider than the base
  Form.Stock.Edit7->setText(QStringLiteral("4"));
  Form.Preview->Follow();
  // The size the layout asks for, not the share of whatever screen the picture is taken on.
  Form.resize(Form.sizeHint());
  Form.show();
  // Converted, as a user sees the window afterwards: "Finished" and Show in Folder.
  Form.ProfileButton->click();
  int Status = 0;
  QTimer::singleShot(700, [&] {
    if (!Form.grab().save(QString::fromLocal8Bit(argv[1]))) Status = 1;
    if (argc >= 3) {
      Form.PreviewTabs->setCurrentWidget(Form.PartPanel);
      if (!Form.grab().save(QString::fromLocal8Bit(argv[2]))) Status = 1;
    }
    if (argc == 4) {
      Form.Tool.ShapeCombo->setCurrentIndex(tsBall);
      Form.Tool.DiameterEdit->setText(QStringLiteral("6"));
      Form.Edit4->setText(QStringLiteral("10"));
      Form.Preview->Follow();
      Form.PartPanel->AsCutButton->click();
      if (!Form.grab().save(QString::fromLocal8Bit(argv[3]))) Status = 1;
    }
    QApplication::quit();
  });
  QApplication::exec();
  return Status;
}
