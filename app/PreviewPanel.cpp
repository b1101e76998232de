/*
 * Lays out a preview panel beside a set of run fields: the profile drawing, a summary line, a
 * warning banner and a line of findings. Changes reach it through FieldsChanged, which starts a
 * timer; when that runs out, Follow reads the input again if needed, feeds the drawing, lets
 * ShowSource rewrite the texts and points the file watcher at the current input. Source holds the
 * last reading and is what the texts, the banner and the findings dialog draw on. The fields
 * themselves stay with the caller and are fetched through the Fields callback.
 */
#include "app/PreviewPanel.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ProfilePreview.h"
#include "app/WrappedLabel.h"
#include "base/ReadingWarnings.h"
#include "generator/JobSummary.h"

namespace tornaline {

namespace {

// Long enough to span the keys of a word being typed, short enough to feel immediate.
constexpr int SettleMilliseconds = 300;

// The refusal's first paragraph on one line: nothing is aborted here, the run would refuse.
QString RefusalLine(const std::string &Refusal) {
  QString Text = QString::fromUtf8(Refusal);
  // Without a blank line indexOf gives -1, and left(-1) keeps the whole text. "A\nB\n\nC" becomes
  // "A B".
  Text = Text.left(Text.indexOf(QStringLiteral("\n\n")));
  return Text.replace(u'\n', u' ');
}

// Only psRead leaves the switch. A file that was read may still carry a refusal, which then takes
// the place of the summary.
QString StatusLine(const TPreviewSource &Source) {
  switch (Source.Status) {
  case psNoInput: return QStringLiteral("Choose a G-code fragment to see its profile here.");
  case psMissing: return QStringLiteral("The input file does not exist.");
  case psUnreadable: return QString::fromUtf8(Source.Message);
  case psRead: break;
  }
  if (Source.Input.Refusal) return RefusalLine(*Source.Input.Refusal);
  return QString::fromUtf8(PreviewSummaryText(Source.Input));
}

} // namespace

// An empty sentence means there is nothing to hint; ShowSource decides by that whether the banner
// shows.
QString CamReadingHint(const TFindings &Findings, TReading Reading) {
  return QString::fromStdString(CamReadingSentence(Findings, Reading));
}

QString RefusedLinesHint(const TFindings &Findings, TReading Reading, const TReadingChoice &Choice) {
  QStringList Sentences;
  for (const std::string &Sentence : RefusedLineSentences(Findings, Reading, Choice))
    Sentences << QString::fromStdString(Sentence);
  if (Sentences.isEmpty()) return QString();
  // The full stops are added here: the sentences "a" and "b" end the line as "a. b."
  return QStringLiteral("The controller would refuse lines of the output: ") + Sentences.join(QStringLiteral(". ")) +
         QStringLiteral(".");
}

TPreviewPanel::TPreviewPanel(std::function<TRunFields()> Fields, QWidget *Parent)
    : QWidget(Parent), Fields(std::move(Fields)) {
  setObjectName(QStringLiteral("PreviewPanel"));
  Drawing = new TProfilePreview(this);
  SummaryLabel = new TWrappedLabel(QString(), this);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
  // Plain text keeps a "<" in a message from being taken for markup.
  SummaryLabel->setTextFormat(Qt::PlainText);
  SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FindingsLabel = new TWrappedLabel(QString(), this);
  FindingsLabel->setObjectName(QStringLiteral("FindingsLabel"));
  FindingsLabel->setTextFormat(Qt::PlainText);
  FindingsButton = new QPushButton(QStringLiteral("Findings..."), this);
  FindingsButton->setObjectName(QStringLiteral("FindingsButton"));
  FindingsButton->setToolTip(QStringLiteral("What the reader passed over or read in a way you may not expect"));
  Banner = new QFrame(this);
  Banner->setObjectName(QStringLiteral("Banner"));
  Banner->setFrameShape(QFrame::StyledPanel);
  // A child widget does not paint its palette's Window colour unless it fills its background. The
  // text colour is set along with it, so that a dark theme cannot put light text on the pale
  // yellow.
  Banner->setAutoFillBackground(true);
  QPalette BannerColours = Banner->palette();
  BannerColours.setColor(QPalette::Window, QColor(0xff, 0xf3, 0xc4));
  BannerColours.setColor(QPalette::WindowText, QColor(0x3a, 0x2c, 0x00));
  Banner->setPalette(BannerColours);
  BannerLabel = new TWrappedLabel(QString(), Banner);
  BannerLabel->setObjectName(QStringLiteral("BannerLabel"));
  BannerLabel->setTextFormat(Qt::PlainText);
  BannerButton = new QPushButton(QStringLiteral("Read as CAM output"), Banner);
  BannerButton->setObjectName(QStringLiteral("BannerButton"));
  BannerButton->setToolTip(QStringLiteral("Ticks \"Read as CAM output\" and reads the file again"));
  auto *BannerLayout = new QHBoxLayout(Banner);
  BannerLayout->addWidget(BannerLabel, 1);
  BannerLayout->addWidget(BannerButton);
  Banner->hide();
  SettleTimer = new QTimer(this);
  SettleTimer->setObjectName(QStringLiteral("SettleTimer"));
  SettleTimer->setSingleShot(true);
  SettleTimer->setInterval(SettleMilliseconds);
  InputWatcher = new QFileSystemWatcher(this);

  auto *Findings = new QHBoxLayout;
  Findings->addWidget(FindingsLabel, 1);
  Findings->addWidget(FindingsButton);
  auto *Panel = new QVBoxLayout(this);
  Panel->setContentsMargins(0, 0, 0, 0);
  Panel->addWidget(Drawing, 1);
  Panel->addWidget(SummaryLabel);
  Panel->addWidget(Banner);
  Panel->addLayout(Findings);

  connect(SettleTimer, &QTimer::timeout, this, &TPreviewPanel::Follow);
  connect(FindingsButton, &QPushButton::clicked, this, &TPreviewPanel::ShowFindings);
  // The click is only passed on as a signal. The panel changes no field itself, so the owner of
  // the fields has to act on it.
  connect(BannerButton, &QPushButton::clicked, this, &TPreviewPanel::CamReadingAsked);
  // A fragment written again by the CAM program shows without touching the fields.
  connect(InputWatcher, &QFileSystemWatcher::fileChanged, this, &TPreviewPanel::FieldsChanged);
  ShowSource();
}

// Starting a running timer begins its wait anew, so changes at 0, 100 and 250 ms lead to one
// Follow, at about 550 ms.
void TPreviewPanel::FieldsChanged() { SettleTimer->start(); }

void TPreviewPanel::Follow() {
  // Follow can also be called directly; stopping the timer drops a wait that would only repeat
  // this work.
  SettleTimer->stop();
  // A file of a million lines takes seconds to read and to sum up.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Override cursors stack, so each one set needs its own restore, on an exception too.
  const auto RestoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
  const TRunFields Now = this->Fields();
  // When FollowFields returns false and the source is still psRead, neither branch runs and the
  // drawing keeps the shapes it has.
  if (FollowFields(Source, Now)) {
    Drawing->SetShape(Source.Shape);
    Drawing->SetOutline(Source.OutlineShape);
  } else if (Source.Status != psRead) {
    Drawing->SetShape(nullptr);
    Drawing->SetOutline(nullptr);
  }
  // The stock is set on every call, as it depends on the job's settings and can change while the
  // shapes stay. An input that is not read gets an empty stock.
  Drawing->SetStock(Source.Status == psRead ? PreviewStock(Source.Input.Program, JobOfFields(Now).Settings.Stock)
                                             : TPreviewStock{});
  ShowSource();
  WatchInput();
  emit Followed();
}

void TPreviewPanel::ShowSource() {
  SummaryLabel->setText(StatusLine(Source));
  const bool Read = Source.Status == psRead;
  FindingsLabel->setText(Read ? QString::fromUtf8(FindingsTally(Source.Input.Findings)) : QString());
  FindingsButton->setEnabled(Read && !Source.Input.Findings.empty());
  const QString CamHint = Read ? CamReadingHint(Source.Input.Findings, Source.ReadAs) : QString();
  const QString Refused = Read ? RefusedLinesHint(Source.Input.Findings, Source.ReadAs, Fields().ReadingChoice) : QString();
  // With one hint empty, joining them gives just the other; the line break is needed only for two.
  BannerLabel->setText(CamHint.isEmpty() || Refused.isEmpty() ? CamHint + Refused : CamHint + u'\n' + Refused);
  Banner->setVisible(!CamHint.isEmpty() || !Refused.isEmpty());
  // The button reads the file again as CAM output: shown where that is the hint.
  const TFindings &Findings = Source.Input.Findings;
  const auto IsCentresRelative = [](const TFinding &Finding) { return Finding.Kind == fkArcCentresRelative; };
  const bool CentresRelative =
      Read && Source.ReadAs == rdExact && std::any_of(Findings.begin(), Findings.end(), IsCentresRelative);
  // The button sits inside the banner, so it can be seen only while a hint keeps the banner open.
  BannerButton->setVisible(!CamHint.isEmpty() || CentresRelative);
  // Shape is dereferenced as soon as the status is psRead, so a reading must never have that
  // status without a shape.
  if (Read && !Source.Shape->Points.empty()) {
    const TPassCheck &Check = Source.Input.Summary.Check;
    // The second argument is true only when there are passes and the check found that they do not
    // clear the profile.
    Drawing->SetClearance(JobOfFields(Fields()).Settings.ZAxisClearance, Check.Passes && !Check.ClearsProfile);
  } else {
    Drawing->SetClearance(std::nullopt, false);
  }
  // The list exists once the findings have been opened; from then on it follows each new reading,
  // even while its dialog is open.
  if (FindingsList) FindingsList->setPlainText(QString::fromUtf8(FindingsText(Source.Input.Findings)));
}

void TPreviewPanel::WatchInput() {
  // The watch is set afresh each time, because Qt stops watching a file that was deleted or
  // replaced, as many programs do on saving. The test avoids Qt's warning about an empty list.
  if (!InputWatcher->files().isEmpty()) InputWatcher->removePaths(InputWatcher->files());
  if (Source.Status == psRead || Source.Status == psUnreadable)
    InputWatcher->addPath(QFile::decodeName(QByteArray::fromStdString(Source.Status == psRead ? Source.ReadPath
                                                                                              : Fields().InputPath)));
}

// The dialog is built on first use and kept, since closing it only hides it. It is not modal, so
// the fields can be edited beside it.
void TPreviewPanel::ShowFindings() {
  if (!FindingsDialog) {
    FindingsDialog = new QDialog(this);
    FindingsDialog->setObjectName(QStringLiteral("FindingsDialog"));
    FindingsDialog->setWindowTitle(QStringLiteral("Findings"));
    FindingsList = new QPlainTextEdit(FindingsDialog);
    FindingsList->setObjectName(QStringLiteral("FindingsList"));
    FindingsList->setReadOnly(true);
    // Each finding is read whole, its words and what became of them, without scrolling sideways.
    FindingsList->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Close, FindingsDialog);
    // A Close button has the reject role, so its click arrives as rejected.
    connect(Buttons, &QDialogButtonBox::rejected, FindingsDialog, &QDialog::close);
    auto *Layout = new QVBoxLayout(FindingsDialog);
    Layout->addWidget(FindingsList);
    Layout->addWidget(Buttons);
    FindingsDialog->resize(640, 360);
  }
  FindingsList->setPlainText(QString::fromUtf8(FindingsText(Source.Input.Findings)));
  FindingsDialog->show();
  FindingsDialog->raise();
  FindingsDialog->activateWindow();
}

} // namespace tornaline
