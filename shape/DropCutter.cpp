#include "shape/DropCutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace tornaline {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double FullTurn = 2.0 * Pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Heights of two curves where they cross can differ by this much: one height.
constexpr double SameHeight = 1e-9;

double Normalised(double Angle) {
  Angle = std::fmod(Angle, FullTurn);
  return Angle < 0.0 ? Angle + FullTurn : Angle;
}

// The element cut where X turns back or the tool's edge changes (ExtraAngles: the angles on an
// arc's circle where it does), into pieces along which X only grows:
//   Piece(curve, X0, X1) for each, Vertical(X, Low, High) for a line straight up or down,
//   Point(X, Y) for the ends and every cut.
template <class TOnPiece, class TOnVertical, class TOnPoint>
void ForEachMonotone(const TPathElement &Element, const std::vector<double> &ExtraAngles, TOnPiece &&Piece,
                     TOnVertical &&Vertical, TOnPoint &&Point) {
  Point(Element.X0, Element.Y0);
  if (!Element.Arc) {
    if (Element.X0 == Element.X1) {
      Vertical(Element.X0, std::fmin(Element.Y0, Element.Y1), std::fmax(Element.Y0, Element.Y1));
    } else {
      const double Slope = (Element.Y1 - Element.Y0) / (Element.X1 - Element.X0);
      Piece(TCurve{ckLine, Element.X0, Element.Y0, Slope}, std::fmin(Element.X0, Element.X1),
            std::fmax(Element.X0, Element.X1));
    }
    Point(Element.X1, Element.Y1);
    return;
  }
  const double R = std::hypot(Element.X0 - Element.CX, Element.Y0 - Element.CY);
  const double A0 = std::atan2(Element.Y0 - Element.CY, Element.X0 - Element.CX);
  const double A1 = std::atan2(Element.Y1 - Element.CY, Element.X1 - Element.CX);
  const bool Closed = Element.X0 == Element.X1 && Element.Y0 == Element.Y1;
  const double Turn = Element.Clockwise ? -1.0 : 1.0;
  const double Sweep = Closed ? FullTurn : Normalised(Turn * (A1 - A0));
  // How far along the sweep each cut lies, in order.
  double Cuts[16];
  std::size_t Count = 0;
  const auto AddCut = [&](double Angle) {
    const double Along = Normalised(Turn * (Angle - A0));
    if (Along > 0.0 && Along < Sweep && Count < 16) Cuts[Count++] = Along;
  };
  AddCut(0.0);
  AddCut(Pi);
  for (const double Angle : ExtraAngles) AddCut(Angle);
  std::sort(Cuts, Cuts + Count);
  double FromAlong = 0.0, FromX = Element.X0;
  for (std::size_t I = 0; I <= Count; ++I) {
    const double ToAlong = I < Count ? Cuts[I] : Sweep;
    const double Angle = A0 + Turn * ToAlong;
    const double ToX = I < Count ? Element.CX + R * std::cos(Angle) : Element.X1;
    const double Middle = A0 + Turn * (FromAlong + ToAlong) / 2.0;
    const TCurve Circle{std::sin(Middle) > 0.0 ? ckUpper : ckLower, Element.CX, Element.CY, R};
    if (FromX != ToX) Piece(Circle, std::fmin(FromX, ToX), std::fmax(FromX, ToX));
    if (I < Count) Point(ToX, Element.CY + R * std::sin(Angle));
    FromAlong = ToAlong;
    FromX = ToX;
  }
  Point(Element.X1, Element.Y1);
}

// Where the tool's edge changes the point it touches with: none for a ball, whose edge is
// smooth; the top and bottom of a circle for a flat end (where the slope changes sign); the
// points of a V-bit's flank slope.
std::vector<double> EdgeAngles(const TTool &Tool) {
  switch (Tool.Shape) {
  case tsFlat: return {Pi / 2.0, -Pi / 2.0};
  case tsVee: {
    const double Half = Tool.Angle * Pi / 360.0;
    return {Half, Pi - Half, Pi + Half, -Half};
  }
  case tsBall:
  case tsNone: break;
  }
  return {};
}

struct TCandidates {
  std::vector<TCurve> Curves;
  std::vector<TContact> Contacts;
  std::vector<TPiece> Pieces;

  void Add(const TCurve &Curve, double X0, double X1, TContact Contact) {
    if (!(X1 > X0)) return;
    Pieces.push_back({X0, X1, static_cast<std::uint32_t>(Curves.size())});
    Curves.push_back(Curve);
    Contacts.push_back(Contact);
  }
};

