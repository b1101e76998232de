#pragma once
// The part the passes turn, in 3D: as drawn, the turned surface shaded under a light, the pass
// lines on it, the start of the first pass and, when its radius is set, the stock as a
// translucent cylinder; as cut, the surface the simulated passes leave, coloured by how far it
// stands from the part as drawn, with its legend and the `cut:` line. Drag to turn, wheel to
// zoom, double-click for the first view again. Drawn with QPainter, faces sorted far to near,
// so it draws wherever the window does, offscreen too.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shape/PartMesh.h"
#include "simulation/CutMesh.h"
#include "run/CutRun.h"
#include "app/PreviewSource.h"

namespace tornaline {

// What the view shows: the profile as the preview read it and the angles of the passes; for the
// part as cut, the preview's reading with the cut it simulated (kept by the preview, which lives
// as long as the view reads it), the count that changes with it, and the fields it was cut for
// (the job is read of them only when the count changes: a scallop height's step takes the
// passes' own walk).
struct TPartInput {
  std::shared_ptr<const TPreviewShape> Shape; // none: nothing read
  double TotalAngle = 360.0;
  double StepAngle = 5.0;
  std::shared_ptr<const TSpiralPath> Spiral = nullptr; // spiral finishing: drawn over the part
  const TInputPreview *Read = nullptr;
  std::uint64_t Summaries = 0; // TPreviewSource's
  TRunFields Fields;
};

// Which part the view shows.
enum TPartLook : std::uint8_t {
  plDrawn, // the profile turned round: the part the passes are meant to cut
  plCut,   // the surface the simulated passes leave
};

// The legend's line for a ramp: "0 to 0.2 mm".
QString CutScaleText(double Scale);

// The preview's reading with the angles of Fields, and its helix.
TPartInput PartInputOf(const TPreviewSource &Source, const TRunFields &Fields);

// The line under the part: "72 passes, a line at each", "1,440 passes, a line at every 20th".
QString PassLinesText(std::size_t Passes, std::size_t PassesPerLine);

// The line under the part of spiral finishing, whose helix is drawn in place of the pass lines:
// "a spiral of 12.5 turns".
QString SpiralLineText(double Turns);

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

  void SetLook(TPartLook Look);
  TPartLook Look() const { return Looked; }
  // The preview's simulated cut, its mesh made again now when the preview worked it out again
  // (only then: a turn or a repaint draws the mesh kept). None when there is no cut to show;
  // CutMissing then says why.
  const TJobCut *FollowCut();
  enum TCutAbsence : std::uint8_t { caNone, caNoPart, caNoTool, caRefused, caNoCut };
  TCutAbsence CutAbsence() const;
  QString CutMissing() const; // what the view says in the place of the part as cut
  const TCutMesh &CutShown() const { return CutBuilt; }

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
  void DrawCut(class QPainter &Painter);
  void DrawLegend(class QPainter &Painter);

  TPartInput Shown;
  std::optional<double> StockRadius;
  bool Stale = true;
  TPartMesh Built;
  TPartTurn Viewed;
  TPartLook Looked = plDrawn;
  // The mesh of the preview's cut, and which of its summaries it was made of.
  TPartInput CutShownFor;
  TJobSettings CutJob;
  bool CutStale = true;
  const TJobCut *CutDone = nullptr;
  TCutMesh CutBuilt;
  QPointF DragFrom;
  std::size_t DrawnPassesPerLine = 1;
  // Kept from one drawing to the next, so turning allocates nothing.
  std::vector<QPointF> Screen;
  std::vector<double> Depth;
  std::vector<std::pair<double, std::uint32_t>> Order;
  std::vector<std::int32_t> Rank;
};

} // namespace tornaline
