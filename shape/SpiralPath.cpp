#include "shape/SpiralPath.h"

#include <algorithm>
#include <cmath>

#include "shape/DropCutter.h"
#include "shape/Envelope.h"
#include "shape/Outline.h"

namespace tornaline {

namespace {

// Two pieces of the envelope meet when the second starts where the first ends (to a rounding of
// its X), at its height or nearly: a step of under half the tolerance (a CAM program's
// rounding) is no wall to go down, and the chords across it are still measured against both pieces.
constexpr double SameX = 1e-9;
constexpr double SameZ = 0.005;

// The helix's points in increasing X, before the turn is given to them.
struct TPathBuilder {
  std::vector<TSpiralPoint> Points;
  double MostLength = 1.0;
  std::size_t MostPoints = 1000000; // past them the helix has more moves than allowed
  bool Full() const { return Points.size() > MostPoints; }

  void Start(double X, double Z) { Points.push_back({X, Z, 0.0}); }
  // Straight up or down at the X the tool stands at, in pieces of at most MostLength.
  void Vertical(double Z) {
    const TSpiralPoint From = Points.back();
    const double Rise = Z - From.Z;
    if (Rise == 0.0) return;
    const double Pieces = std::ceil(std::fabs(Rise) / MostLength);
    const int Count = static_cast<int>(std::clamp(Pieces, 1.0, std::fmin(1e6, static_cast<double>(MostPoints) + 1.0)));
    for (int I = 1; I <= Count; ++I) Points.push_back({From.X, I == Count ? Z : From.Z + Rise * I / Count, 0.0});
  }
  void To(double X, double Z) { Points.push_back({X, Z, 0.0}); }
};

// The envelope's pieces that run along X, and the height of one at X.
struct TRun {
  const TEnvelope &Envelope;
  double Height(const TPiece &Piece, double X) const { return CurveHeight(Envelope.Curves[Piece.Curve], X); }
};

// The largest distance, measured along Z, between the chord from (X0, Z0) to (X1, Z1) and the
// pieces [First, Last) of the envelope over [X0, X1].
double ChordError(const TEnvelope &Envelope, const std::vector<TPiece> &Pieces, std::size_t First, std::size_t Last,
                  double X0, double Z0, double X1, double Z1) {
  const TCurve Chord{ckLine, X0, Z0, X1 > X0 ? (Z1 - Z0) / (X1 - X0) : 0.0};
  double Most = 0.0;
  for (std::size_t Index = First; Index < Last; ++Index) {
    const TPiece &Piece = Pieces[Index];
    const double Low = std::fmax(Piece.X0, X0), High = std::fmin(Piece.X1, X1);
    if (Piece.X0 >= X1) break;
    if (!(High >= Low)) continue;
    const TCurve &Curve = Envelope.Curves[Piece.Curve];
    Most = std::fmax(Most, LargestDifference(Chord, Curve, Low, High).Value);
    Most = std::fmax(Most, LargestDifference(Curve, Chord, Low, High).Value);
  }
  return Most;
}

// The moves over the pieces [First, Last), which meet one another: from the first's start, each
// as long along X as the rotary's bound (StepX) and the tolerance allow.
void FollowRun(const TEnvelope &Envelope, const std::vector<TPiece> &Pieces, std::size_t First, std::size_t Last,
               double StepX, TPathBuilder &Path) {
  const TRun Run{Envelope};
  const double EndX = Pieces[Last - 1].X1;
  // The piece that holds X (the later one at a joint, where both have the same height).
  std::size_t At = First;
  const auto HeightAt = [&](double X) {
    while (At + 1 < Last && Pieces[At].X1 <= X) ++At;
    return Run.Height(Pieces[At], X);
  };
  double X = Pieces[First].X0, Z = HeightAt(X);
  while (X < EndX && !Path.Full()) {
    const std::size_t From = At;
    // Across the chord: a gap along Z times the cosine of the chord's slope. Every point of the
    // chord then lies that close to the profile, whose points between the chord's ends cover
    // the whole chord seen across it.
    const auto Fits = [&](double ToX) {
      const double ToZ = HeightAt(ToX);
      const double Slope = (ToZ - Z) / (ToX - X);
      const bool Within =
          ChordError(Envelope, Pieces, From, Last, X, Z, ToX, ToZ) / std::sqrt(1.0 + Slope * Slope) <= HelixTolerance;
      At = From;
      return Within;
    };
    // Steps of one length to the run's end: no sliver of a step is left at it.
    const double Steps = std::ceil((EndX - X) / StepX - 1e-9);
    double ToX = Steps <= 1.0 ? EndX : X + (EndX - X) / Steps;
    if (!Fits(ToX)) {
      // The longest chord that fits: a short one always does.
      double Good = X, Bad = ToX;
      for (int Step = 0; Step < 60 && Bad - Good > 1e-9 * (1.0 + std::fabs(X)); ++Step) {
        const double Middle = Good + (Bad - Good) / 2.0;
        (Fits(Middle) ? Good : Bad) = Middle;
      }
      ToX = Good > X ? Good : Bad;
    }
    const double ToZ = HeightAt(ToX);
    Path.To(ToX, ToZ);
    X = ToX;
    Z = ToZ;
  }
}

} // namespace

TSpiralPath SpiralPath(const TParsedProgram &Program, double Pitch, double StartX, double StockRadius,
                       double MostLength, std::size_t MostMoves) {
  TSpiralPath Spiral;
  const TOutline Outline = OutlineOfProgram(Program);
  if (Outline.empty() || !(Pitch > 0.0)) return Spiral;
  const TDropCutter Drop = DropCutter(Outline, TTool{});
  std::vector<TPiece> Pieces;
  for (const TPiece &Piece : Drop.Envelope.Pieces)
    if (Piece.X1 > Piece.X0) Pieces.push_back(Piece);
  if (Pieces.empty()) return Spiral;
  const double MinX = Pieces.front().X0, MaxX = Pieces.back().X1;
  const double StepX = Pitch * HelixMostDegrees / 360.0;
  if ((MaxX - MinX) / StepX > static_cast<double>(MostMoves)) {
    Spiral.TooManyMoves = true;
    return Spiral;
  }

  TPathBuilder Path;
  Path.MostLength = MostLength > 0.0 ? MostLength : 1.0;
  Path.MostPoints = MostMoves;
  const TRun Run{Drop.Envelope};
  Path.Start(MinX, Run.Height(Pieces.front(), MinX));
  for (std::size_t First = 0; First < Pieces.size();) {
    std::size_t Last = First + 1;
    while (Last < Pieces.size() && std::fabs(Pieces[Last].X0 - Pieces[Last - 1].X1) <= SameX * (1.0 + std::fabs(Pieces[Last].X0)) &&
           std::fabs(Run.Height(Pieces[Last], Pieces[Last].X0) - Run.Height(Pieces[Last - 1], Pieces[Last - 1].X1)) <=
               SameZ)
      ++Last;
    FollowRun(Drop.Envelope, Pieces, First, Last, StepX, Path);
    if (Path.Full()) break;
    if (Last == Pieces.size()) break;
    const TPiece &Next = Pieces[Last];
    const double NextZ = Run.Height(Next, Next.X0);
    if (Next.X0 - Pieces[Last - 1].X1 > SameX * (1.0 + std::fabs(Next.X0))) {
      // Nothing to cut along the gap: up to the stock's surface, across, down again.
      Path.Vertical(StockRadius);
      const double GapFrom = Path.Points.back().X;
      const int Steps = static_cast<int>(std::ceil((Next.X0 - GapFrom) / StepX));
      for (int I = 1; I <= Steps && !Path.Full(); ++I) Path.To(I == Steps ? Next.X0 : GapFrom + StepX * I, StockRadius);
    }
    // A step of the profile: straight up or down to the next piece.
    Path.Vertical(NextZ);
    First = Last;
  }

  // Each point a move at least: more than the moves allowed (a profile of very many short chords,
  // a stock of a great radius to rise to across a gap) is refused as the rotary's bound is.
  if (Path.Full()) {
    Spiral.TooManyMoves = true;
    return Spiral;
  }

  // From the end nearer the start point, the rotary turning one way as X advances.
  if (std::fabs(StartX - MaxX) < std::fabs(StartX - MinX)) std::reverse(Path.Points.begin(), Path.Points.end());
  Spiral.FromX = Path.Points.front().X;
  Spiral.ToX = Path.Points.back().X;
  Spiral.Turns = std::fabs(Spiral.ToX - Spiral.FromX) / Pitch;
  for (TSpiralPoint &Point : Path.Points) Point.Degrees = 360.0 * std::fabs(Point.X - Spiral.FromX) / Pitch;
  Spiral.Points = std::move(Path.Points);
  return Spiral;
}

} // namespace tornaline