// The tool's edge resting on one point of the outline: the tip heights it allows around it.
void AddCorner(const TTool &Tool, double R, double X, double Y, TCandidates &Out) {
  const TContact At{ctPoint, X, 0.0};
  switch (Tool.Shape) {
  case tsFlat:
    Out.Add({ckLine, X, Y, 0.0}, X - R, X + R, At);
    return;
  case tsVee: {
    const double Rise = ToolLift(Tool, R) / R;
    Out.Add({ckLine, X, Y, Rise}, X - R, X, At);
    Out.Add({ckLine, X, Y, -Rise}, X, X + R, At);
    return;
  }
  case tsBall:
    Out.Add({ckUpper, X, Y - R, R}, X - R, X + R, At);
    return;
  case tsNone:
    return;
  }
}

// The tool's edge sliding along one piece of the outline, X growing along it.
void AddSlide(const TTool &Tool, double R, const TCurve &Curve, double X0, double X1, TCandidates &Out) {
  const double Slope = CurveSlope(Curve, X0 / 2.0 + X1 / 2.0);
  if (Tool.Shape == tsBall && Curve.Kind != ckLine) {
    // About the same centre: the ball's centre runs R further out over a hump, R further in
    // along a hollow (through the centre and out the other side when the hollow is the
    // narrower).
    const double Offset = Curve.Kind == ckUpper ? Curve.SlopeOrRadius + R : Curve.SlopeOrRadius - R;
    if (Offset == 0.0) return; // the ball fills the hollow: its ends' corners hold it
    const double Scale = Offset / Curve.SlopeOrRadius;
    const double A = Curve.X + (X0 - Curve.X) * Scale, B = Curve.X + (X1 - Curve.X) * Scale;
    const TCurve Moved{Offset > 0.0 && Curve.Kind == ckLower ? ckLower : ckUpper, Curve.X, Curve.Y - R,
                       std::fabs(Offset)};
    Out.Add(Moved, std::fmin(A, B), std::fmax(A, B), {ctScale, Curve.X, 1.0 / Scale});
    return;
  }
  // Otherwise the whole piece moves by the one point of the edge that touches it.
  double DX = 0.0, DY = 0.0;
  switch (Tool.Shape) {
  case tsFlat:
    DX = Slope > 0.0 ? -R : Slope < 0.0 ? R : 0.0;
    break;
  case tsVee: {
    const double Rise = ToolLift(Tool, R) / R;
    if (std::fabs(Slope) > Rise) {
      DX = Slope > 0.0 ? -R : R;
      DY = -ToolLift(Tool, R);
    }
    break;
  }
  case tsBall: {
    const double Across = 1.0 / std::sqrt(1.0 + Slope * Slope);
    DX = -R * Slope * Across;
    DY = -R + R * Across;
    break;
  }
  case tsNone:
    break;
  }
  TCurve Moved = Curve;
  Moved.X += DX;
  Moved.Y += DY;
  Out.Add(Moved, X0 + DX, X1 + DX, {ctShift, DX, 0.0});
}

// The heights just left and right of X (one of them NaN where nothing is).
void EnvelopeSides(const TEnvelope &Envelope, double X, double &Left, double &Right, std::uint32_t &LeftCurve,
                   std::uint32_t &RightCurve) {
  Left = Right = NaN;
  const std::vector<TPiece> &Pieces = Envelope.Pieces;
  auto It = std::lower_bound(Pieces.begin(), Pieces.end(), X,
                             [](const TPiece &Piece, double Value) { return Piece.X1 < Value; });
  for (; It != Pieces.end() && It->X0 <= X; ++It) {
    const double Here = CurveHeight(Envelope.Curves[It->Curve], X);
    if (It->X0 < X) Left = Here, LeftCurve = It->Curve;
    if (It->X1 > X) Right = Here, RightCurve = It->Curve;
  }
}

// Builds the written path, joining lines that run on in one direction.
class TPathWriter {
public:
  TPathWriter(double X, double Y) : AtX(X), AtY(Y) {}

  double X() const { return AtX; }
  double Y() const { return AtY; }

