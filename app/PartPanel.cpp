/*
 * Puts two look buttons and an export button round a TPartView, and writes the simulated cut to an
 * STL file. The buttons only pass a look to the view, which keeps the cut, its mesh and the reason
 * when there is none. An export brings the fields up to date, asks the view for its cut, then
 * either explains the absence or asks for a path and writes the bytes. Failures travel as
 * exceptions up to the clicked handler, which reports them.
 */
#include "app/PartPanel.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ErrorReport.h"
#include "app/FileDialog.h"
#include "app/PathRules.h"
#include "app/UserDialogs.h"
#include "simulation/PartStl.h"
#include "base/RunError.h"

namespace tornaline {

namespace {

QToolButton *LookButton(const char *Name, const QString &Text, const QString &Tip, QWidget *Parent) {
  auto *Button = new QToolButton(Parent);
  Button->setObjectName(QLatin1String(Name));
  Button->setText(Text);
  Button->setToolTip(Tip);
  Button->setCheckable(true);
  Button->setAutoRaise(false);
  Button->setFocusPolicy(Qt::StrongFocus);
  return Button;
}

} // namespace

void WriteWholeFile(const QString &Path, const std::string &Bytes) {
  // Written beside the target and moved over it only once whole: a full disk or a failure
  // halfway leaves the file that was there as it was.
  QSaveFile File(Path);
  // Throws, so no caller needs a return after it; File is captured by reference, so the reason is
  // read at the moment of failure.
  const auto Fail = [&] {
    throw TRunError("Cannot create file " + QDir::toNativeSeparators(Path).toStdString() + "\n" +
                    File.errorString().toStdString());
  };
  if (!File.open(QIODevice::WriteOnly)) Fail();
  // A short write counts as a failure too, not just the -1 of an error.
  if (File.write(Bytes.data(), static_cast<qint64>(Bytes.size())) != static_cast<qint64>(Bytes.size())) {
    File.cancelWriting();
    Fail();
  }
  if (!File.commit()) Fail();
}

TPartPanel::TPartPanel(QWidget *Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("PartPanel"));
  View = new TPartView(this);
  AsDrawnButton = LookButton("AsDrawnButton", QStringLiteral("As drawn"),
                             QStringLiteral("The profile turned round: the part the passes are meant to cut"), this);
  AsCutButton = LookButton("AsCutButton", QStringLiteral("As cut"),
                           QStringLiteral("The passes simulated with the tool: the surface they leave, coloured by "
                                          "the material left on the part and the cuts into it"),
                           this);
  // Checked before the connections below exist, so SetLook is not called here: the view has to
  // start as drawn by itself.
  AsDrawnButton->setChecked(true);
  auto *Looks = new QButtonGroup(this);
  Looks->setExclusive(true);
  Looks->addButton(AsDrawnButton);
  Looks->addButton(AsCutButton);
  ExportStlButton = new QPushButton(QStringLiteral("Export STL..."), this);
  ExportStlButton->setObjectName(QStringLiteral("ExportStlButton"));
  ExportStlButton->setToolTip(QStringLiteral("Writes the part as the simulated passes cut it, as an STL file in mm"));
  StlDialog = new TFileDialog(QStringLiteral("StlDialog"),
                              {fdkReplace, QStringLiteral("Export the Part as Cut"),
                               {QStringLiteral("STL Files (*.stl)"), QStringLiteral("All Files (*)")},
                               QStringLiteral("stl"), QString()},
                              this);

  auto *Bar = new QHBoxLayout;
  Bar->setContentsMargins(0, 0, 0, 0);
  Bar->setSpacing(0);
  Bar->addWidget(AsDrawnButton);
  Bar->addWidget(AsCutButton);
  Bar->addStretch(1);
  Bar->addWidget(ExportStlButton);
  auto *Panel = new QVBoxLayout(this);
  Panel->setContentsMargins(0, 0, 0, 0);
  Panel->addLayout(Bar);
  Panel->addWidget(View, 1);

  // Each switch toggles both buttons, one off and one on; only the one going on sets the look.
  connect(AsDrawnButton, &QToolButton::toggled, this, [this](bool On) {
    if (On) View->SetLook(plDrawn);
  });
  connect(AsCutButton, &QToolButton::toggled, this, [this](bool On) {
    if (On) View->SetLook(plCut);
  });
  connect(ExportStlButton, &QPushButton::clicked, this, [this] { RunReportingErrors(this, [this] { ExportStlClick(); }); });
}

void TPartPanel::ExportStlClick() {
  CatchUp();
  // Must come before CutAbsence, which judges by the input and mesh this call refreshes.
  const TJobCut *Cut = View->FollowCut();
  if (!Cut) {
    QString Why;
    switch (View->CutAbsence()) {
    // With caNone FollowCut would have returned a cut, so it only completes the switch.
    case TPartView::caNone:
    case TPartView::caNoCut: Why = QStringLiteral("Nothing to export: the passes cut nothing from the stock."); break;
    case TPartView::caNoPart: Why = QStringLiteral("Nothing to export: no fragment is read."); break;
    case TPartView::caNoTool:
      Why = QStringLiteral("Nothing to export without a tool: choose the tool's shape and diameter.");
      break;
    // The whole refusal, where the view shows it only up to its first blank line.
    case TPartView::caRefused: Why = QString::fromStdString(*View->Input().Read->Refusal); break; // the run's own
    }
    UserDialogs().ShowStopMessage(this, Why, QStringLiteral("Warning"), QString());
    return;
  }
  const auto Chosen = StlDialog->Execute(this);
  if (!Chosen) return;
  // Set before writing, so the next export starts in this folder even when the write fails.
  StlDialog->Setup.InitialDir = InitialFolder(FolderPart(*Chosen));
  WriteWholeFile(*Chosen, PartStl(Cut->Cut.Surface, Cut->Cut.Exact.get()));
}

} // namespace tornaline
