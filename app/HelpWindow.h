#pragma once
// The help inside the program, for a desktop without a PDF viewer: the same text the PDF is
// made from, with its pictures, and its headings listed beside it to jump to.
#include <QIcon>
#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace tornaline {

// The program's icon: bitmaps built in, which show without an image plugin (a theme's SVG
// shows nothing where the SVG plugin is missing). The resources are registered on the way.
QIcon ProgramIcon();

// Where the help text lies among the program's resources; its pictures lie beside it.
inline const QString HelpResource = QStringLiteral("qrc:/help/help.md");

class THelpWindow : public QWidget {
  Q_OBJECT

public:
  explicit THelpWindow(QWidget *Parent = nullptr);

  QTextBrowser *Browser;
  QListWidget *Contents; // the headings, in order; a click shows the heading at the top

private:
  void ShowHeading(int Row);
};

} // namespace tornaline
