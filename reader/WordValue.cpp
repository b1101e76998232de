#include "reader/WordValue.h"

#include <cstdint>

#include "base/TextNumbers.h"

namespace tornaline {

namespace {

bool IsDigit(char C) { return static_cast<unsigned char>(C - '0') < 10; }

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
  return PlainDecimalValue(Mantissa, FractionDigits, Negative);
}

} // namespace tornaline