  void LineTo(double X, double Y) {
    if (X == AtX && Y == AtY) return;
    if (!Path.empty() && !Path.back().Arc) {
      TPathElement &Last = Path.back();
      const double DX = X - Last.X0, DY = Y - Last.Y0;
      const double Length = std::hypot(DX, DY);
      // The point between stays on the longer line: nothing moves.
      const double Off = (DX * (AtY - Last.Y0) - DY * (AtX - Last.X0)) / Length;
      const bool Onward = (AtX - Last.X0) * DX + (AtY - Last.Y0) * DY > 0.0 && (X - AtX) * DX + (Y - AtY) * DY > 0.0;
      if (std::fabs(Off) <= 1e-9 && Onward) {
        Last.X1 = X;
        Last.Y1 = Y;
        AtX = X;
        AtY = Y;
        return;
      }
    }
    Path.push_back({AtX, AtY, X, Y, false, false, 0.0, 0.0, 0});
    AtX = X;
    AtY = Y;
  }

  void ArcTo(double X, double Y, double CX, double CY, bool Clockwise) {
    Path.push_back({AtX, AtY, X, Y, true, Clockwise, CX, CY, 0});
    AtX = X;
    AtY = Y;
  }

  std::vector<TPathElement> Path;

private:
  double AtX, AtY;
};

// Chords of the envelope's arcs where an arc would differ too little from them to be worth
// one. Over a hump the chord lies under the arc, so the tool cuts that much under the outline;
// along a hollow it lies above, leaving that much more.
constexpr double HumpChordSag = 0.0005;
constexpr double HollowChordSag = 0.005;
static_assert(HumpChordSag < TipPathUnder && HollowChordSag < TipPathAbove);

void WriteArcPiece(const TCurve &Curve, double X1, bool Chords, TPathWriter &Writer) {
  const double Y1 = CurveHeight(Curve, X1);
  const double R = Curve.SlopeOrRadius;
  // A piece lies on one half of its circle: half its sweep from its chord.
  const double Half = std::asin(std::fmin(1.0, std::hypot(X1 - Writer.X(), Y1 - Writer.Y()) / (2.0 * R)));
  const double Sag = R * (1.0 - std::cos(Half));
  if (Chords && Sag <= (Curve.Kind == ckUpper ? HumpChordSag : HollowChordSag)) return Writer.LineTo(X1, Y1);
  // Along X over the upper half is clockwise in the drawing; over the lower half the other way.
  Writer.ArcTo(X1, Y1, Curve.X, Curve.Y, Curve.Kind == ckUpper);
}

// The outline's extent along X.
bool OutlineExtent(const TOutline &Outline, double &MinX, double &MaxX) {
  MinX = std::numeric_limits<double>::infinity();
  MaxX = -MinX;
  const std::vector<double> None;
  for (const TPathElement &Element : Outline)
    ForEachMonotone(
        Element, None,
        [&](const TCurve &, double X0, double X1) {
          MinX = std::fmin(MinX, X0);
          MaxX = std::fmax(MaxX, X1);
        },
        [](double, double, double) {},
        [&](double X, double) {
          MinX = std::fmin(MinX, X);
          MaxX = std::fmax(MaxX, X);
        });
  return MinX <= MaxX;
}

// A path in the X axis's mirror image: what is above goes below, arcs turn the other way.
TOutline MirroredPath(const std::vector<TPathElement> &Path) {
  TOutline Mirror;
  Mirror.reserve(Path.size());
  for (TPathElement Element : Path) {
    Element.Y0 = -Element.Y0;
    Element.Y1 = -Element.Y1;
    Element.CY = -Element.CY;
    Element.Clockwise = !Element.Clockwise;
    Mirror.push_back(Element);
  }
  return Mirror;
}

// A hair along X at X: pieces no wider are what rounding leaves where a tool's edge falls on
// a corner of the outline, and what they say is what their neighbours say.
double Hair(double X) { return 1e-9 * (1.0 + std::fabs(X)); }

// Calls Overlap(curve, U, V) for each envelope piece meeting [X0, X1] over more than a hair.
template <class TOnOverlap> void ForEachOverlap(const TEnvelope &Envelope, double X0, double X1, TOnOverlap &&Overlap) {
  const std::vector<TPiece> &Pieces = Envelope.Pieces;
  auto It = std::lower_bound(Pieces.begin(), Pieces.end(), X0,
                             [](const TPiece &Piece, double Value) { return Piece.X1 <= Value; });
  for (; It != Pieces.end() && It->X0 < X1; ++It) {
    const double U = std::fmax(X0, It->X0), V = std::fmin(X1, It->X1);
    if (V - U > Hair(U)) Overlap(It->Curve, U, V);
  }
}

} // namespace

