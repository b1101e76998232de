#include "generator/RotaryAxis.h"

#include "base/TextNumbers.h"

namespace tornaline {

char RotaryLetter(TDialect Dialect, const TRotaryAxis &Rotary) {
  if (Dialect == dlGrblY) return 'Y';
  return Rotary.Letter == rlB ? 'B' : 'A';
}

std::string RotaryWord(TDialect Dialect, const TRotaryAxis &Rotary, double Angle) {
  // FixedText never writes "-0.0000": a reversed angle 0 stays 0.0000.
  return RotaryLetter(Dialect, Rotary) + FixedText(4, Rotary.Reversed ? -Angle : Angle);
}

} // namespace tornaline
