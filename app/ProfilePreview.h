#pragma once
// The drawing of the profile as read, in output coordinates: X across, Z up, rapids dashed,
// the start point with the forward pass's direction, and below the axis line Z = 0 the mirror
// image that closes the silhouette of the turned part; with a stock, its outline and the
// roughing layers. It takes no focus.
#include <QColor>
#include <QPixmap>
#include <QPolygonF>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "generator/PreviewStock.h"
#include "shape/PreviewGeometry.h"

namespace tornaline {

inline const QColor PreviewFeedColour(0x1f, 0x4e, 0xa8);
inline const QColor PreviewRapidColour(0xd0, 0x60, 0x20);
inline const QColor PreviewPartColour(0xec, 0xd9, 0xb8);
inline const QColor PreviewMirrorColour(0xa8, 0x8a, 0x5c);
inline const QColor PreviewStartColour(0x1a, 0x8f, 0x3a);
inline const QColor PreviewClearanceColour(0x70, 0x70, 0x70);
inline const QColor PreviewClashColour(0xd0, 0x20, 0x20);
inline const QColor PreviewStockColour(0x70, 0x70, 0x70);

class TProfilePreview : public QWidget {
  Q_OBJECT

public:
  explicit TProfilePreview(QWidget *Parent = nullptr);

  void SetShape(std::shared_ptr<const TPreviewShape> Shape);
  const TPreviewShape &Shape() const { return *Drawn; }
  // The part's outline the drawn tip path runs over, dotted beside it (none: the fragment is the
  // tip's path); the view is fitted to the tip path.
  void SetOutline(std::shared_ptr<const TPreviewShape> Outline);
  const TPreviewShape *Outline() const { return DrawnOutline.get(); }
  // The helix of spiral finishing seen from the side (SpiralPreviewShape), thin over the profile
  // (none: indexed finishing).
  void SetSpiral(std::shared_ptr<const TPreviewShape> Spiral);
  const TPreviewShape *Spiral() const { return DrawnSpiral.get(); }
  // The clearance plane as a line across the drawing, which makes room for it; red, with a
  // one-line warning, when the passes reach it. Nothing drawn without a Z.
  void SetClearance(std::optional<double> Z, bool Reached);
  std::optional<double> Clearance() const { return ClearanceZ; }
  bool ClearanceReached() const { return Reached; }
  // The stock's outline and the roughing layers, drawn with the profile (none: Radius 0).
  void SetStock(TPreviewStock Stock);
  const TPreviewStock &Stock() const { return DrawnStock; }
  // Where the profile lies on the widget at its present size.
  TViewMapping Mapping() const;

  QSize sizeHint() const override { return {440, 300}; }
  QSize minimumSizeHint() const override { return {200, 140}; }

protected:
  void paintEvent(QPaintEvent *Event) override;
  void changeEvent(QEvent *Event) override;

private:
  // The strokes on the screen, points closer than a pixel merged, kept for one widget size.
  struct TScreenPaths {
    QSize Size;
    std::vector<QPolygonF> Feeds, Rapids, Mirrored, Outline, Spiral;
    std::vector<QPolygonF> Part; // one outline for each run of columns the profile crosses
    std::size_t LinePoints = 0;  // in Feeds, Rapids and Mirrored
  };
  void UpdatePaths();
  void Draw(QPainter &Painter);

  std::shared_ptr<const TPreviewShape> Drawn;
  std::shared_ptr<const TPreviewShape> DrawnOutline;
  std::shared_ptr<const TPreviewShape> DrawnSpiral;
  TPreviewStock DrawnStock;
  TScreenPaths Paths;
  std::optional<double> ClearanceZ;
  bool Reached = false;
  // The drawing as last painted: a run repaints the whole window at every stage, and a long
  // profile takes tens of milliseconds to draw, so it is drawn again only when it changes.
  QPixmap Picture;
};

} // namespace tornaline
