#pragma once
// A stop message too long for a message box: the whole text in a read-only view that scrolls,
// at a size that fits the screen, with the details below it on request and one OK button.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tornaline {

// More lines than a message box shows whole on a small screen.
constexpr int LongMessageLines = 25;

// True when Text has more than LongMessageLines lines.
bool IsLongMessage(const QString &Text);

class TReportDialog : public QDialog {
  Q_OBJECT

public:
  TReportDialog(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details);

  QPlainTextEdit *ReportText;
  QPlainTextEdit *ReportDetails; // hidden until asked for; absent without details
  QPushButton *DetailsButton;    // absent without details
  QPushButton *OkButton;
};

} // namespace tornaline
