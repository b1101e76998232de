#include "app/ProfilePreview.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tornaline {

namespace {

// Room around the drawing for the start marker, the pen and the scale bar.
constexpr double Margin = 22.0;

// More line points than a smooth pen draws in a blink.
constexpr std::size_t DenseLinePoints = 40000;

// Adds Point unless it lies within half a pixel of the last one: a long program draws as
// fast as a short one of the same look.
void AppendVisible(QPolygonF &Line, const QPointF &Point) {
  if (Line.isEmpty() || std::abs(Point.x() - Line.back().x()) + std::abs(Point.y() - Line.back().y()) >= 0.5)
    Line << Point;
}

QPolygonF ScreenLine(const TPreviewShape &Shape, const TPreviewStroke &Stroke, const TViewMapping &Mapping,
                     double Mirror) {
  QPolygonF Line;
  for (std::size_t I = Stroke.Begin; I < Stroke.End; ++I) {
    const TPreviewPoint &Point = Shape.Points[I];
    AppendVisible(Line, {ScreenX(Mapping, Point.X), ScreenY(Mapping, Mirror * Point.Z)});
  }
  const TPreviewPoint &Last = Shape.Points[Stroke.End - 1];
  const QPointF End(ScreenX(Mapping, Last.X), ScreenY(Mapping, Mirror * Last.Z));
  if (Line.back() != End) Line.back() = End;
  return Line;
}

QString LengthText(double Millimetres) {
  return Millimetres >= 1000.0 ? QString::number(Millimetres / 1000.0, 'g', 6) + QStringLiteral(" m")
                               : QString::number(Millimetres, 'g', 6) + QStringLiteral(" mm");
}

void DrawArrow(QPainter &Painter, const QPointF &From, const QPointF &Way, double Length) {
  const QPointF Tip = From + Way * Length;
  const QPointF Side(-Way.y(), Way.x());
  Painter.drawLine(From, Tip - Way * 6.0);
  Painter.drawPolygon(QPolygonF{Tip, Tip - Way * 9.0 + Side * 4.5, Tip - Way * 9.0 - Side * 4.5});
}

} // namespace

