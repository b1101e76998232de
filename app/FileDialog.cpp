/*
 * Hands the current Setup to the user dialogs at each Execute, so changes made between calls
 * count.
 */
#include "app/FileDialog.h"

namespace tornaline {

TFileDialog::TFileDialog(const QString &Name, const TFileDialogSetup &Setup, QObject *Parent)
    : QObject(Parent), Setup(Setup) {
  setObjectName(Name);
}

std::optional<QString> TFileDialog::Execute(QWidget *Owner) const { return UserDialogs().ChooseFile(Owner, Setup); }

} // namespace tornaline
