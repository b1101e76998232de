#include "reader/WordValue.h"

#include <cstdint>

#include "base/ExtendedPrecision.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

// Powers of ten are exact in extended precision up to 10^27, so these equal the ones
// TextToValue divides by, and the quotient is the same to the last bit.
constexpr long double PowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                       1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                       1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};

bool IsDigit(char C) { return static_cast<unsigned char>(C - '0') < 10; }

// The first of them as doubles, also exact.
constexpr double PowersOfTenExact[] = {1e0, 1e1, 1e2, 1e3, 1e4};

} // namespace

bool IsPlainNumber(std::string_view Text) {
  std::size_t I = !Text.empty() && (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
  bool Digit = false, Point = false;
  for (; I < Text.size(); ++I) {
    if (IsDigit(Text[I])) Digit = true;
    else if (Text[I] == '.' && !Point) Point = true;
    else return false;
  }
  return Digit;
}

double WordValueOf(std::string_view Text) {
  // Fast path: an optional sign, at most 19 digits with at most one point, nothing else.
  // Every such integer is exact in extended precision, as it is when TextToValue builds it
  // digit by digit, so one division gives TextToValue's value.
  const char *P = Text.data();
  const char *const End = P + Text.size();
  bool Negative = false;
  if (P < End && (*P == '-' || *P == '+')) Negative = *P++ == '-';
  const char *const First = P;
  std::uint64_t Mantissa = 0; // wraps beyond 19 digits, which go the general way
  while (P < End && IsDigit(*P)) Mantissa = Mantissa * 10 + static_cast<unsigned>(*P++ - '0');
  int Digits = static_cast<int>(P - First), FractionDigits = 0;
  if (P < End && *P == '.') {
    const char *const Fraction = ++P;
    while (P < End && IsDigit(*P)) Mantissa = Mantissa * 10 + static_cast<unsigned>(*P++ - '0');
    FractionDigits = static_cast<int>(P - Fraction);
    Digits += FractionDigits;
  }
  if (P != End || Digits == 0 || Digits > 19) return TextToValue(Text, 0.0);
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

} // namespace tornaline
