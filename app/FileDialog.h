#pragma once
// A file dialog as a part of the window: its setup lives while the window does, so its
// initial folder follows the files the user chooses.
#include <QObject>
#include <optional>

#include "app/UserDialogs.h"

namespace tornaline {

class TFileDialog : public QObject {
  Q_OBJECT

public:
  TFileDialog(const QString &Name, const TFileDialogSetup &Setup, QObject *Parent);

  // Shows the dialog modally; the chosen full path, or nothing when cancelled.
  std::optional<QString> Execute(QWidget *Owner) const;

  TFileDialogSetup Setup;
};

} // namespace tornaline
