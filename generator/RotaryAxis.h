#pragma once
// How the rotary axis is written: every rotary word of an output goes through here, so the
// letter and the sense of turning are the same wherever an angle is written.
#include <string>

#include "base/ConversionOptions.h"

namespace tornaline {

// The rotary axis's letter: A or B as chosen, Y for stock grbl 1.1 (the rotary on the Y port).
char RotaryLetter(TDialect Dialect, const TRotaryAxis &Rotary);

// The rotary word for the pass angle Angle (degrees), as a controller is given it: the letter
// and the angle with four decimals, negated for a rotary that turns the other way ("A5.0000",
// "Y-5.0000").
std::string RotaryWord(TDialect Dialect, const TRotaryAxis &Rotary, double Angle);

// True when the output has a linear Y axis: stock grbl 1.1 turns the rotary with Y.
inline bool HasLinearY(TDialect Dialect) { return Dialect != dlGrblY; }

} // namespace tornaline
