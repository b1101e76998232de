#include "app/UserDialogs.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "app/ReportDialog.h"

namespace tornaline {

namespace {

std::optional<QString> ChooseFileWithQt(QWidget *Owner, const TFileDialogSetup &Setup) {
  QFileDialog Dialog(Owner, Setup.Title, Setup.InitialDir);
  Dialog.setNameFilters(Setup.Filters);
  // The descriptions already name their patterns.
  Dialog.setOption(QFileDialog::HideNameFilterDetails);
  Dialog.setDefaultSuffix(Setup.DefaultSuffix);
  if (Setup.Kind == fdkOpen) {
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, Setup.Kind == fdkSave);
  }
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Dialog.selectedFiles().constFirst();
}

void ShowStopMessageWithQt(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details) {
  // A message box grows with its text: a report of thousands of lines would take seconds to
  // lay out and reach below the screen; its details, too, are laid out whole before it shows.
  if (IsLongMessage(Text) || IsLongMessage(Details)) {
    TReportDialog Report(Owner, Text, Caption, Details);
    Report.exec();
    return;
  }
  QMessageBox Box(QMessageBox::Critical, Caption, Text, QMessageBox::Ok, Owner);
  Box.setTextFormat(Qt::PlainText); // a path with "<" in it is not markup
  if (!Details.isEmpty()) Box.setDetailedText(Details);
  Box.exec();
}

// How long a desktop opener takes at most to find that no program takes the document; one
// that ends later has run the viewer until the user closed it.
constexpr qint64 OpenerVerdictMilliseconds = 15000;

void OpenWithDesktop(const QUrl &Document, const std::function<void()> &NoViewer) {
  // xdg-open says by its exit status whether a program took the document; Qt's own opener
  // only whether it could start xdg-open.
  const QString Opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (Opener.isEmpty()) {
    if (!QDesktopServices::openUrl(Document)) NoViewer();
    return;
  }
  auto *Process = new QProcess;
  Process->setProgram(Opener);
  Process->setArguments({Document.isLocalFile() ? Document.toLocalFile() : Document.toString()});
  Process->setStandardOutputFile(QProcess::nullDevice());
  Process->setStandardErrorFile(QProcess::nullDevice());
  auto Started = std::make_shared<QElapsedTimer>();
  Started->start();
  QObject::connect(Process, &QProcess::finished, Process,
                   [Process, NoViewer, Started](int Code, QProcess::ExitStatus Status) {
                     if ((Status != QProcess::NormalExit || Code != 0) &&
                         Started->elapsed() < OpenerVerdictMilliseconds)
                       NoViewer();
                     Process->deleteLater();
                   });
  QObject::connect(Process, &QProcess::errorOccurred, Process, [Process, NoViewer](QProcess::ProcessError Error) {
    if (Error != QProcess::FailedToStart) return;
    NoViewer();
    Process->deleteLater();
  });
  // Left running when the program ends: the viewer it started stays open.
  Process->start();
}

} // namespace

TUserDialogs QtUserDialogs() { return {ChooseFileWithQt, ShowStopMessageWithQt, OpenWithDesktop}; }

TUserDialogs &UserDialogs() {
  static TUserDialogs Dialogs = QtUserDialogs();
  return Dialogs;
}

} // namespace tornaline