double ContactX(const TContact &Contact, double X) {
  switch (Contact.Kind) {
  case ctPoint: return Contact.A;
  case ctShift: return X - Contact.A;
  case ctScale: return Contact.A + Contact.B * (X - Contact.A);
  }
  return X;
}

TDropCutter DropCutter(const TOutline &Outline, const TTool &Tool) {
  TDropCutter Drop;
  Drop.Empty = !OutlineExtent(Outline, Drop.MinX, Drop.MaxX);
  if (Drop.Empty) return Drop;
  const double R = ToolRadius(Tool);
  Drop.Tool = Tool;
  Drop.Radius = R;
  const std::vector<double> Angles = EdgeAngles(Tool);
  TCandidates Candidates;
  Candidates.Curves.reserve(3 * Outline.size());
  Candidates.Contacts.reserve(3 * Outline.size());
  Candidates.Pieces.reserve(3 * Outline.size());
  // A corner shared by two elements counts once.
  double LastX = NaN, LastY = NaN;
  for (const TPathElement &Element : Outline)
    ForEachMonotone(
        Element, Angles, [&](const TCurve &Curve, double X0, double X1) { AddSlide(Tool, R, Curve, X0, X1, Candidates); },
        [](double, double, double) {},
        [&](double X, double Y) {
          if (X == LastX && Y == LastY) return;
          AddCorner(Tool, R, X, Y, Candidates);
          LastX = X;
          LastY = Y;
        });
  Drop.Envelope = UpperEnvelope(std::move(Candidates.Curves), Candidates.Pieces);
  Drop.Contacts = std::move(Candidates.Contacts);
  return Drop;
}

namespace {

// The envelope as a path over Ends; with Chords, arcs that differ too little from their chords
// become them.
std::vector<TPathElement> EnvelopePath(const TDropCutter &Drop, TPathEnds Ends, bool Chords) {
  const double Beyond = Ends == peToolReach ? Drop.Radius : 0.0;
  const double MinX = Drop.MinX - Beyond, MaxX = Drop.MaxX + Beyond;
  if (Drop.Empty || !(MaxX > MinX)) return {};
  const TEnvelope &Envelope = Drop.Envelope;
  TPathWriter Writer(MinX, EnvelopeHeight(Envelope, MinX));
  for (const TPiece &Piece : Envelope.Pieces) {
    if (Piece.X1 <= MinX) continue;
    if (Piece.X0 >= MaxX) break;
    const TCurve &Curve = Envelope.Curves[Piece.Curve];
    const double X0 = std::fmax(Piece.X0, MinX), X1 = std::fmin(Piece.X1, MaxX);
    // Across a gap, or straight down or up where the envelope jumps (not where two curves
    // cross and their heights differ by a rounding).
    const double Y0 = CurveHeight(Curve, X0);
    if (X0 != Writer.X() || std::fabs(Y0 - Writer.Y()) > SameHeight) Writer.LineTo(X0, Y0);
    if (Curve.Kind == ckLine) Writer.LineTo(X1, CurveHeight(Curve, X1));
    else WriteArcPiece(Curve, X1, Chords, Writer);
  }
  const double End = EnvelopeHeight(Envelope, MaxX);
  if (End > Writer.Y()) Writer.LineTo(MaxX, End);
  return std::move(Writer.Path);
}

} // namespace

std::vector<TPathElement> TipPath(const TDropCutter &Drop, TPathEnds Ends) { return EnvelopePath(Drop, Ends, true); }

TGouge DeepestGouge(const TDropCutter &Drop, const std::vector<TPathElement> &Path) {
  TGouge Deepest;
  const TEnvelope &Envelope = Drop.Envelope;
  const std::vector<double> None;
  const auto Note = [&](double Depth, double X, std::uint32_t Curve) {
    if (!(Depth > Deepest.Depth)) return;
    Deepest = {true, Depth, X, ContactX(Drop.Contacts[Curve], X)};
  };
  for (const TPathElement &Element : Path)
    ForEachMonotone(
        Element, None,
        [&](const TCurve &Tip, double X0, double X1) {
          ForEachOverlap(Envelope, X0, X1, [&](std::uint32_t Curve, double U, double V) {
            const TLargestDifference Largest = LargestDifference(Envelope.Curves[Curve], Tip, U, V);
            Note(Largest.Value, Largest.X, Curve);
          });
        },
        [&](double X, double Low, double) {
          // Straight down: the tool stands at X between what lies just left and just right of it.
          double Left, Right;
          std::uint32_t LeftCurve = 0, RightCurve = 0;
          EnvelopeSides(Envelope, X, Left, Right, LeftCurve, RightCurve);
          if (std::isnan(Left) && std::isnan(Right)) return;
          if (std::isnan(Right) || Left < Right) Note(Left - Low, X, LeftCurve);
          else Note(Right - Low, X, RightCurve);
        },
        [](double, double) {});
  // Less than this is the rounding of the heights themselves.
  if (Deepest.Depth <= 1e-9) Deepest = {};
  return Deepest;
}

