#include "base/DoubleChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tornaline {

std::size_t PrintfScientificText(double Value, char *Out) {
  // printf rounds the exact binary value to the nearest, ties to even, as to_chars does.
  const int Length = std::snprintf(Out, ScientificTextRoom, "%.17e", Value);
  return Length > 0 ? static_cast<std::size_t>(Length) : 0;
}

std::size_t ScientificText(double Value, char *Out) {
#if defined(__cpp_lib_to_chars)
  // Several times as fast as printf: every output number that is no short plain decimal
  // passes through here.
  char *End = std::to_chars(Out, Out + ScientificTextRoom - 1, Value, std::chars_format::scientific, 17).ptr;
  *End = '\0';
  return static_cast<std::size_t>(End - Out);
#else
  return PrintfScientificText(Value, Out);
#endif
}

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// The length of the longest start of [P, Last) that from_chars reads: 0 when none.
std::size_t NumberLength(const char *P, const char *Last) {
  const char *const Begin = P;
  if (P < Last && *P == '-') ++P;
  const auto Word = [&](const char *Text) {
    const char *Q = P;
    for (; *Text; ++Text, ++Q)
      if (Q == Last || Lower(*Q) != *Text) return false;
    return true;
  };
  if (Word("infinity")) return static_cast<std::size_t>(P + 8 - Begin);
  if (Word("inf") || Word("nan")) {
    const char *Q = P + 3;
    // "nan(chars)" takes its brackets with it.
    if (Word("nan") && Q < Last && *Q == '(') {
      const char *R = Q + 1;
      while (R < Last && (IsDigit(*R) || (Lower(*R) >= 'a' && Lower(*R) <= 'z') || *R == '_')) ++R;
      if (R < Last && *R == ')') Q = R + 1;
    }
    return static_cast<std::size_t>(Q - Begin);
  }
  bool Digits = false;
  while (P < Last && IsDigit(*P)) ++P, Digits = true;
  if (P < Last && *P == '.') {
    ++P;
    while (P < Last && IsDigit(*P)) ++P, Digits = true;
  }
  if (!Digits) return 0;
  if (P < Last && (*P == 'e' || *P == 'E')) {
    const char *Q = P + 1;
    if (Q < Last && (*Q == '+' || *Q == '-')) ++Q;
    if (Q < Last && IsDigit(*Q)) {
      while (Q < Last && IsDigit(*Q)) ++Q;
      P = Q;
    }
  }
  return static_cast<std::size_t>(P - Begin);
}

} // namespace

namespace {

// The value of a plain decimal of at most 15 digits ("-12.3456"), worked out without strtod: both
// the digits and the power of ten are exact doubles, so one division rounds correctly. False
// for any other text. strtod is slow where long double is done in software (the browser).
bool ReadShortDecimal(const char *Text, std::size_t Length, double &Value) {
  static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                           1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char *P = Text, *const End = Text + Length;
  const bool Negative = *P == '-';
  if (Negative) ++P;
  std::uint64_t Digits = 0;
  int Count = 0, Decimals = -1;
  for (; P < End; ++P) {
    if (*P == '.' && Decimals < 0) Decimals = 0;
    else if (!IsDigit(*P)) return false;
    else {
      Digits = Digits * 10 + static_cast<std::uint64_t>(*P - '0');
      if (++Count > 15) return false;
      if (Decimals >= 0) ++Decimals;
    }
  }
  const double Magnitude = static_cast<double>(Digits) / PowersOfTen[Decimals < 0 ? 0 : Decimals];
  Value = Negative ? -Magnitude : Magnitude;
  return true;
}

} // namespace

std::from_chars_result StrtodDoubleChars(const char *First, const char *Last, double &Value) {
  const std::size_t Length = NumberLength(First, Last);
  if (Length == 0) return {First, std::errc::invalid_argument};
  if (ReadShortDecimal(First, Length, Value)) return {First + Length, std::errc()};
  // strtod reads only what was found above (no blanks, no "+", no hexadecimal): the copy ends there.
  const std::string Text(First, Length);
  errno = 0;
  const double Read = std::strtod(Text.c_str(), nullptr);
  const bool Named = Lower(Text[Text[0] == '-' ? 1 : 0]) == 'i' || Lower(Text[Text[0] == '-' ? 1 : 0]) == 'n';
  // Beyond a double either way: from_chars leaves the value alone.
  if (!Named && (std::isinf(Read) || (Read == 0.0 && errno == ERANGE)))
    return {First + Length, std::errc::result_out_of_range};
  Value = Read;
  return {First + Length, std::errc()};
}

std::from_chars_result ReadDoubleChars(const char *First, const char *Last, double &Value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(First, Last, Value);
#else
  return StrtodDoubleChars(First, Last, Value);
#endif
}

} // namespace tornaline
