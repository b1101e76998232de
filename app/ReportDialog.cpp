#include "app/ReportDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tornaline {

namespace {

QPlainTextEdit *NewTextView(const char *Name, const QString &Text, QWidget *Parent) {
  auto *View = new QPlainTextEdit(Parent);
  View->setObjectName(QLatin1String(Name));
  View->setReadOnly(true);
  View->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Laid out a block at a time as it scrolls: tens of thousands of lines show at once.
  View->setPlainText(Text);
  return View;
}

} // namespace

bool IsLongMessage(const QString &Text) { return Text.count(u'\n') > LongMessageLines; }

TReportDialog::TReportDialog(QWidget *Owner, const QString &Text, const QString &Caption, const QString &Details)
    : QDialog(Owner), ReportDetails(nullptr), DetailsButton(nullptr) {
  setObjectName(QStringLiteral("ReportDialog"));
  setWindowTitle(Caption);
  auto *Icon = new QLabel(this);
  const int IconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(IconSize, IconSize));
  Icon->setAlignment(Qt::AlignTop);
  ReportText = NewTextView("ReportText", Text, this);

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
    ReportDetails = NewTextView("ReportDetails", Details, this);
    ReportDetails->hide();
    Layout->addWidget(ReportDetails, 1);
    connect(DetailsButton, &QPushButton::clicked, this, [this] {
      const bool Show = ReportDetails->isHidden();
      ReportDetails->setVisible(Show);
      DetailsButton->setText(Show ? QStringLiteral("Hide Details...") : QStringLiteral("Show Details..."));
    });
  }
  Layout->addWidget(Buttons);
  OkButton->setDefault(true);
  OkButton->setFocus();

  // Room for a good part of the text, never more than the screen gives.
  QSize Size(640, 420);
  if (const QScreen *Screen = Owner ? Owner->screen() : screen())
    Size = Size.boundedTo(Screen->availableGeometry().size() * 9 / 10);
  resize(Size);
}

} // namespace tornaline
