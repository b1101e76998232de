#pragma once
// The part the passes turn, in 3D: the turned surface shaded under a light, the pass lines on
// it, the start of the first pass and, when its radius is set, the stock as a translucent
// cylinder. Drag to turn, wheel to zoom, double-click for the first view again. Drawn with
// QPainter, faces sorted far to near, so it draws wherever the window does, offscreen too.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shape/PartMesh.h"
#include "app/PreviewSource.h"

namespace tornaline {

// What the view shows: the profile as the preview read it and the angles of the passes.
struct TPartInput {
  std::shared_ptr<const TPreviewShape> Shape; // none: nothing read
  double TotalAngle = 360.0;
  double StepAngle = 5.0;
  std::shared_ptr<const TSpiralPath> Spiral = nullptr; // spiral finishing: drawn over the part
};

// The preview's reading with the angles of Fields, and its helix.
TPartInput PartInputOf(const TPreviewSource &Source, const TRunFields &Fields);

// The line under the part: "72 passes, a line at each", "1,440 passes, a line at every 20th".
QString PassLinesText(std::size_t Passes, std::size_t PassesPerLine);

// How the part is seen.
struct TPartTurn {
  double Yaw = -30.0;  // degrees about the screen's upright
  double Pitch = 25.0; // degrees the top leans towards the viewer
  double Zoom = 1.0;
};

class TPartView : public QWidget {
  Q_OBJECT

public:
  explicit TPartView(QWidget *Parent = nullptr);

  // Asked for what to show each time the view draws; the part is built again when it changes.
  std::function<TPartInput()> Input = [] { return TPartInput(); };

  // The stock's radius in mm; none (the default) draws no stock.
  void SetStockRadius(std::optional<double> Radius);
  // Builds the part from Input now when Input or the stock changed since the last build.
  void Follow();
  const TPartMesh &Mesh() const { return Built; }
  const TPartTurn &Turn() const { return Viewed; }
  void SetTurn(const TPartTurn &Turn);
  void ResetTurn();
  // Passes a drawn line stands for in the last drawing: more where lines would crowd.
  std::size_t PassesPerLine() const { return DrawnPassesPerLine; }

  QSize sizeHint() const override { return {440, 300}; }
  QSize minimumSizeHint() const override { return {200, 140}; }

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;

private:
  void DrawPart(class QPainter &Painter);

  TPartInput Shown;
  std::optional<double> StockRadius;
  bool Stale = true;
  TPartMesh Built;
  TPartTurn Viewed;
  QPointF DragFrom;
  std::size_t DrawnPassesPerLine = 1;
  // Kept from one drawing to the next, so turning allocates nothing.
  std::vector<QPointF> Screen;
  std::vector<double> Depth;
  std::vector<std::pair<double, std::uint32_t>> Order;
  std::vector<std::int32_t> Rank;
};

} // namespace tornaline
