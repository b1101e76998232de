// The Part tab's choice of the part as drawn or as cut, and its export of the part as cut: a
// turned cylinder cut by a ball, its STL read back against the closed form of the scallops, and
// the writes that fail leaving what was there.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "FormTestSupport.h"
#include "app/ErrorReport.h"
#include "app/FileDialog.h"
#include "app/PartPanel.h"
#include "app/PartView.h"
#include "app/PreviewPanel.h"
#include "app/Profile.h"
#include "app/StockGroup.h"
#include "app/ToolGroup.h"
#include "simulation/PartStl.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

// A cylinder of radius 10 from X 0 to X 40 between two shoulders up to the stock's radius 14.
const QByteArray Cylinder = "G0 X0 Y14\nG1 X0 Y10 F300\nG1 X40 Y10\nG1 X40 Y14\n";
constexpr double Radius = 10.0, Rho = 3.0, Step = 10.0;

// The radius a ball of radius Rho leaves on the cylinder Delta degrees from the nearest pass.
double CutRadius(double Delta) {
  const double D = Delta * Degree;
  return (Radius + Rho) * std::cos(D) - std::sqrt(Rho * Rho - (Radius + Rho) * (Radius + Rho) * std::sin(D) * std::sin(D));
}

struct TCorner {
  float X, Y, Z;
};

// Where the triangles of an STL cross the plane X = At: angle (degrees from +Z towards +Y) and
// radius of each crossing of an edge. False when the bytes are no binary STL.
bool RingAt(const QByteArray &Stl, double At, std::vector<std::pair<double, double>> &Ring, quint32 &Triangles) {
  if (Stl.size() < 84) return false;
  std::memcpy(&Triangles, Stl.constData() + 80, 4);
  if (Stl.size() != 84 + 50 * qint64(Triangles)) return false;
  for (quint32 T = 0; T < Triangles; ++T) {
    TCorner C[3];
    std::memcpy(C, Stl.constData() + 84 + 50 * qint64(T) + 12, sizeof C);
    for (int E = 0; E < 3; ++E) {
      const TCorner &A = C[E], &B = C[(E + 1) % 3];
      if ((A.X - At) * (B.X - At) > 0 || A.X == B.X) continue;
      const double S = (At - A.X) / (B.X - A.X);
      const double Y = A.Y + (B.Y - A.Y) * S, Z = A.Z + (B.Z - A.Z) * S;
      Ring.emplace_back(std::atan2(Y, Z) / Degree, std::hypot(Y, Z));
    }
  }
  return true;
}

} // namespace

class PartPanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir Scratch;
  std::unique_ptr<TStubDialogs> Dialogs;
  std::unique_ptr<TProfileForm> Form;

  TPartPanel &Panel() const { return *Form->PartPanel; }
  TPartView &View() const { return *Form->PartView; }

