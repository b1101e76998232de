#pragma once
// The value of a word: exactly TextToValue (text, 0.0), read faster for the plain decimals
// that make up nearly every word of a program.
#include <cstdint>
#include <string_view>

#include "base/ExtendedPrecision.h"

namespace tornaline {

double WordValueOf(std::string_view Text);

namespace word_value_detail {

// Powers of ten are exact in extended precision up to 10^27, so these equal the ones
// TextToValue divides by, and the quotient is the same to the last bit.
constexpr long double PowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                       1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                       1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};

// The first of them as doubles, also exact.
constexpr double PowersOfTenExact[] = {1e0, 1e1, 1e2, 1e3, 1e4};

} // namespace word_value_detail

// The value of a plain decimal of at most 19 digits, given as the digits without the point
// (Mantissa), how many of them follow the point and its sign: WordValueOf's value of its text.
// For a reader that has walked the digits already. Inline: a line's words are read in one walk.
inline double PlainDecimalValue(std::uint64_t Mantissa, int FractionDigits, bool Negative) {
  using namespace word_value_detail;
  double Rounded = 0.0;
  if (Mantissa != 0) {
    if (FractionDigits <= 4 && Mantissa < (std::uint64_t(1) << 53)) {
      // Both operands exact in double precision, and the quotient correctly rounded. The
      // extended one rounds twice, first to 64 bits, and that can only land on a midpoint
      // between two doubles when the true quotient lies within 2^-64 of it; with a divisor of
      // 5^k 2^k it lies at least 2^-53 / 5^k away, which for k <= 4 is farther. Same bits.
      Rounded = static_cast<double>(Mantissa) / PowersOfTenExact[FractionDigits];
    } else {
      Rounded = static_cast<double>(Extended(static_cast<long double>(Mantissa) / PowersOfTen[FractionDigits]));
    }
  }
  return Negative ? -Rounded : Rounded;
}

// An optional sign and digits with at most one point: what nearly every word holds, and
// always the number it looks like.
bool IsPlainNumber(std::string_view Text);

} // namespace tornaline
