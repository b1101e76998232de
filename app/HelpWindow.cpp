/*
 * Shows the built-in help with a list of its headings beside it. The constructor loads the
 * Markdown text, then walks its blocks and stores each listed heading's block number in its list
 * item. Choosing a row sends that number back through ShowHeading, which asks the document's
 * layout where the block lies and scrolls there.
 */
#include "app/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>

// The resources live in the window's static library: they are registered by hand.
static void RegisterResources() { Q_INIT_RESOURCE(tornaline); }

namespace tornaline {

QIcon ProgramIcon() {
  RegisterResources();
  QIcon BuiltIn;
  for (const int Size : {32, 64, 256}) BuiltIn.addFile(QStringLiteral(":/icons/tornaline-%1.png").arg(Size));
  return BuiltIn;
}

THelpWindow::THelpWindow(QWidget *Parent) : QWidget(Parent, Qt::Window) {
  // Must come before setSource, which reads the text from these resources.
  RegisterResources();
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Tornaline Help"));
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("HelpBrowser"));
  Browser->setOpenExternalLinks(true);
  // The pictures are named relative to the text, as in the PDF.
  Browser->setSource(QUrl(HelpResource), QTextDocument::MarkdownResource);
  Contents = new QListWidget(this);
  Contents->setObjectName(QStringLiteral("HelpContents"));
  for (QTextBlock Block = Browser->document()->begin(); Block.isValid(); Block = Block.next()) {
    const int Level = Block.blockFormat().headingLevel();
    // Level 0 is ordinary text and level 1 the title; a level 3 heading is indented by 2 * (3 - 2)
    // = 2 spaces.
    if (Level < 2) continue;
    auto *Item = new QListWidgetItem(QString(2 * (Level - 2), u' ') + Block.text(), Contents);
    Item->setData(Qt::UserRole, Block.blockNumber());
  }
  connect(Contents, &QListWidget::currentRowChanged, this, &THelpWindow::ShowHeading);

  auto *Split = new QSplitter(this);
  Split->addWidget(Contents);
  Split->addWidget(Browser);
  Split->setStretchFactor(1, 1);
  Split->setSizes({200, 640});
  auto *Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Split);
  resize(880, 640);
}

void THelpWindow::ShowHeading(int Row) {
  // The list reports row -1 when no item is current.
  if (Row < 0) return;
  const QTextBlock Block = Browser->document()->findBlockByNumber(Contents->item(Row)->data(Qt::UserRole).toInt());
  const QRectF Place = Browser->document()->documentLayout()->blockBoundingRect(Block);
  // The scroll bar limits the value to its range, so a heading near the end may stay below the
  // top.
  Browser->verticalScrollBar()->setValue(qRound(Place.top()));
}

} // namespace tornaline