private slots:
  void init() {
    Dialogs = std::make_unique<TStubDialogs>();
    Form = std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), Scratch.filePath("Data.ini")});
    Form->Edit3->setText("360");
    Form->Edit4->setText(QString::number(Step));
    Form->Edit5->setText("20");
    Form->Header->setText("F300");
    Form->Stock.Edit6->setText("28");
    Form->Tool.ShapeCombo->setCurrentIndex(tsBall);
    Form->Tool.DiameterEdit->setText(QString::number(2 * Rho));
    WriteWhole(Scratch.filePath("cylinder.nc"), Cylinder);
    Form->Edit1->setText(Scratch.filePath("cylinder.nc"));
    Form->Preview->Follow();
    Form->PreviewTabs->setCurrentWidget(Form->PartPanel);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  void cleanup() {
    Form.reset();
    Dialogs.reset();
  }

  void AsDrawnOrAsCut() {
    QCOMPARE(Panel().AsDrawnButton->text(), QStringLiteral("As drawn"));
    QCOMPARE(Panel().AsCutButton->text(), QStringLiteral("As cut"));
    QVERIFY(Panel().AsDrawnButton->isChecked());
    QCOMPARE(View().Look(), plDrawn);
    const QImage Drawn = View().grab().toImage();

    Panel().AsCutButton->click();
    QCOMPARE(View().Look(), plCut);
    QVERIFY(!Panel().AsDrawnButton->isChecked());
    const QImage Cut = View().grab().toImage();
    QVERIFY(Cut != Drawn);
    // The ridges between the passes, in closed form, and the legend's scale that holds them.
    const TCutMesh &Mesh = View().CutShown();
    QVERIFY(!Mesh.Empty());
    const double Ridge = CutRadius(Step / 2.0) - Radius;
    QVERIFY(std::fabs(Mesh.Measures.MostLeft - Ridge) < 1e-3);
    QCOMPARE(Mesh.LeftScale, 0.2); // the ridge is 0.18 mm
    QCOMPARE(CutScaleText(Mesh.LeftScale), QStringLiteral("0 to 0.2 mm"));

    // A repaint or a turn draws the cut kept; a change of the job simulates it again.
    const TJobCut *Kept = View().FollowCut();
    View().SetTurn({40, 10, 1.5});
    View().grab();
    QCOMPARE(View().FollowCut(), Kept);
    QCOMPARE(View().CutShown().Measures.MostLeft, Mesh.Measures.MostLeft);
    Form->Edit4->setText("5");
    QTRY_VERIFY(std::fabs(View().CutShown().Measures.MostLeft - (CutRadius(2.5) - Radius)) < 1e-3);

    Panel().AsDrawnButton->click();
    QCOMPARE(View().Look(), plDrawn);
    QVERIFY(!Panel().AsCutButton->isChecked());
  }

  void ExportWritesThePartAsCut() {
    const QString Path = Scratch.filePath("cylinder.stl");
    Dialogs->Answers = {Path};
    Panel().ExportStlButton->click();
    QCOMPARE(Dialogs->Messages.size(), std::size_t(0));
    QCOMPARE(Dialogs->Setups.size(), std::size_t(1));
    QCOMPARE(Dialogs->Setups[0].Kind, fdkReplace); // an existing file only once the user confirms
    QCOMPARE(Dialogs->Setups[0].DefaultSuffix, QStringLiteral("stl"));
    const QByteArray Stl = ReadWhole(Path);
    // The command line's STL of the same cut, byte for byte.
    const std::string Same = PartStl(View().FollowCut()->Cut.Surface, View().FollowCut()->Cut.Exact.get());
    QCOMPARE(Stl, QByteArray(Same.data(), qsizetype(Same.size())));

    std::vector<std::pair<double, double>> Ring;
    quint32 Triangles = 0;
    QVERIFY(RingAt(Stl, 20.0, Ring, Triangles));
    QVERIFY(Triangles > 0);
    QVERIFY(Ring.size() >= 2 * std::size_t(360 / Step));
    double Highest = 0.0;
    for (const auto &[Angle, R] : Ring) {
      const double Delta = std::fabs(std::remainder(Angle, Step));
      QVERIFY2(std::fabs(R - CutRadius(Delta)) < 0.006, qPrintable(QString("A %1: %2").arg(Angle).arg(R)));
      Highest = std::max(Highest, R);
    }
    QVERIFY(std::fabs(Highest - CutRadius(Step / 2.0)) < 1e-3);
    // The dialog opens next in the folder chosen.
    QCOMPARE(QDir(Panel().StlDialog->Setup.InitialDir), QDir(Scratch.path()));

    // Confirmed in the dialog, a file already there is replaced whole.
    WriteWhole(Path, "old");
    Dialogs->Answers = {Path};
    Panel().ExportStlButton->click();
    QCOMPARE(ReadWhole(Path), Stl);

    // Cancelled, nothing is written.
    const QString Other = Scratch.filePath("other.stl");
    Panel().ExportStlButton->click();
    QVERIFY(!QFile::exists(Other));
  }

  void AFailedWriteLeavesWhatWasThere_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Folder"); // a folder already lies there
    QTest::newRow("in a folder that does not exist") << "missing/part.stl" << false;
    QTest::newRow("over a folder") << "taken.stl" << true;
  }

  void AFailedWriteLeavesWhatWasThere() {
    QFETCH(QString, Name);
    QFETCH(bool, Folder);
    const QString Path = Scratch.filePath(Name);
    if (Folder) {
      QVERIFY(QDir(Scratch.path()).mkdir(Name));
      WriteWhole(Path + "/kept.txt", "kept");
    }
    const QStringList Before = QDir(Scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    Dialogs->Answers = {Path};
    Panel().ExportStlButton->click();
    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QVERIFY2(Dialogs->Messages[0].Text.startsWith("Cannot create file " + QDir::toNativeSeparators(Path)),
             qPrintable(Dialogs->Messages[0].Text));
    QCOMPARE(Dialogs->Messages[0].Caption, ApplicationTitle);
    // No temporary left beside it, nothing in the place of what was there.
    QCOMPARE(QDir(Scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), Before);
    if (Folder) {
      QVERIFY(QFileInfo(Path).isDir());
      QCOMPARE(ReadWhole(Path + "/kept.txt"), QByteArray("kept"));
    }
  }

  void NothingToExportWithoutACut_data() {
    QTest::addColumn<QString>("Change"); // field = text
    QTest::addColumn<QString>("Message");
    QTest::newRow("no fragment") << "input=" << "Nothing to export: no fragment is read.";
    QTest::newRow("no tool") << "tool=" << "Nothing to export without a tool: choose the tool's shape and diameter.";
    // The run's own refusal, whole.
    QTest::newRow("a run refused") << "clearance=12" << "";
  }

  void NothingToExportWithoutACut() {
    QFETCH(QString, Change);
    QFETCH(QString, Message);
    const QString Field = Change.section('=', 0, 0), Text = Change.section('=', 1);
    if (Field == "input") Form->Edit1->setText(Text);
    if (Field == "tool") Form->Tool.ShapeCombo->setCurrentIndex(tsNone);
    if (Field == "clearance") Form->Edit5->setText(Text);
    Panel().ExportStlButton->click(); // at once: the export takes the fields as they stand
    QCOMPARE(Dialogs->Setups.size(), std::size_t(0)); // no dialog for nothing
    QCOMPARE(Dialogs->Messages.size(), std::size_t(1));
    QCOMPARE(Dialogs->Messages[0].Caption, QStringLiteral("Warning"));
    if (!Message.isEmpty()) QCOMPARE(Dialogs->Messages[0].Text, Message);
    else QCOMPARE(Dialogs->Messages[0].Text, QString::fromStdString(*Form->Preview->Source.Input.Refusal));
    // The view says the same in the place of the part.
    Panel().AsCutButton->click();
    View().grab();
    QVERIFY(View().CutMissing().startsWith(Field == "input" ? "No part to draw" : "No cut to show"));
  }
};

QTEST_MAIN(PartPanelTest)
#include "PartPanelTest.moc"
