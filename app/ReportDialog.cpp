/*
 * Shows a long report and its optional details as lists of lines, so that only the rows in sight
 * need drawing. TTextLines keeps the whole text with an index of line starts, and cuts a row out
 * of it when the view asks. NewLinesView puts such a model behind each view and adds copying.
 * TReportDialog builds the message view at once, but the details view only at the first
 * ToggleDetails, which later calls just show or hide.
 */
#include "app/ReportDialog.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace tornaline {

namespace {

// The model and the copy action are children of the view and go with it, so the pointers the
// lambda holds stay good as long as it can be called.
QListView *NewLinesView(const char *Name, const QString &Text, QWidget *Parent) {
  auto *View = new QListView(Parent);
  View->setObjectName(QLatin1String(Name));
  auto *Lines = new TTextLines(Text, View);
  View->setModel(Lines);
  View->setUniformItemSizes(true); // no row measured but the first
  View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View->setSelectionMode(QAbstractItemView::ExtendedSelection);
  View->setWordWrap(false);
  View->setTextElideMode(Qt::ElideNone);
  // Ctrl+C copies the rows chosen, as the text held them.
  auto *Copy = new QAction(View);
  Copy->setShortcut(QKeySequence::Copy);
  Copy->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(Copy, &QAction::triggered, View, [View, Lines] {
    QModelIndexList Rows = View->selectionModel()->selectedRows();
    // The selection model gives rows in the order of selection; without the sort, lines picked
    // from the bottom up would be copied in that order.
    std::sort(Rows.begin(), Rows.end());
    QGuiApplication::clipboard()->setText(Lines->LinesText(Rows));
  });
  View->addAction(Copy);
  return View;
}

} // namespace

bool IsLongMessage(const QString &Text) { return Text.count(u'\n') > LongMessageLines; }

TTextLines::TTextLines(const QString &Text, QObject *Parent) : QAbstractListModel(Parent), Whole(Text) {
  Starts.reserve(Whole.count(u'\n') + 2);
  Starts << 0;
  // "ab\ncd" gives the starts 0, 3 and then 6, one past the end, as if a break followed "cd".
  // "ab\n" gives 0 and 3, which is one row, and an empty text gives 0 alone, which is none.
  for (qsizetype At = Whole.indexOf(u'\n'); At >= 0; At = Whole.indexOf(u'\n', At + 1)) Starts << At + 1;
  if (Starts.back() != Whole.size()) Starts << Whole.size() + 1; // the last line has no break
}

int TTextLines::rowCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : int(Starts.size() - 1);
}

QVariant TTextLines::data(const QModelIndex &Index, int Role) const {
  if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole)) return QVariant();
  const qsizetype Begin = Starts[Index.row()];
  // The next start less one is this line's break, which is left out: in "ab\ncd" row 1 is mid(3, 6
  // - 1 - 3), "cd".
  QString Line = Whole.mid(Begin, Starts[Index.row() + 1] - 1 - Begin);
  return Role == Qt::DisplayRole ? Line.replace(u'\t', QStringLiteral("    ")) : Line;
}

QString TTextLines::LinesText(const QModelIndexList &Rows) const {
  QString Text;
  // Qt::EditRole keeps the tabs that the display turns into blanks.
  for (const QModelIndex &Row : Rows) Text += data(Row, Qt::EditRole).toString() + u'\n';
  return Text;
}

TReportDialog::TReportDialog(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details)
    : QDialog(Owner), ReportDetails(nullptr), DetailsButton(nullptr), Details(Details) {
  setObjectName(QStringLiteral("ReportDialog"));
  setWindowTitle(Caption);
  auto *Icon = new QLabel(this);
  const int IconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(IconSize, IconSize));
  ReportText = NewLinesView("ReportText", Text, this);

  auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  OkButton = Buttons->button(QDialogButtonBox::Ok);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto *Top = new QHBoxLayout;
  Top->addWidget(Icon, 0, Qt::AlignTop);
  Top->addWidget(ReportText, 1);
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Top, 1);
  if (!Details.isEmpty()) {
    DetailsButton = Buttons->addButton(QStringLiteral("Show Details..."), QDialogButtonBox::ActionRole);
    DetailsButton->setObjectName(QStringLiteral("DetailsButton"));
    connect(DetailsButton, &QPushButton::clicked, this, &TReportDialog::ToggleDetails);
  }
  Layout->addWidget(Buttons);
  OkButton->setDefault(true);
  OkButton->setFocus();

  // Room for a good part of the text, never more than the screen gives.
  QSize Size(640, 420);
  // The owner's screen counts, since the dialog is not yet shown and may not be on it.
  if (const QScreen *Screen = Owner ? Owner->screen() : screen())
    Size = Size.boundedTo(Screen->availableGeometry().size() * 9 / 10);
  resize(Size);
}

void TReportDialog::ToggleDetails() {
  if (!DetailsButton) return;
  if (!ReportDetails) {
    ReportDetails = NewLinesView("ReportDetails", Details, this);
    ReportDetails->hide();
    // Index 1 lies between the message row and the buttons; the cast relies on the constructor's
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, ReportDetails, 1);
  }
  // A view just made was hidden above, so the first call shows it.
  const bool Show = ReportDetails->isHidden();
  ReportDetails->setVisible(Show);
  DetailsButton->setText(Show ? QStringLiteral("Hide Details...") : QStringLiteral("Show Details..."));
}

} // namespace tornaline
