// tornaline-help-pdf HELP.md OUTPUT.pdf
//   Lays out the Markdown help text on A4 pages and writes it as the PDF the Help button opens.
// tornaline-help-pdf --png HELP.md FOLDER
//   Writes the same pages as page-1.png, page-2.png ... for a look at them without a PDF viewer.
// Runs at build time, under the offscreen platform.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr double PageWidthMm = 210, PageHeightMm = 297, MarginMm = 20, FooterMm = 10;

struct TPages {
  std::unique_ptr<QTextDocument> Document; // laid out for the device it paints on
  QRectF Body;                             // the text area of a page, in device pixels
  int Count = 0;
};

// Thin single-line table rules, a shaded heading row, and room around the headings.
void Style(QTextDocument &Help) {
  for (QTextFrame *Frame : Help.rootFrame()->childFrames()) {
    auto *Table = qobject_cast<QTextTable *>(Frame);
    if (!Table) continue;
    QTextTableFormat Format = Table->format();
    Format.setBorderCollapse(true);
    Format.setBorder(0.5);
    Format.setBorderBrush(QColor(0x99, 0x99, 0x99));
    Format.setCellSpacing(0);
    Format.setCellPadding(3);
    Format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    Table->setFormat(Format);
    for (int Column = 0; Column < Table->columns(); ++Column) {
      QTextTableCellFormat Cell = Table->cellAt(0, Column).format().toTableCellFormat();
      Cell.setBackground(QColor(0xEE, 0xEE, 0xEE));
      Table->cellAt(0, Column).setFormat(Cell);
    }
  }
  for (QTextBlock Block = Help.begin(); Block.isValid(); Block = Block.next()) {
    if (Block.blockFormat().nonBreakableLines()) {
      // Code lines are output lines: smaller, so the longest fit the page unbroken.
      QTextCursor Code(Block);
      Code.select(QTextCursor::BlockUnderCursor);
      QTextCharFormat Small;
      Small.setFontPointSize(8);
      Code.mergeCharFormat(Small);
    }
    if (Block.blockFormat().headingLevel() == 0) continue;
    QTextBlockFormat Format = Block.blockFormat();
    Format.setTopMargin(Format.headingLevel() == 1 ? 0 : 12);
    Format.setBottomMargin(4);
    QTextCursor(Block).setBlockFormat(Format);
  }
}

// Pictures, from files beside the help text, at the size they have on a 96 dpi screen and
// narrowed to the text's width. An image's width and height are given in pixels of a 96 dpi
// screen: the layout scales them to the device itself. False, with the picture's name in
// Missing, when one cannot be read.
bool FitImages(QTextDocument &Help, double BodyWidth, double DeviceDpi, QString &Missing) {
  struct TPlace {
    int Position, Length;
    QTextImageFormat Format;
  };
  QList<TPlace> Places;
  for (QTextBlock Block = Help.begin(); Block.isValid(); Block = Block.next())
    for (auto Fragment = Block.begin(); !Fragment.atEnd(); ++Fragment)
      if (Fragment.fragment().charFormat().isImageFormat())
        Places.append({Fragment.fragment().position(), Fragment.fragment().length(),
                       Fragment.fragment().charFormat().toImageFormat()});
  for (TPlace &Place : Places) {
    const QUrl Name(Place.Format.name());
    const QImage Picture(Help.baseUrl().resolved(Name).toLocalFile());
    if (Picture.isNull()) {
      Missing = Place.Format.name();
      return false;
    }
    Help.addResource(QTextDocument::ImageResource, Name, Picture);
    const double Width = std::min(BodyWidth * 96.0 / DeviceDpi, double(Picture.width()));
    Place.Format.setWidth(Width);
    Place.Format.setHeight(Width * Picture.height() / Picture.width());
    QTextCursor Cursor(&Help);
    Cursor.setPosition(Place.Position);
    Cursor.setPosition(Place.Position + Place.Length, QTextCursor::KeepAnchor);
    Cursor.setCharFormat(Place.Format);
  }
  return true;
}

// A heading with less than three of its own lines' height left below it on its page.
bool Stranded(const QTextDocument &Help, const QTextBlock &Block, double PageHeight) {
  const QRectF Place = Help.documentLayout()->blockBoundingRect(Block);
  const double PageEnd = (std::floor(Place.top() / PageHeight) + 1) * PageHeight;
  return PageEnd - Place.bottom() < 3 * Place.height();
}

void BreakBefore(QTextDocument &Help, int BlockNumber) {
  const QTextBlock Block = Help.findBlockByNumber(BlockNumber);
  QTextBlockFormat Format = Block.blockFormat();
  Format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  QTextCursor(Block).setBlockFormat(Format);
}

