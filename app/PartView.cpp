#include "app/PartView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/ProfilePreview.h"
#include "generator/JobSummary.h"

namespace tornaline {

namespace {

// Room around the part for the start marker.
constexpr double Margin = 16.0;
// Degrees turned per pixel dragged.
constexpr double DragDegrees = 0.5;
// Pixels between pass lines round the widest part, at least.
constexpr double MinLineGap = 6.0;

const QColor InsideColour(0x8a, 0x6e, 0x48);   // the inner side, seen through an open turn
const QColor StockColour(0x78, 0x9c, 0xc8, 40); // translucent

struct TVector {
  double X = 0.0, Y = 0.0, Z = 0.0;
};

double Dot(const TVector &A, const TVector &B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

TVector Unit(TVector V) {
  const double Length = std::sqrt(Dot(V, V));
  return {V.X / Length, V.Y / Length, V.Z / Length};
}

// From the light, up, left and in front; the highlight halfway between it and the viewer.
const TVector Light = Unit({-0.3, 0.55, 0.8});
const TVector Highlight = Unit({Light.X, Light.Y, Light.Z + 1.0});

// Model to view: X to the right, the machine's Z up, Y away from the viewer, then the yaw about
// the upright and the pitch about the horizontal. View Z points at the viewer.
struct TRotation {
  TVector Row[3];

  TVector Of(const TPartVertex &V) const {
    const TVector M{V.X, V.Y, V.Z};
    return {Dot(Row[0], M), Dot(Row[1], M), Dot(Row[2], M)};
  }
};

TRotation RotationOf(const TPartTurn &Turn) {
  const double Yaw = Turn.Yaw * std::numbers::pi / 180.0, Pitch = Turn.Pitch * std::numbers::pi / 180.0;
  const double CY = std::cos(Yaw), SY = std::sin(Yaw), CP = std::cos(Pitch), SP = std::sin(Pitch);
  // Before turning: x = X, y = Z, z = -Y.
  // Yaw:   x' = x cos + z sin, y' = y, z' = -x sin + z cos.
  // Pitch: x'' = x', y'' = y' cos - z' sin, z'' = y' sin + z' cos.
  TRotation R;
  R.Row[0] = {CY, -SY, 0.0};
  R.Row[1] = {SY * SP, CY * SP, CP};
  R.Row[2] = {-SY * CP, -CY * CP, SP};
  return R;
}

enum TShade : std::uint8_t { shOutside, shInside, shStock };
constexpr int DiffuseLevels = 64, ShineLevels = 16;
constexpr double ShineMost = 0.35;

// A redraw sets tens of thousands of brushes: they come from a table made once.
const QBrush &ShadeBrush(TShade Shade, const TVector &Normal) {
  static const std::vector<QBrush> Brushes = [] {
    std::vector<QBrush> Made;
    for (const QColor &Base : {PreviewPartColour, InsideColour, StockColour})
      for (int Diffuse = 0; Diffuse < DiffuseLevels; ++Diffuse)
        for (int Shine = 0; Shine < ShineLevels; ++Shine) {
          const double Lit = 0.45 + 0.55 * Diffuse / (DiffuseLevels - 1.0);
          const double Glow = 255.0 * ShineMost * Shine / (ShineLevels - 1.0);
          const auto Channel = [&](int Value) { return std::clamp(static_cast<int>(Value * Lit + Glow), 0, 255); };
          Made.emplace_back(QColor(Channel(Base.red()), Channel(Base.green()), Channel(Base.blue()), Base.alpha()));
        }
    return Made;
  }();
  // Wrapped a little round the dark side, so faces turned from the light keep their form.
  const double Diffuse = std::max(0.0, (Dot(Normal, Light) + 0.35) / 1.35);
  const double Shine = std::pow(std::max(0.0, Dot(Normal, Highlight)), 24.0);
  const int D = static_cast<int>(std::lround(std::min(Diffuse, 1.0) * (DiffuseLevels - 1)));
  const int S = static_cast<int>(std::lround(std::min(Shine, 1.0) * (ShineLevels - 1)));
  return Brushes[(static_cast<std::size_t>(Shade) * DiffuseLevels + D) * ShineLevels + S];
}

// A pass line as a band a pixel wide, filled like the faces: a pen between every two faces
// would cost more than the faces themselves.
void DrawLine(QPainter &Painter, const QPointF &From, const QPointF &To) {
  static const QBrush LineBrush(QColor(PreviewFeedColour.red(), PreviewFeedColour.green(), PreviewFeedColour.blue(), 120));
  QPointF Across(From.y() - To.y(), To.x() - From.x());
  const double Length = std::hypot(Across.x(), Across.y());
  Across = Length > 0.0 ? Across * (0.55 / Length) : QPointF(0.55, 0.0);
  const QPointF Band[4] = {From - Across, To - Across, To + Across, From + Across};
  Painter.setBrush(LineBrush);
  Painter.drawConvexPolygon(Band, 4);
}

} // namespace

QString PassLinesText(std::size_t Passes, std::size_t PassesPerLine) {
  const QString Count =
      Passes == 1 ? QStringLiteral("1 pass") : QString::fromStdString(GroupedText(Passes)) + QStringLiteral(" passes");
  if (PassesPerLine <= 1) return Count + (Passes == 1 ? QStringLiteral(", its line") : QStringLiteral(", a line at each"));
  const std::size_t Tens = PassesPerLine % 100;
  const char *Suffix = Tens >= 11 && Tens <= 13 ? "th"
                       : PassesPerLine % 10 == 1 ? "st"
                       : PassesPerLine % 10 == 2 ? "nd"
                       : PassesPerLine % 10 == 3 ? "rd"
                                                 : "th";
  return Count + QStringLiteral(", a line at every ") + QString::fromStdString(GroupedText(PassesPerLine)) +
         QLatin1String(Suffix);
}

QString SpiralLineText(double Turns) {
  QString Count = QString::number(Turns, 'f', 2);
  while (Count.contains(QLatin1Char('.')) && (Count.endsWith(QLatin1Char('0')) || Count.endsWith(QLatin1Char('.'))))
    Count.chop(1);
  return QStringLiteral("a spiral of ") + Count + (Count == QLatin1String("1") ? QStringLiteral(" turn") : QStringLiteral(" turns"));
}

namespace {

QString MissingText(const TPartInput &Shown, TPartMissing Missing) {
  if (!Shown.Shape || Shown.Shape->Points.empty()) return QStringLiteral("No part to draw");
  switch (Missing) {
  case pmNone: break;
  case pmNoCut: return QStringLiteral("No part to draw: no move of the fragment changes Y, so the passes cut nothing.");
  case pmNoPass: return QStringLiteral("No part to draw: the total angle holds no pass.");
  case pmTooManyPasses: return QStringLiteral("No part to draw: the angular step never brings A to the total angle.");
  case pmNothingLeft:
    return QStringLiteral("No part to draw: at every X the profile comes down to the axis (Z 0) or below it, so the "
                          "passes leave nothing.");
  }
  return QString();
}

bool SameInput(const TPartInput &A, const TPartInput &B) {
  return A.Shape == B.Shape && A.TotalAngle == B.TotalAngle && A.StepAngle == B.StepAngle;
}

} // namespace

TPartInput PartInputOf(const TPreviewSource &Source, const TRunFields &Fields) {
  const TJobSettings Settings = JobOfFields(Fields).Settings;
  const bool Read = Source.Status == psRead;
  return {Read ? Source.Shape : nullptr, Settings.TotalAngle, Settings.StepAngle, Read ? Source.Spiral : nullptr,
          Read ? &Source.Input : nullptr, Source.Summaries, Fields};
}

QString CutScaleText(double Scale) {
  return QStringLiteral("0 to ") + QString::number(Scale, 'g', 6) + QStringLiteral(" mm");
}

TPartView::TPartView(QWidget *Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("PartView"));
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(QStringLiteral("Part view"));
  setToolTip(QStringLiteral("Drag to turn, wheel to zoom, double-click for the first view"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPartView::SetStockRadius(std::optional<double> Radius) {
  if (Radius == StockRadius) return;
  StockRadius = Radius;
  Stale = true;
  update();
}

void TPartView::Follow() {
  const TPartInput Now = Input();
  Shown.Spiral = Now.Spiral; // drawn over the part, which does not change with it
  if (!Stale && SameInput(Now, Shown)) return;
  Shown = Now;
  Stale = false;
  Built = Shown.Shape ? PartMesh(*Shown.Shape, {Shown.TotalAngle, Shown.StepAngle, StockRadius}) : TPartMesh();
}

void TPartView::SetLook(TPartLook Look) {
  if (Look == Looked) return;
  Looked = Look;
  update();
}

const TJobCut *TPartView::FollowCut() {
  const TPartInput Now = Input();
  if (CutStale || Now.Read != CutShownFor.Read || Now.Summaries != CutShownFor.Summaries) {
    CutShownFor = Now;
    CutStale = false;
    // The passes' step, as the scallop field may have set it: the mesh keeps the rows of the
    // passes and of the ridges between them.
    CutJob = Now.Read ? PreviewJob(Now.Fields, *Now.Read).Settings : TJobSettings();
    CutDone = Now.Read && CutJob.Tool.Shape != tsNone && !Now.Read->Refusal ? &Now.Read->Cut : nullptr;
    CutBuilt = CutDone ? CutMesh(CutDone->Cut.Surface, CutDone->Part, CutJob.StepAngle, CutDone->Span) : TCutMesh();
  }
  return CutDone && !CutBuilt.Empty() ? CutDone : nullptr;
}

TPartView::TCutAbsence TPartView::CutAbsence() const {
  const TPartInput &For = CutShownFor;
  if (!For.Read || !For.Shape || For.Shape->Points.empty()) return caNoPart;
  if (CutJob.Tool.Shape == tsNone) return caNoTool;
  if (For.Read->Refusal) return caRefused;
  return CutBuilt.Empty() ? caNoCut : caNone;
}

QString TPartView::CutMissing() const {
  switch (CutAbsence()) {
  case caNone: break;
  case caNoPart: return QStringLiteral("No part to draw");
  case caNoTool:
    return QStringLiteral("No cut to show without a tool: choose the tool's shape and diameter to see the part as the "
                          "passes cut it.");
  case caRefused: {
    const std::string &Refusal = *CutShownFor.Read->Refusal;
    return QStringLiteral("No cut to show: ") + QString::fromStdString(Refusal.substr(0, Refusal.find("\n\n")));
  }
  case caNoCut: return QStringLiteral("No cut to show: the passes cut nothing from the stock.");
  }
  return QString();
}

void TPartView::SetTurn(const TPartTurn &Turn) {
  Viewed = Turn;
  update();
}

void TPartView::ResetTurn() { SetTurn({}); }

void TPartView::paintEvent(QPaintEvent *) {
  Follow();
  QPainter Painter(this);
  Painter.fillRect(rect(), palette().base());
  if (Looked == plCut) {
    if (FollowCut()) {
      DrawCut(Painter);
      DrawLegend(Painter);
    } else {
      Painter.setPen(palette().placeholderText().color());
      Painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, CutMissing());
    }
  } else if (Built.Missing == pmNone) DrawPart(Painter);
  else {
    Painter.setPen(palette().placeholderText().color());
    Painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                     MissingText(Shown, Built.Missing));
  }
  Painter.setPen(palette().mid().color());
  Painter.setBrush(Qt::NoBrush);
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPartView::DrawPart(QPainter &Painter) {
  const TRotation Rotation = RotationOf(Viewed);
  // The part's bounding sphere fits the view at zoom 1.
  const TPartVertex Centre{(Built.MinX + Built.MaxX) / 2.0, 0.0, 0.0};
  const double Reach = std::max(std::hypot((Built.MaxX - Built.MinX) / 2.0, Built.MaxR), 1e-9);
  const double Scale = Viewed.Zoom * std::max(std::min(width(), height()) / 2.0 - Margin, 1.0) / Reach;
  const double MidX = width() / 2.0, MidY = height() / 2.0;
  const auto Project = [&](const TPartVertex &Model, double &Z) {
    const TVector V = Rotation.Of({Model.X - Centre.X, Model.Y - Centre.Y, Model.Z - Centre.Z});
    Z = V.Z;
    return QPointF(MidX + Scale * V.X, MidY - Scale * V.Y);
  };

  const std::size_t VertexCount = Built.Vertices.size();
  Screen.resize(VertexCount);
  Depth.resize(VertexCount);
  for (std::size_t I = 0; I < VertexCount; ++I) Screen[I] = Project(Built.Vertices[I], Depth[I]);

  // Far to near. A closed part hides the faces turned away; an open one shows its inner side.
  Order.clear();
  Rank.assign(Built.Faces.size(), -1);
  for (std::size_t I = 0; I < Built.Faces.size(); ++I) {
    const TPartFace &Face = Built.Faces[I];
    if (Face.Kind != pfStock && Built.Closed && Rotation.Of(Face.Normal).Z <= 0.0) continue;
    double Sum = 0.0;
    for (const std::uint32_t Corner : Face.Corners) Sum += Depth[Corner];
    Order.emplace_back(Sum, static_cast<std::uint32_t>(I));
  }
  std::sort(Order.begin(), Order.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
  for (std::size_t I = 0; I < Order.size(); ++I) Rank[Order[I].second] = static_cast<std::int32_t>(I);

  // Lines closer on the screen than a few pixels would hide the surface: every n-th is drawn.
  const double Gap = 2.0 * std::numbers::pi * Built.MaxR * Scale * (Built.Span / 360.0) / std::max<double>(Built.Lines, 1);
  const auto Every = static_cast<std::int32_t>(std::clamp(std::ceil(MinLineGap / std::max(Gap, 1e-9)), 1.0, 1e6));
  // Spiral finishing cuts no pass at any angle: the helix drawn below stands for the finish, and
  // lines of passes that are never cut would say otherwise.
  const bool Helix = Shown.Spiral && Shown.Spiral->Points.size() >= 2;
  const std::size_t PassesPerLine = DrawnPassesPerLine = Built.PassesPerLine * static_cast<std::size_t>(Every);

  // Whole pixels: neighbouring faces then meet without a seam.
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setPen(Qt::NoPen);
  QPointF Corners[4];
  for (const auto &[Key, Index] : Order) {
    const TPartFace &Face = Built.Faces[Index];
    TVector Normal = Rotation.Of(Face.Normal);
    TShade Shade = Face.Kind == pfStock ? shStock : shOutside;
    if (Normal.Z < 0.0 && Face.Kind != pfStock) {
      Normal = {-Normal.X, -Normal.Y, -Normal.Z};
      Shade = shInside;
    }
    for (int C = 0; C < 4; ++C) Corners[C] = Screen[Face.Corners[C]];
    Painter.setBrush(ShadeBrush(Shade, Normal));
    Painter.drawConvexPolygon(Corners, Face.Corners[2] == Face.Corners[3] ? 3 : 4);
    // A pass line between two faces is drawn with the nearer of them.
    const std::int32_t Own = Rank[Index];
    const bool First = Face.FirstLine >= 0 && Face.FirstLine % Every == 0 &&
                       (Face.BeforeFirst < 0 || Rank[Face.BeforeFirst] < Own);
    const bool Next = Face.NextLine >= 0 && Face.NextLine % Every == 0 &&
                      (Face.AfterNext < 0 || Rank[Face.AfterNext] < Own);
    if (First && !Helix) DrawLine(Painter, Corners[0], Corners[1]);
    if (Next && !Helix) DrawLine(Painter, Corners[3], Corners[2]);
  }

  Painter.setRenderHint(QPainter::Antialiasing);
  // The helix of spiral finishing on the near side of the part: where the surface at the tip
  // faces the viewer. A point at the rotary's angle A lies where a pass at A cuts.
  if (Helix) {
    QPolygonF Near;
    const auto Flush = [&] {
      if (Near.size() >= 2) Painter.drawPolyline(Near);
      Near.clear();
    };
    Painter.setPen(QPen(PreviewStartColour, 1.2));
    Painter.setBrush(Qt::NoBrush);
    for (const TSpiralPoint &Point : Shown.Spiral->Points) {
      const double Angle = Point.Degrees * std::numbers::pi / 180.0;
      double Z = 0.0;
      if (Rotation.Of({0.0, std::sin(Angle), std::cos(Angle)}).Z <= 0.0) {
        Flush();
        continue;
      }
      Near << Project({Point.X, Point.Z * std::sin(Angle), Point.Z * std::cos(Angle)}, Z);
    }
    Flush();
  }
  Painter.setPen(palette().text().color());
  Painter.drawText(rect().adjusted(8, 4, -8, -6), Qt::AlignLeft | Qt::AlignBottom,
                   Helix ? SpiralLineText(Shown.Spiral->Turns) : PassLinesText(Built.Passes, PassesPerLine));

  // The start of the first pass, hollow when it lies on the far side.
  if (Built.HasStart) {
    double Z = 0.0;
    const QPointF Start = Project(Built.Start, Z);
    const double Length = 0.08 * Reach;
    const QPointF Ahead = Project({Built.Start.X + Built.Heading.X * Length, 0.0, Built.Start.Z + Built.Heading.Z * Length}, Z);
    const bool Seen = Rotation.Of({0.0, 0.0, 1.0}).Z >= 0.0;
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(PreviewStartColour, 2.0));
    Painter.setBrush(Seen ? QBrush(PreviewStartColour) : QBrush(Qt::NoBrush));
    Painter.drawEllipse(Start, 4.5, 4.5);
    QPointF Way = Ahead - Start;
    const double Pixels = std::hypot(Way.x(), Way.y());
    if (Pixels > 0.5) {
      Way /= Pixels;
      const QPointF Tip = Start + Way * 36.0, Side(-Way.y(), Way.x());
      Painter.drawLine(Start, Tip - Way * 6.0);
      Painter.setBrush(PreviewStartColour);
      Painter.drawPolygon(QPolygonF{Tip, Tip - Way * 9.0 + Side * 4.5, Tip - Way * 9.0 - Side * 4.5});
    }
  }
}

namespace {

// The fills of the cut's faces: a colour level and a shade, made once.
const QBrush &CutBrush(int Level, const TVector &Normal) {
  constexpr int Bases = 2 * CutLevels + 2; // the levels from -CutLevels to CutLevels, and no part
  static const std::vector<QBrush> Brushes = [] {
    std::vector<QBrush> Made;
    Made.reserve(static_cast<std::size_t>(Bases) * DiffuseLevels * ShineLevels);
    for (int Base = 0; Base < Bases; ++Base) {
      const auto Colour = CutLevelColour(Base == Bases - 1 ? CutNoPart : Base - CutLevels);
      for (int Diffuse = 0; Diffuse < DiffuseLevels; ++Diffuse)
        for (int Shine = 0; Shine < ShineLevels; ++Shine) {
          const double Lit = 0.45 + 0.55 * Diffuse / (DiffuseLevels - 1.0);
          const double Glow = 255.0 * ShineMost * Shine / (ShineLevels - 1.0);
          const auto Channel = [&](int Value) { return std::clamp(static_cast<int>(Value * Lit + Glow), 0, 255); };
          Made.emplace_back(QColor(Channel(Colour[0]), Channel(Colour[1]), Channel(Colour[2])));
        }
    }
    return Made;
  }();
  const int Base = Level == CutNoPart ? Bases - 1 : std::clamp(Level, -CutLevels, CutLevels) + CutLevels;
  const double Diffuse = std::max(0.0, (Dot(Normal, Light) + 0.35) / 1.35);
  const double Shine = std::pow(std::max(0.0, Dot(Normal, Highlight)), 24.0);
  const int D = static_cast<int>(std::lround(std::min(Diffuse, 1.0) * (DiffuseLevels - 1)));
  const int S = static_cast<int>(std::lround(std::min(Shine, 1.0) * (ShineLevels - 1)));
  return Brushes[(static_cast<std::size_t>(Base) * DiffuseLevels + D) * ShineLevels + S];
}

QColor ColourOf(int Level) {
  const auto Colour = CutLevelColour(Level);
  return QColor(Colour[0], Colour[1], Colour[2]);
}

} // namespace

void TPartView::DrawCut(QPainter &Painter) {
  const TCutMesh &Mesh = CutBuilt;
  const TRotation Rotation = RotationOf(Viewed);
  const double CentreX = (Mesh.MinX + Mesh.MaxX) / 2.0;
  const double Reach = std::max(std::hypot((Mesh.MaxX - Mesh.MinX) / 2.0, Mesh.MaxR), 1e-9);
  const double Scale = Viewed.Zoom * std::max(std::min(width(), height()) / 2.0 - Margin, 1.0) / Reach;
  const double MidX = width() / 2.0, MidY = height() / 2.0;
  const std::size_t VertexCount = Mesh.Vertices.size();
  Screen.resize(VertexCount);
  Depth.resize(VertexCount);
  for (std::size_t I = 0; I < VertexCount; ++I) {
    const auto &V = Mesh.Vertices[I];
    const TVector View = Rotation.Of({V[0] - CentreX, V[1], V[2]});
    Depth[I] = View.Z;
    Screen[I] = QPointF(MidX + Scale * View.X, MidY - Scale * View.Y);
  }
  // The surface is closed: the faces turned away are hidden.
  Order.clear();
  for (std::size_t I = 0; I < Mesh.Faces.size(); ++I) {
    const TCutFace &Face = Mesh.Faces[I];
    if (Rotation.Of({Face.Normal[0], Face.Normal[1], Face.Normal[2]}).Z <= 0.0) continue;
    double Sum = 0.0;
    for (const std::uint32_t Corner : Face.Corners) Sum += Depth[Corner];
    Order.emplace_back(Sum, static_cast<std::uint32_t>(I));
  }
  std::sort(Order.begin(), Order.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
  Painter.setRenderHint(QPainter::Antialiasing, false);
  Painter.setPen(Qt::NoPen);
  QPointF Corners[4];
  for (const auto &[Key, Index] : Order) {
    const TCutFace &Face = Mesh.Faces[Index];
    for (int C = 0; C < 4; ++C) Corners[C] = Screen[Face.Corners[C]];
    Painter.setBrush(CutBrush(FaceLevel(Mesh, Face), Rotation.Of({Face.Normal[0], Face.Normal[1], Face.Normal[2]})));
    Painter.drawConvexPolygon(Corners, Face.Corners[2] == Face.Corners[3] ? 3 : 4);
  }
}

// Top left, the two ramps with their scales; along the bottom, the `cut:` line.
void TPartView::DrawLegend(QPainter &Painter) {
  const TCutMesh &Mesh = CutBuilt;
  Painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics Metrics = Painter.fontMetrics();
  const int Bar = 90, Tall = std::max(8, Metrics.height() / 2), Gap = 6;
  int Top = 8;
  const auto Ramp = [&](int Sign, const QString &Caption, double Scale, double Most) {
    QLinearGradient Fill(8, 0, 8 + Bar, 0);
    for (int Level = 0; Level <= CutLevels; ++Level) Fill.setColorAt(Level / double(CutLevels), ColourOf(Sign * Level));
    const QRect Box(8, Top + (Metrics.height() - Tall) / 2, Bar, Tall);
    Painter.setPen(palette().mid().color());
    Painter.setBrush(Fill);
    Painter.drawRect(Box);
    Painter.setPen(palette().text().color());
    Painter.drawText(QPoint(8 + Bar + Gap, Top + Metrics.ascent()),
                     Caption + QStringLiteral(": ") + (Most < CutNothing ? QStringLiteral("none") : CutScaleText(Scale)));
    Top += Metrics.height() + 2;
  };
  Ramp(1, QStringLiteral("Left on the part"), Mesh.LeftScale, Mesh.Measures.MostLeft);
  Ramp(-1, QStringLiteral("Cut into the part"), Mesh.CutScale, Mesh.Measures.DeepestCut);
  if (CutDone && !CutDone->Line.empty()) {
    Painter.setPen(palette().text().color());
    Painter.drawText(rect().adjusted(8, 4, -8, -6), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                     QString::fromStdString(CutDone->Line));
  }
}

void TPartView::mousePressEvent(QMouseEvent *Event) { DragFrom = Event->position(); }

void TPartView::mouseMoveEvent(QMouseEvent *Event) {
  if (!(Event->buttons() & Qt::LeftButton)) return;
  const QPointF Moved = Event->position() - DragFrom;
  DragFrom = Event->position();
  Viewed.Yaw = std::remainder(Viewed.Yaw + DragDegrees * Moved.x(), 360.0);
  Viewed.Pitch = std::clamp(Viewed.Pitch + DragDegrees * Moved.y(), -90.0, 90.0);
  update();
}

void TPartView::mouseDoubleClickEvent(QMouseEvent *) { ResetTurn(); }

void TPartView::wheelEvent(QWheelEvent *Event) {
  // One notch of a wheel (120) zooms by a quarter of a doubling.
  Viewed.Zoom = std::clamp(Viewed.Zoom * std::pow(2.0, Event->angleDelta().y() / 480.0), 0.25, 16.0);
  update();
}

} // namespace tornaline
