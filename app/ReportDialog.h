#pragma once
// A stop message too long for a message box: the whole text in a read-only view that scrolls,
// at a size that fits the screen, with the details below it on request and one OK button.
// The views show a text's lines through a list model: tens of thousands of lines show at once,
// where a text document would lay each one out first.
#include <QAbstractListModel>
#include <QDialog>

class QListView;
class QPushButton;

namespace tornaline {

// More lines than a message box shows whole on a small screen.
constexpr int LongMessageLines = 25;

// True when Text has more than LongMessageLines lines.
bool IsLongMessage(const QString &Text);

// The lines of one text, one row each (a last line break opens no row). Qt::DisplayRole shows
// a tab as four blanks; Qt::EditRole gives the line as it stands in the text.
class TTextLines : public QAbstractListModel {
  Q_OBJECT

public:
  TTextLines(const QString &Text, QObject *Parent);
  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  // The rows Rows, each followed by a line break, as the text held them.
  QString LinesText(const QModelIndexList &Rows) const;
  // The whole text again.
  QString Text() const { return Whole; }

private:
  QString Whole;
  QList<qsizetype> Starts; // where each line begins; one more entry: the end
};

class TReportDialog : public QDialog {
  Q_OBJECT

public:
  TReportDialog(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details);

  QListView *ReportText;
  QListView *ReportDetails;   // made when first asked for; absent without details
  QPushButton *DetailsButton; // absent without details
  QPushButton *OkButton;
  // Shows or hides the details, as the button does.
  void ToggleDetails();

private:
  QString Details;
};

} // namespace tornaline