// Lays the help out for Device. A heading that would end a page starts the next one instead:
// each such heading found gets its page break and the layout starts again from the source.
TPages LayOutPages(const QTextDocument &Source, QPaintDevice &Device) {
  const double PixelsPerMm = Device.logicalDpiX() / 25.4;
  const QRectF Body(MarginMm * PixelsPerMm, MarginMm * PixelsPerMm, (PageWidthMm - 2 * MarginMm) * PixelsPerMm,
                    (PageHeightMm - 2 * MarginMm - FooterMm) * PixelsPerMm);
  QList<int> Breaks;
  for (;;) {
    TPages Pages{std::unique_ptr<QTextDocument>(Source.clone()), Body, 0};
    Pages.Document->setBaseUrl(Source.baseUrl());
    QString Missing; // already checked on the source
    FitImages(*Pages.Document, Body.width(), Device.logicalDpiX(), Missing);
    for (const int Block : Breaks) BreakBefore(*Pages.Document, Block);
    Pages.Document->documentLayout()->setPaintDevice(&Device);
    Pages.Document->setPageSize(Body.size());
    Pages.Count = Pages.Document->pageCount();
    bool Moved = false;
    for (QTextBlock Block = Pages.Document->begin(); Block.isValid() && !Moved; Block = Block.next()) {
      if (Block.blockFormat().headingLevel() == 0 || Breaks.contains(Block.blockNumber())) continue;
      if (Stranded(*Pages.Document, Block, Body.height())) {
        Breaks << Block.blockNumber();
        Moved = true;
      }
    }
    if (!Moved) return Pages;
  }
}

// The headings the contents list, in order: all but the title.
QList<QTextBlock> ListedHeadings(const QTextDocument &Help) {
  QList<QTextBlock> Headings;
  for (QTextBlock Block = Help.begin(); Block.isValid(); Block = Block.next())
    if (Block.blockFormat().headingLevel() >= 2) Headings << Block;
  return Headings;
}

// The contents after the title: each heading with its page, PageNumbers (blank the first time,
// when the pages are not known yet) in the headings' order.
void InsertContents(QTextDocument &Help, const QStringList &PageNumbers) {
  const QList<QTextBlock> Headings = ListedHeadings(Help);
  if (Headings.isEmpty()) return;
  QTextCursor Cursor(Help.begin());
  Cursor.movePosition(QTextCursor::EndOfBlock);
  QTextBlockFormat Title;
  Title.setTopMargin(6);
  Title.setBottomMargin(4);
  QTextCharFormat Bold;
  Bold.setFontWeight(QFont::Bold);
  Bold.setFontPointSize(Help.defaultFont().pointSizeF() * 1.2);
  Cursor.insertBlock(Title, Bold);
  Cursor.insertText(QStringLiteral("Contents"));
  QTextTableFormat Format;
  Format.setBorder(0);
  Format.setCellPadding(1);
  Format.setCellSpacing(0);
  Format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  Format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                    QTextLength(QTextLength::PercentageLength, 10)});
  Format.setBottomMargin(12);
  QTextTable *Table = Cursor.insertTable(Headings.size(), 2, Format);
  QTextCharFormat Plain;
  Plain.setFontPointSize(Help.defaultFont().pointSizeF());
  for (int Row = 0; Row < Headings.size(); ++Row) {
    QTextCursor Entry = Table->cellAt(Row, 0).firstCursorPosition();
    QTextBlockFormat Indent;
    Indent.setLeftMargin(14 * (Headings[Row].blockFormat().headingLevel() - 2));
    Entry.setBlockFormat(Indent);
    Entry.insertText(Headings[Row].text(), Plain);
    QTextCursor Page = Table->cellAt(Row, 1).firstCursorPosition();
    QTextBlockFormat Right;
    Right.setAlignment(Qt::AlignRight);
    Page.setBlockFormat(Right);
    Page.insertText(PageNumbers.value(Row), Plain);
  }
}

// The help laid out with its contents: once to find the headings' pages, once with them.
TPages LayOutWithContents(const QTextDocument &Help, QPaintDevice &Device) {
  std::unique_ptr<QTextDocument> Draft(Help.clone());
  Draft->setBaseUrl(Help.baseUrl());
  QStringList Blanks;
  for (int Row = 0; Row < ListedHeadings(Help).size(); ++Row) Blanks << QStringLiteral("00");
  InsertContents(*Draft, Blanks);
  const TPages Drafted = LayOutPages(*Draft, Device);
  QStringList Numbers;
  for (const QTextBlock &Heading : ListedHeadings(*Drafted.Document)) {
    const QRectF Place = Drafted.Document->documentLayout()->blockBoundingRect(Heading);
    Numbers << QString::number(int(std::floor(Place.top() / Drafted.Body.height())) + 1);
  }
  std::unique_ptr<QTextDocument> Final(Help.clone());
  Final->setBaseUrl(Help.baseUrl());
  InsertContents(*Final, Numbers);
  return LayOutPages(*Final, Device);
}

