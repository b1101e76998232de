#include "generator/ToolTravel.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "shape/Motion.h"
#include "base/DoubleChars.h"

namespace tornaline {

namespace {

char UpperCase(char Letter) { return Letter >= 'a' && Letter <= 'z' ? static_cast<char>(Letter - 'a' + 'A') : Letter; }

// Reads the number at First into Value. The four-decimal texts the passes write ("-12.3400",
// at most eleven whole digits) by their digits: a whole number N of ten-thousandths below
// 10^15 < 2^53 is exact in a double, and N / 10^4, one rounding of the exact quotient, is the
// double nearest the text, which is what the plain path gives. Any other text by that path.
std::from_chars_result ReadNumber(const char *First, const char *Last, double &Value) {
  const char *P = First;
  const bool Negative = P < Last && *P == '-';
  if (Negative) ++P;
  std::uint64_t Whole = 0;
  int Digits = 0;
  for (; P < Last && *P >= '0' && *P <= '9' && Digits <= 11; ++P, ++Digits) Whole = Whole * 10 + (*P - '0');
  const auto IsDigit = [](char C) { return C >= '0' && C <= '9'; };
  // A code's number ("G1", "M3") is a whole number of a few digits, exact in a double.
  if (Digits > 0 && Digits <= 11 && (P == Last || *P == ' ')) {
    Value = Negative ? -static_cast<double>(Whole) : static_cast<double>(Whole);
    return {P, std::errc()};
  }
  if (Digits == 0 || Digits > 11 || Last - P < 5 || P[0] != '.' || !IsDigit(P[1]) || !IsDigit(P[2]) ||
      !IsDigit(P[3]) || !IsDigit(P[4]) || (Last - P > 5 && (IsDigit(P[5]) || P[5] == 'e' || P[5] == 'E')))
    return ReadDoubleChars(First, Last, Value);
  const std::uint64_t Fraction = (P[1] - '0') * 1000 + (P[2] - '0') * 100 + (P[3] - '0') * 10 + (P[4] - '0');
  Value = static_cast<double>(Whole * 10000 + Fraction) / 10000.0;
  if (Negative) Value = -Value;
  return {P + 5, std::errc()};
}

// One G word into its group.
void AddGWord(double Value, TLineWords &Words) {
  if (Value == 53.0) Words.MachineCoords = true;
  else if (Value == 0.0 || Value == 1.0 || Value == 2.0 || Value == 3.0) Words.Motion = static_cast<int>(Value);
  else if (Value == 4.0 || Value == 51.0 || Value == 52.0 || Value == 92.0) Words.Setting = static_cast<int>(Value);
  else if (Value == 92.1) Words.Setting = 921;
  else if (Value == 92.2) Words.Setting = 922;
  else if (Value == 17.0 || Value == 18.0 || Value == 19.0) Words.Plane = static_cast<int>(Value);
  else if (Value == 90.0 || Value == 91.0) Words.Distance = static_cast<int>(Value);
  else if (Value == 90.1) Words.Centres = 901;
  else if (Value == 91.1) Words.Centres = 911;
  else if (Value == 20.0 || Value == 21.0) Words.Units = static_cast<int>(Value);
  else if (Value == 50.0) Words.ScalingOff = true;
}

} // namespace

TLineWords ReadLineWords(std::string_view Line) {
  TLineWords Words;
  std::size_t Pos = 0;
  while (Pos < Line.size()) {
    const char Letter = UpperCase(Line[Pos++]);
    if (Letter == ' ' || Letter == '\t' || Letter == '\r') continue;
    if (Letter == ';') break;
    if (Letter == '(') {
      const std::size_t Close = Line.find(')', Pos);
      if (Close == std::string_view::npos) break;
      Pos = Close + 1;
      continue;
    }
    while (Pos < Line.size() && Line[Pos] == ' ') ++Pos;
    double Value = 0.0;
    const auto [End, Error] = ReadNumber(Line.data() + Pos, Line.data() + Line.size(), Value);
    Pos = static_cast<std::size_t>(End - Line.data());
    if (Error != std::errc()) continue;
    switch (Letter) {
    case 'G': AddGWord(Value, Words); break;
    case 'F': Words.HasFeed = true; Words.Feed = Value; break;
    case 'X': Words.HasX = true; Words.X = Value; break;
    case 'Y': Words.HasY = true; Words.Y = Value; break;
    case 'Z': Words.HasZ = true; Words.Z = Value; break;
    case 'A': Words.HasA = true; Words.A = Value; break;
    case 'B': Words.HasB = true; Words.B = Value; break;
    case 'I': Words.I = Value; break;
    case 'K': Words.K = Value; break;
    case 'P': Words.P = Value; break;
    }
  }
  return Words;
}

namespace {


// An arc in output X and Z from (X0, Z0) to (X1, Z1) about (CX, CZ). Output G3 turns
// clockwise with X drawn across and Z up (G18 sees the plane from +Y, a mirror image); start
// equal to end is a full circle. Unequal radii make a spiral whose radius changes evenly
// along the turn.
struct TArc {
  bool Clockwise = false;
  double CX = 0.0, CZ = 0.0, R0 = 0.0, R1 = 0.0, A0 = 0.0, Sweep = 0.0;
};

TArc ArcThrough(bool Clockwise, double X0, double Z0, double X1, double Z1, double CX, double CZ) {
  TArc Arc{Clockwise, CX, CZ, std::hypot(X0 - CX, Z0 - CZ), std::hypot(X1 - CX, Z1 - CZ),
           std::atan2(Z0 - CZ, X0 - CX), 0.0};
  const double A1 = std::atan2(Z1 - CZ, X1 - CX);
  // Ends a rounding error apart (an offset added to each) still make a full circle.
  const bool Closed = std::hypot(X1 - X0, Z1 - Z0) < 1e-7;
  Arc.Sweep = ArcSweep(Clockwise, Arc.A0, A1, Closed);
  return Arc;
}

// The point where the arc crosses the ray from its centre at Quarter quarter turns from +X
// (0: +X, 1: +Z ...), when it does: its extremes in X and Z.
bool ArcExtreme(const TArc &Arc, int Quarter, double &X, double &Z) {
  const double Axis = Quarter * std::numbers::pi / 2.0;
  const double Along = TurnTo(Arc.Clockwise, Arc.A0, Axis);
  if (Along > Arc.Sweep) return false;
  // An arc of no sweep (its ends on one ray from the centre) passes the axis at its start only.
  const double R = Arc.R0 + (Arc.R1 - Arc.R0) * (Arc.Sweep > 0.0 ? Along / Arc.Sweep : 0.0);
  X = Arc.CX + R * std::cos(Axis);
  Z = Arc.CZ + R * std::sin(Axis);
  return true;
}

// Length of an arc, and its axis extremes into Extent.
double ArcLength(bool Clockwise, double X0, double Z0, double X1, double Z1, double CX, double CZ,
                 TExtent *Extent) {
  const TArc Arc = ArcThrough(Clockwise, X0, Z0, X1, Z1, CX, CZ);
  double X = 0.0, Z = 0.0;
  if (Extent) {
    for (int Quarter = 0; Quarter < 4; ++Quarter) {
      if (!ArcExtreme(Arc, Quarter, X, Z)) continue;
      Extent->Add(X, Z);
      Extent->AddCut(Z);
    }
  }
  return Arc.Sweep * (Arc.R0 + Arc.R1) / 2.0;
}

double Minutes(double Length, double Feed) { return Length / (Feed > 0.0 ? Feed : UnsetFeed); }

} // namespace

std::optional<double> ArcTopZ(bool Clockwise, double X0, double Z0, double X1, double Z1, double CX, double CZ) {
  double X = 0.0, Z = 0.0;
  if (!ArcExtreme(ArcThrough(Clockwise, X0, Z0, X1, Z1, CX, CZ), 1, X, Z)) return std::nullopt;
  return Z;
}

void TExtent::Add(double X, double Z) {
  if (Empty) {
    MinX = MaxX = X;
    MinZ = MaxZ = Z;
    Empty = false;
    return;
  }
  MinX = std::fmin(MinX, X);
  MaxX = std::fmax(MaxX, X);
  MinZ = std::fmin(MinZ, Z);
  MaxZ = std::fmax(MaxZ, Z);
}

void TExtent::AddCut(double Z) {
  MaxCutZ = Cuts ? std::fmax(MaxCutZ, Z) : Z;
  Cuts = true;
}

TArcSweep ArcSweep(bool Clockwise, double X0, double Z0, double X1, double Z1, double CX, double CZ) {
  const TArc Arc = ArcThrough(Clockwise, X0, Z0, X1, Z1, CX, CZ);
  return {Arc.A0, Arc.Sweep, Arc.R0, Arc.R1};
}

TToolMove StepTool(const TLineWords &Words, TToolState &Tool, char RotaryLetter) {
  // The modes first, as a controller orders a line's words: plane, units, distances, centres.
  if (Words.Plane) Tool.Plane = Words.Plane;
  if (Words.Units) Tool.Inch = Words.Units == 20;
  if (Words.Distance) Tool.Incremental = Words.Distance == 91;
  if (Words.Centres) Tool.IncrementalCentres = Words.Centres == 911;
  if (Words.ScalingOff) Tool.Scaled = false;
  if (Words.Motion >= 0) Tool.Motion = Words.Motion;

  const bool HasRotary = RotaryLetter == 'A' ? Words.HasA : RotaryLetter == 'B' ? Words.HasB
                         : RotaryLetter == 'Y' ? Words.HasY : false;
  const double RotaryValue = RotaryLetter == 'A' ? Words.A : RotaryLetter == 'B' ? Words.B : Words.Y;
  const bool HasLinearY = RotaryLetter != 'Y' && Words.HasY;
  TToolMove Move;
  switch (Words.Setting) {
  case 4: // a dwell: the axis words, if any, are not a move
  case 51: // scaling: the axis words are the factors
    if (Words.Setting == 51) Tool.Scaled = true;
    return Move;
  case 52:
    // The tool stands still; the frame moves under it.
    if (Words.HasX) Tool.OffsetX = Words.X;
    if (Words.HasZ) Tool.OffsetZ = Words.Z;
    if (HasLinearY) Tool.OffsetY = Words.Y;
    if (HasRotary) Tool.OffsetAngle = RotaryValue;
    return Move;
  case 92:
    // The tool's point takes the given coordinates: the offset is what lies between.
    if (Words.HasX) Tool.OffsetX = Tool.X - Words.X;
    if (Words.HasZ) Tool.OffsetZ = Tool.Z - Words.Z;
    if (HasLinearY) Tool.OffsetY = Tool.Y - Words.Y;
    if (HasRotary) Tool.OffsetAngle = Tool.Angle - RotaryValue;
    return Move;
  case 921:
  case 922:
    Tool.OffsetX = Tool.OffsetZ = Tool.OffsetY = Tool.OffsetAngle = 0.0;
    return Move;
  }
  const bool HasAxis = Words.HasX || Words.HasZ || HasLinearY || HasRotary;
  if (Words.Motion < 0 && (Tool.Motion < 0 || !HasAxis)) return Move;

  // Where the line takes the tool: a word in the program's frame (G53: the machine's), or a
  // distance from where it stands (G91); an axis without a word stays where it is.
  const bool Machine = Words.MachineCoords;
  const auto Target = [&](bool Has, double Value, double Current, double Offset) {
    if (!Has) return Current;
    return Tool.Incremental ? Current + Value : Value + (Machine ? 0.0 : Offset);
  };
  Move.Kind = Tool.Motion == 0 ? mkRapid : Tool.Motion == 1 ? mkFeed : mkArc;
  Move.Clockwise = Tool.Motion == 3;
  Move.X = Target(Words.HasX, Words.X, Tool.X, Tool.OffsetX);
  Move.Z = Target(Words.HasZ, Words.Z, Tool.Z, Tool.OffsetZ);
  Move.Y = Target(HasLinearY, Words.Y, Tool.Y, Tool.OffsetY);
  Move.Rotary = Target(HasRotary, RotaryValue, Tool.Angle, Tool.OffsetAngle);
  // A controller starts wherever the machine stands: until a word places an axis, its start
  // is taken as its end.
  Move.Placed = Tool.KnownX && Tool.KnownZ;
  Move.FromX = Tool.KnownX ? Tool.X : Move.X;
  Move.FromZ = Tool.KnownZ ? Tool.Z : Move.Z;
  Move.FromY = Tool.Y;
  Move.FromRotary = Tool.Angle;
  if (Move.Kind == mkArc) {
    // Absolute centres lie in the same frame as the end point; relative ones are measured
    // from where the tool stands.
    Move.CX = Tool.IncrementalCentres ? Move.FromX + Words.I : Words.I + (Machine ? 0.0 : Tool.OffsetX);
    Move.CZ = Tool.IncrementalCentres ? Move.FromZ + Words.K : Words.K + (Machine ? 0.0 : Tool.OffsetZ);
  }
  Tool.KnownX = Tool.KnownX || Words.HasX;
  Tool.KnownZ = Tool.KnownZ || Words.HasZ;
  Tool.X = Move.X;
  Tool.Z = Move.Z;
  Tool.Y = Move.Y;
  Tool.Angle = Move.Rotary;
  return Move;
}

double LineSeconds(const TLineWords &Words, const TToolMove &Move, double RapidFeed, const TToolState &Tool,
                   TExtent *Extent) {
  double Seconds = Words.Setting == 4 ? Words.P : 0.0;
  if (Move.Kind == mkNone) return Seconds;
  // The rotary's rapids at as many degrees a minute as the rapids' millimetres.
  if (Move.Kind == mkRapid) Seconds += 60.0 * std::fabs(Move.Rotary - Move.FromRotary) / RapidFeed;
  const double Length = Move.Kind == mkArc ? ArcLength(Move.Clockwise, Move.FromX, Move.FromZ, Move.X, Move.Z,
                                                       Move.CX, Move.CZ, Extent)
                                           : std::hypot(Move.X - Move.FromX, Move.Z - Move.FromZ);
  Seconds += 60.0 * (Move.Kind == mkRapid ? Length / RapidFeed : Minutes(Length, Tool.Feed));
  if (Extent) {
    Extent->Add(Move.X, Move.Z);
    if (Move.Kind != mkRapid) Extent->AddCut(Move.Z);
  }
  return Seconds;
}

double FollowLines(std::string_view Lines, double RapidFeed, TToolState &Tool, TExtent *Extent) {
  double Seconds = 0.0;
  FollowMoves(Lines, Tool, [&](std::size_t, const TLineWords &Words, const TToolMove &Move) {
    Seconds += LineSeconds(Words, Move, RapidFeed, Tool, Extent);
  });
  return Seconds;
}

} // namespace tornaline