TProfilePreview::TProfilePreview(QWidget *Parent)
    : QWidget(Parent), Drawn(std::make_shared<const TPreviewShape>()) {
  setObjectName(QStringLiteral("ProfilePreview"));
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(QStringLiteral("Profile preview"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TProfilePreview::SetShape(std::shared_ptr<const TPreviewShape> Shape) {
  Drawn = Shape ? std::move(Shape) : std::make_shared<const TPreviewShape>();
  Paths = {};
  Picture = QPixmap();
  update();
}

void TProfilePreview::SetSpiral(std::shared_ptr<const TPreviewShape> Spiral) {
  if (Spiral == DrawnSpiral) return;
  DrawnSpiral = std::move(Spiral);
  Paths = {};
  Picture = QPixmap();
  update();
}

void TProfilePreview::SetOutline(std::shared_ptr<const TPreviewShape> Outline) {
  if (Outline == DrawnOutline) return;
  DrawnOutline = std::move(Outline);
  Paths = {};
  Picture = QPixmap();
  update();
}

void TProfilePreview::SetClearance(std::optional<double> Z, bool ClearanceReached) {
  if (Z && !std::isfinite(*Z)) Z.reset();
  if (Z == ClearanceZ && ClearanceReached == Reached) return;
  ClearanceZ = Z;
  Reached = ClearanceReached;
  Paths = {}; // the fit takes the plane in
  Picture = QPixmap();
  update();
}

void TProfilePreview::SetStock(TPreviewStock Stock) {
  const bool Same = Stock.Radius == DrawnStock.Radius && Stock.Levels == DrawnStock.Levels;
  DrawnStock = std::move(Stock);
  if (Same) return;
  Paths = {}; // the fit takes the stock in
  Picture = QPixmap();
  update();
}

TViewMapping TProfilePreview::Mapping() const {
  TPreviewBox Box = WithStock(Drawn->Box, DrawnStock);
  if (!Box.Empty && ClearanceZ) {
    Box.MinZ = std::min(Box.MinZ, *ClearanceZ);
    Box.MaxZ = std::max(Box.MaxZ, *ClearanceZ);
  }
  return FitView(Box, width(), height(), Margin);
}

void TProfilePreview::UpdatePaths() {
  if (Paths.Size == size()) return;
  Paths = {};
  Paths.Size = size();
  const TViewMapping View = Mapping();
  const TPreviewShape &Shape = *Drawn;
  for (const TPreviewStroke &Stroke : Shape.Strokes) {
    (Stroke.Kind == skRapid ? Paths.Rapids : Paths.Feeds).push_back(ScreenLine(Shape, Stroke, View, 1.0));
    Paths.Mirrored.push_back(ScreenLine(Shape, Stroke, View, -1.0));
    Paths.LinePoints += 2 * Paths.Mirrored.back().size();
  }
  if (DrawnOutline)
    for (const TPreviewStroke &Stroke : DrawnOutline->Strokes)
      if (Stroke.Kind == skFeed) Paths.Outline.push_back(ScreenLine(*DrawnOutline, Stroke, View, 1.0));
  if (DrawnSpiral)
    for (const TPreviewStroke &Stroke : DrawnSpiral->Strokes)
      Paths.Spiral.push_back(ScreenLine(*DrawnSpiral, Stroke, View, 1.0));
  // The part the passes leave when Z 0 is the axis: each run of columns the profile crosses,
  // from its radius above the axis to the same below.
  const std::vector<double> Radii = PartRadii(Shape, View, width());
  for (std::size_t Column = 0; Column < Radii.size();) {
    if (std::isnan(Radii[Column])) {
      ++Column;
      continue;
    }
    QPolygonF Top, Bottom;
    for (; Column < Radii.size() && !std::isnan(Radii[Column]); ++Column) {
      const double Left = static_cast<double>(Column), Right = Left + 1.0;
      Top << QPointF(Left, ScreenY(View, Radii[Column])) << QPointF(Right, ScreenY(View, Radii[Column]));
      Bottom << QPointF(Left, ScreenY(View, -Radii[Column])) << QPointF(Right, ScreenY(View, -Radii[Column]));
    }
    std::reverse(Bottom.begin(), Bottom.end());
    Paths.Part.push_back(Top + Bottom);
  }
}

void TProfilePreview::changeEvent(QEvent *Event) {
  if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::FontChange ||
      Event->type() == QEvent::StyleChange)
    Picture = QPixmap();
  QWidget::changeEvent(Event);
}

void TProfilePreview::paintEvent(QPaintEvent *) {
  const qreal Ratio = devicePixelRatioF();
  if (Picture.isNull() || Picture.size() != size() * Ratio) {
    Picture = QPixmap(size() * Ratio);
    Picture.setDevicePixelRatio(Ratio);
    QPainter Painter(&Picture);
    Draw(Painter);
  }
  QPainter(this).drawPixmap(0, 0, Picture);
}

void TProfilePreview::Draw(QPainter &Painter) {
  Painter.setFont(font());
  Painter.fillRect(rect(), palette().base());
  Painter.setPen(palette().mid().color());
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (Drawn->Points.empty()) {
    Painter.setPen(palette().placeholderText().color());
    Painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No profile to draw"));
    return;
  }
  UpdatePaths();
  const TViewMapping View = Mapping();
  Painter.setRenderHint(QPainter::Antialiasing);

  Painter.setPen(Qt::NoPen);
  Painter.setBrush(PreviewPartColour);
  Painter.setRenderHint(QPainter::Antialiasing, false); // whole pixel columns
  for (const QPolygonF &Outline : Paths.Part) Painter.drawPolygon(Outline);
  Painter.setRenderHint(QPainter::Antialiasing);

  // The stock's outline, solid, and the roughing layers, dotted, across the profile and mirrored.
  if (DrawnStock.Radius > 0.0) {
    const double Left = ScreenX(View, Drawn->Box.MinX), Right = ScreenX(View, Drawn->Box.MaxX);
    const auto Across = [&](double Z) {
      for (const double Side : {1.0, -1.0})
        Painter.drawLine(QPointF(Left, ScreenY(View, Side * Z)), QPointF(Right, ScreenY(View, Side * Z)));
    };
    Painter.setPen(QPen(PreviewStockColour, 1.0, Qt::DotLine));
    for (const double Level : DrawnStock.Levels) Across(Level);
    Painter.setPen(QPen(PreviewStockColour, 1.5));
    Across(DrawnStock.Radius);
  }

  // The rotary axis.
  const double AxisY = ScreenY(View, 0.0);
  Painter.setPen(QPen(palette().mid().color(), 1.0, Qt::DashDotLine));
  Painter.drawLine(QPointF(1.0, AxisY), QPointF(width() - 1.0, AxisY));

  // Smooth wide pens take seconds over a scribble of hundreds of thousands of points; plain
  // one-pixel lines draw it at once.
  const bool Dense = Paths.LinePoints > DenseLinePoints;
  const auto Pen = [Dense](const QColor &Colour, double Width, Qt::PenStyle Style = Qt::SolidLine) {
    return QPen(Colour, Dense ? 0.0 : Width, Style, Qt::RoundCap, Qt::RoundJoin);
  };
  Painter.setRenderHint(QPainter::Antialiasing, !Dense);
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(Pen(PreviewMirrorColour, 1.5));
  for (const QPolygonF &Line : Paths.Mirrored) Painter.drawPolyline(Line);
  Painter.setPen(Pen(PreviewRapidColour, 1.5, Qt::DashLine));
  for (const QPolygonF &Line : Paths.Rapids) Painter.drawPolyline(Line);
  Painter.setPen(Pen(PreviewFeedColour, 2.0));
  for (const QPolygonF &Line : Paths.Feeds) Painter.drawPolyline(Line);
  Painter.setPen(Pen(PreviewStockColour, 1.0, Qt::DotLine));
  for (const QPolygonF &Line : Paths.Outline) Painter.drawPolyline(Line);
  Painter.setPen(Pen(PreviewStartColour, 1.0));
  for (const QPolygonF &Line : Paths.Spiral) Painter.drawPolyline(Line);
  Painter.setRenderHint(QPainter::Antialiasing);

  if (Drawn->HasStart) {
    const QPointF Start(ScreenX(View, Drawn->Start.X), ScreenY(View, Drawn->Start.Z));
    Painter.setPen(QPen(PreviewStartColour, 2.0));
    Painter.setBrush(PreviewStartColour);
    Painter.drawEllipse(Start, 4.0, 4.0);
    DrawArrow(Painter, Start, QPointF(Drawn->Heading.X, -Drawn->Heading.Z), 30.0);
  }

  // The plane the tool rises to between passes; the A axis turns with the tool on it.
  if (ClearanceZ) {
    const double PlaneY = std::floor(ScreenY(View, *ClearanceZ)) + 0.5; // on a pixel row, crisp
    const QColor Colour = Reached ? PreviewClashColour : PreviewClearanceColour;
    Painter.setPen(QPen(Colour, Reached ? 2.0 : 1.0, Qt::DashLine));
    Painter.drawLine(QPointF(1.0, PlaneY), QPointF(width() - 1.0, PlaneY));
    Painter.setPen(Colour);
    const QString Text = Reached ? QStringLiteral("The profile reaches the clearance plane") : QStringLiteral("Clearance");
    const double TextY = PlaneY - 4.0 < fontMetrics().ascent() ? PlaneY + fontMetrics().ascent() + 2.0 : PlaneY - 4.0;
    Painter.drawText(QPointF(width() - 8.0 - fontMetrics().horizontalAdvance(Text), TextY), Text);
  }

  // The axes' names: X along the rotary axis, Z (the fragment's Y) up.
  Painter.setPen(palette().text().color());
  Painter.drawText(QPointF(width() - 8.0 - fontMetrics().horizontalAdvance(u'X'), AxisY + fontMetrics().ascent() + 2.0),
                   QStringLiteral("X"));
  Painter.drawText(QPointF(6.0, fontMetrics().ascent() + 4.0), QStringLiteral("Z"));

  // A scale bar, so a half-millimetre part and a two-metre one are told apart at a glance; a
  // drawing without a profile to cut has no size to tell.
  const double Bar = Drawn->HasStart ? ScaleBarLength(View, width() / 4.0) : 0.0;
  if (Bar > 0.0) {
    const double Left = 8.0, Base = height() - 8.0, Right = Left + Bar * View.Scale;
    Painter.setPen(QPen(palette().text().color(), 1.0));
    Painter.drawLine(QPointF(Left, Base), QPointF(Right, Base));
    Painter.drawLine(QPointF(Left, Base - 3.0), QPointF(Left, Base + 3.0));
    Painter.drawLine(QPointF(Right, Base - 3.0), QPointF(Right, Base + 3.0));
    Painter.drawText(QPointF(Right + 5.0, Base + 4.0), LengthText(Bar));
  }
}

} // namespace tornaline