void PaintPage(const TPages &Pages, int Page, QPainter &Painter) {
  const QRectF Visible(0, Page * Pages.Body.height(), Pages.Body.width(), Pages.Body.height());
  Painter.save();
  Painter.translate(Pages.Body.left(), Pages.Body.top() - Visible.top());
  Painter.setClipRect(Visible);
  QAbstractTextDocumentLayout::PaintContext Context;
  Context.clip = Visible;
  Pages.Document->documentLayout()->draw(&Painter, Context);
  Painter.restore();

  QFont Font = Pages.Document->defaultFont();
  Font.setPointSizeF(Font.pointSizeF() * 0.8);
  Painter.setFont(QFont(Font, Painter.device()));
  Painter.setPen(Qt::darkGray);
  const QRectF Footer(Pages.Body.left(), Pages.Body.bottom(), Pages.Body.width(),
                      FooterMm * Painter.device()->logicalDpiY() / 25.4);
  Painter.drawText(Footer, Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Tornaline Help \u2013 page %1 of %2").arg(Page + 1).arg(Pages.Count));
}

bool WritePdf(const QTextDocument &Help, const QString &Path) {
  QPdfWriter Pdf(Path);
  Pdf.setTitle(QStringLiteral("Tornaline Help"));
  Pdf.setCreator(QStringLiteral("tornaline-help-pdf"));
  Pdf.setPageSize(QPageSize(QPageSize::A4));
  Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  Pdf.setResolution(600);
  const TPages Pages = LayOutWithContents(Help, Pdf);
  QPainter Painter;
  if (!Painter.begin(&Pdf)) return false;
  for (int Page = 0; Page < Pages.Count; ++Page) {
    if (Page > 0) Pdf.newPage();
    PaintPage(Pages, Page, Painter);
  }
  return Painter.end();
}

bool WritePngs(const QTextDocument &Help, const QString &Folder) {
  const double PixelsPerMm = 96 / 25.4;
  QImage Page(qRound(PageWidthMm * PixelsPerMm), qRound(PageHeightMm * PixelsPerMm), QImage::Format_RGB32);
  const TPages Pages = LayOutWithContents(Help, Page);
  for (int Number = 0; Number < Pages.Count; ++Number) {
    Page.fill(Qt::white);
    QPainter Painter(&Page);
    Painter.setRenderHint(QPainter::Antialiasing);
    PaintPage(Pages, Number, Painter);
    Painter.end();
    if (!Page.save(QDir(Folder).filePath(QStringLiteral("page-%1.png").arg(Number + 1)))) return false;
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication Application(argc, argv);
  QStringList Arguments = QGuiApplication::arguments().mid(1);
  const bool Png = !Arguments.isEmpty() && Arguments.first() == QStringLiteral("--png");
  if (Png) Arguments.removeFirst();
  if (Arguments.size() != 2) {
    std::fputs("usage: tornaline-help-pdf [--png] HELP.md OUTPUT\n", stderr);
    return 2;
  }
  QFile Source(Arguments[0]);
  if (!Source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "Cannot open file %s\n", qPrintable(Arguments[0]));
    return 1;
  }
  QTextDocument Help;
  QFont Font(QStringLiteral("DejaVu Sans"), 10);
  Font.setStyleHint(QFont::SansSerif);
  Help.setDefaultFont(Font);
  // Pictures are named relative to the help text, as a Markdown viewer finds them.
  Help.setBaseUrl(QUrl::fromLocalFile(QFileInfo(Arguments[0]).absolutePath() + u'/'));
  Help.setMarkdown(QString::fromUtf8(Source.readAll()));
  Style(Help);
  QString Missing;
  if (!FitImages(Help, 1e9, 96, Missing)) {
    std::fprintf(stderr, "Cannot open file %s\n", qPrintable(Missing));
    return 1;
  }
  if (!(Png ? WritePngs(Help, Arguments[1]) : WritePdf(Help, Arguments[1]))) {
    std::fprintf(stderr, "Cannot create file %s\n", qPrintable(Arguments[1]));
    return 1;
  }
  return 0;
}