std::vector<TMaterialLeft> MaterialLeft(const TOutline &Outline, const TDropCutter &Drop, TPathEnds Ends) {
  // The lowest the tool reaches at X over its whole path: the drop cutter of the path's mirror
  // image, mirrored back. The material left at a point of the outline is how far under that
  // it lies. The exact path: what the written one leaves besides is within its tolerance.
  const TDropCutter Reach = DropCutter(MirroredPath(EnvelopePath(Drop, Ends, false)), Drop.Tool);
  const TEnvelope &Below = Reach.Envelope; // minus the lowest reach
  std::vector<TMaterialLeft> Stretches;
  const auto Note = [&](double From, double To, double Most, double At) {
    Stretches.push_back({From, To, Most, At});
  };
  const std::vector<double> None;
  for (const TPathElement &Element : Outline)
    ForEachMonotone(
        Element, None,
        [&](const TCurve &Piece, double X0, double X1) {
          // Left(x) = Lowest(x) - Piece(x) = Mirror(x) - Below(x).
          const TCurve Mirror = Mirrored(Piece);
          TCurve Level = Mirror;
          Level.Y -= MaterialLeftThreshold;
          ForEachOverlap(Below, X0, X1, [&](std::uint32_t Curve, double U, double V) {
            const TCurve &Under = Below.Curves[Curve];
            double Cuts[2];
            const std::size_t Count = Crossings(Level, Under, U, V, Cuts);
            double From = U;
            for (std::size_t I = 0; I <= Count; ++I) {
              const double To = I < Count ? Cuts[I] : V;
              const double Middle = From / 2.0 + To / 2.0;
              if (CurveHeight(Mirror, Middle) - CurveHeight(Under, Middle) > MaterialLeftThreshold) {
                const TLargestDifference Most = LargestDifference(Mirror, Under, From, To);
                Note(From, To, Most.Value, Most.X);
              }
              From = To;
            }
          });
        },
        [&](double X, double Low, double) {
          // A wall straight up or down: an edge of the tool going straight down a hair beside it
          // reaches it as well as one exactly on it.
          const double Reached = std::fmax(EnvelopeHeight(Below, X), std::fmax(EnvelopeHeight(Below, X - Hair(X)),
                                                                                 EnvelopeHeight(Below, X + Hair(X))));
          const double Left = -Reached - Low;
          if (Left > MaterialLeftThreshold) Note(X, X, Left, X);
        },
        [](double, double) {});
  std::sort(Stretches.begin(), Stretches.end(),
            [](const TMaterialLeft &A, const TMaterialLeft &B) { return A.FromX < B.FromX; });
  std::vector<TMaterialLeft> Joined;
  for (const TMaterialLeft &Stretch : Stretches) {
    if (!Joined.empty() && Stretch.FromX <= Joined.back().ToX + 1e-6) {
      TMaterialLeft &Last = Joined.back();
      Last.ToX = std::fmax(Last.ToX, Stretch.ToX);
      if (Stretch.Most > Last.Most) Last.Most = Stretch.Most, Last.AtX = Stretch.AtX;
      continue;
    }
    Joined.push_back(Stretch);
  }
  return Joined;
}

void AppendPathItems(const std::vector<TPathElement> &Path, const TGCodeDefinition &Model, TParsedProgram &Items) {
  const std::string Letter = "G";
  bool First = true;
  for (const TPathElement &Element : Path) {
    TGCodeDefinition Item = Model;
    Item.Text = Letter;
    Item.IsComment = false;
    Item.MachineCoords = false;
    Item.Number = Element.Arc ? (Element.Clockwise ? 2.0 : 3.0) : 1.0;
    Item.StartX = Element.X0;
    Item.StartY = Element.Y0;
    Item.EndX = Element.X1;
    Item.EndY = Element.Y1;
    Item.CentreX = Element.Arc ? Element.CX : 0.0;
    Item.CentreY = Element.Arc ? Element.CY : 0.0;
    if (!First) Item.PriorFeed = Item.Feed;
    First = false;
    Items.push_back(Item);
  }
}

} // namespace tornaline
