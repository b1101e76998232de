#pragma once
// A word-wrapped label that never gets less height than its text takes at its width. Qt's
// layouts size a window from each label's one-line minimum, so a window made small, or a note
// that gains a line, would cut wrapped text; this label asks for its lines instead.
#include <QLabel>

namespace tornaline {

class TWrappedLabel : public QLabel {
public:
  explicit TWrappedLabel(const QString &Text, QWidget *Parent = nullptr);

  // The narrowest a word allows, as tall as the text takes at the width the label has now.
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  mutable int AskedHeight = -1; // what minimumSizeHint last answered
};

} // namespace tornaline
