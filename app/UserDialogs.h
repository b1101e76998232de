#pragma once
// The modal dialogs and the document opener of the window, as functions that can be swapped:
// the program uses Qt's, the tests answer in their place without a person at the screen.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace tornaline {

enum TFileDialogKind : std::uint8_t {
  fdkOpen, // only an existing file may be chosen
  fdkSave, // any name; no question about an existing file (the run refuses to overwrite)
  fdkReplace, // any name; an existing file is replaced only once the user has confirmed it
};

struct TFileDialogSetup {
  TFileDialogKind Kind = fdkOpen;
  QString Title;
  QStringList Filters;   // Qt name filters: "description (patterns)"
  QString DefaultSuffix; // added to a typed name without one, without the dot
  QString InitialDir;    // empty: the dialog's own choice
};

struct TUserDialogs {
  // The chosen file's full path; nothing when the user cancels.
  std::function<std::optional<QString>(QWidget *Owner, const TFileDialogSetup &Setup)> ChooseFile;
  // A modal message box with the stop icon and one OK button; Details, when not empty, is
  // its detailed text, shown on request below the message.
  std::function<void(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details)>
      ShowStopMessage;
  // Hands a document (or a folder) to the desktop's viewer; NoViewer is called, at once or
  // once the desktop has said so, when no program takes it.
  std::function<void(const QUrl &Document, const std::function<void()> &NoViewer)> OpenDocument;
};

// Qt's file dialog and message box (a scrolling report for a long text), and xdg-open.
TUserDialogs QtUserDialogs();

// The dialogs in use; they start as Qt's.
TUserDialogs &UserDialogs();

} // namespace tornaline
