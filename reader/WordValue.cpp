#include "reader/WordValue.h"

#include <cstdint>

#include "run/TextNumbers.h"

namespace tornaline {

namespace {

// Powers of ten are exact in extended precision up to 10^27, so these equal the ones
// TextToValue divides by, and the quotient is the same to the last bit.
constexpr long double PowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                       1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                       1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};

} // namespace

double WordValueOf(std::string_view Text) {
  // Fast path: an optional sign, at most 19 digits with at most one point, nothing else.
  // Every such integer is exact in extended precision, as it is when TextToValue builds it
  // digit by digit, so one division gives TextToValue's value.
  std::size_t I = 0;
  const std::size_t N = Text.size();
  bool Negative = false;
  if (I < N && (Text[I] == '-' || Text[I] == '+')) Negative = Text[I++] == '-';
  std::uint64_t Mantissa = 0;
  int Digits = 0, FractionDigits = 0;
  bool SeenPoint = false;
  for (; I < N; ++I) {
    const char C = Text[I];
    if (C >= '0' && C <= '9') {
      if (++Digits > 19) return TextToValue(Text, 0.0);
      Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(C - '0');
      if (SeenPoint) ++FractionDigits;
    } else if (C == '.' && !SeenPoint) {
      SeenPoint = true;
    } else {
      return TextToValue(Text, 0.0);
    }
  }
  if (Digits == 0) return TextToValue(Text, 0.0);
  const long double Value = Mantissa == 0 ? 0.0L : static_cast<long double>(Mantissa) / PowersOfTen[FractionDigits];
  const double Rounded = static_cast<double>(Value);
  return Negative ? -Rounded : Rounded;
}

} // namespace tornaline
