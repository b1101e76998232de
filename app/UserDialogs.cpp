#include "app/UserDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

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
    Dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Dialog.selectedFiles().constFirst();
}

void ShowStopMessageWithQt(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details) {
  QMessageBox Box(QMessageBox::Critical, Caption, Text, QMessageBox::Ok, Owner);
  Box.setTextFormat(Qt::PlainText); // a path with "<" in it is not markup
  if (!Details.isEmpty()) Box.setDetailedText(Details);
  Box.exec();
}

} // namespace

TUserDialogs QtUserDialogs() {
  return {ChooseFileWithQt, ShowStopMessageWithQt, [](const QUrl &Document) { QDesktopServices::openUrl(Document); }};
}

TUserDialogs &UserDialogs() {
  static TUserDialogs Dialogs = QtUserDialogs();
  return Dialogs;
}

} // namespace tornaline
