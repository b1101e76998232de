#include "generator/ToolTravel.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "shape/Motion.h"
#include "base/DoubleChars.h"

namespace tornaline {

namespace {

// The words of one output line that matter to the tool's travel.
struct TLineWords {
  int Code = -1;             // G code of the line, -1 for none
  bool MachineCoords = false; // G53
  bool HasX = false, HasZ = false, HasFeed = false, HasAngle = false;
  double X = 0.0, Z = 0.0, I = 0.0, K = 0.0, P = 0.0, Feed = 0.0, Angle = 0.0;
};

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

// Reads "G1 F250.0000 X20.0000 Z5.0000 G53": letters each followed by a number, one blank
// between words; a word of the letter Rotary is the rotary's. A comment line reads as no words.
TLineWords ReadLineWords(std::string_view Line, char Rotary) {
  TLineWords Words;
  if (Line.empty() || Line.front() == '(') return Words;
  std::size_t Pos = 0;
  while (Pos < Line.size()) {
    const char Letter = Line[Pos++];
    double Value = 0.0;
    const auto [End, Error] = ReadNumber(Line.data() + Pos, Line.data() + Line.size(), Value);
    Pos = static_cast<std::size_t>(End - Line.data());
    while (Pos < Line.size() && Line[Pos] == ' ') ++Pos;
    if (Error != std::errc()) continue;
    if (Letter == Rotary) {
      Words.HasAngle = true;
      Words.Angle = Value;
      continue;
    }
    switch (Letter) {
    case 'G':
      if (Value == 53.0) Words.MachineCoords = true;
      else if (Words.Code < 0) Words.Code = static_cast<int>(Value);
      break;
    case 'F': Words.HasFeed = true; Words.Feed = Value; break;
    case 'X': Words.HasX = true; Words.X = Value; break;
    case 'Z': Words.HasZ = true; Words.Z = Value; break;
    case 'I': Words.I = Value; break;
    case 'K': Words.K = Value; break;
    case 'P': Words.P = Value; break;
    }
  }
  return Words;
}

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

double FollowLines(std::string_view Lines, double RapidFeed, TToolState &Tool, TExtent *Extent) {
  double Seconds = 0.0;
  while (!Lines.empty()) {
    const std::size_t Break = Lines.find("\r\n");
    const std::string_view Line = Lines.substr(0, Break);
    Lines.remove_prefix(Break == std::string_view::npos ? Lines.size() : Break + 2);

    const TLineWords Words = ReadLineWords(Line, Tool.Rotary);
    if (Words.HasFeed) Tool.Feed = Words.Feed;
    if (Words.HasAngle && Words.Code == 0) {
      Seconds += 60.0 * std::fabs(Words.Angle - Tool.Angle) / RapidFeed;
      Tool.Angle = Words.Angle;
    }
    if (Words.Code == 4) {
      Seconds += Words.P;
      continue;
    }
    if (Words.Code == 52) {
      // The tool stands still; the frame moves under it.
      if (Words.HasX) Tool.OffsetX = Words.X;
      if (Words.HasZ) Tool.OffsetZ = Words.Z;
      continue;
    }
    if (Words.Code < 0 || Words.Code > 3) continue;

    // Where the line takes the tool: a word in the program's frame (G53: the machine's),
    // an axis without a word stays where it is.
    const double OffsetX = Words.MachineCoords ? 0.0 : Tool.OffsetX;
    const double OffsetZ = Words.MachineCoords ? 0.0 : Tool.OffsetZ;
    const double X = Words.HasX ? Words.X + OffsetX : Tool.X;
    const double Z = Words.HasZ ? Words.Z + OffsetZ : Tool.Z;
    double Length = 0.0;
    if (Words.Code <= 1) {
      Length = std::hypot(X - Tool.X, Z - Tool.Z);
    } else {
      // Absolute centres lie in the same frame as the end point; relative ones are measured
      // from where the tool stands.
      const double CX = Tool.IncrementalCentres ? Tool.X + Words.I : Words.I + OffsetX;
      const double CZ = Tool.IncrementalCentres ? Tool.Z + Words.K : Words.K + OffsetZ;
      Length = ArcLength(Words.Code == 3, Tool.X, Tool.Z, X, Z, CX, CZ, Extent);
    }
    Seconds += 60.0 * (Words.Code == 0 ? Length / RapidFeed : Minutes(Length, Tool.Feed));
    Tool.X = X;
    Tool.Z = Z;
    if (Extent) {
      Extent->Add(X, Z);
      if (Words.Code != 0) Extent->AddCut(Z);
    }
  }
  return Seconds;
}

} // namespace tornaline
