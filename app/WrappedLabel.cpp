#include "app/WrappedLabel.h"

namespace tornaline {

TWrappedLabel::TWrappedLabel(const QString &Text, QWidget *Parent) : QLabel(Text, Parent) { setWordWrap(true); }

QSize TWrappedLabel::minimumSizeHint() const {
  QSize Hint = QLabel::minimumSizeHint();
  // Before a layout has placed it the label's width is arbitrary: its one-line minimum serves.
  if (testAttribute(Qt::WA_Resized) || testAttribute(Qt::WA_WState_Visible)) {
    AskedHeight = text().isEmpty() ? 0 : heightForWidth(width());
    Hint.setHeight(qMax(Hint.height(), AskedHeight));
  }
  return Hint;
}

void TWrappedLabel::resizeEvent(QResizeEvent *Event) {
  QLabel::resizeEvent(Event);
  // A new width may take another number of lines: the layout asks again.
  if (!text().isEmpty() && heightForWidth(width()) != AskedHeight) updateGeometry();
}

} // namespace tornaline
