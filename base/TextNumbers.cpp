#include "base/TextNumbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/DoubleChars.h"
#include "base/ExtendedPrecision.h"

namespace tornaline {

namespace {

constexpr std::string_view NumberCharacters = "1234567890.eE+-";

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// 10 to the N in extended precision; exact up to 10^27, which covers every number
// a G-code program writes.
long double PowerOfTen(std::int64_t N) {
  if (N <= 27) {
    long double P = 1.0L;
    for (std::int64_t I = 0; I < N; ++I) P = Extended(P * 10.0L);
    return P;
  }
  if (N > 6000) return HUGE_VALL;
  return Extended(powl(10.0L, static_cast<long double>(N)));
}

// The decimal digits of a value: Value = 0.Digits x 10^Exponent.
struct TDecimalForm {
  std::string Digits; // no leading or trailing zeros; empty means zero
  int Exponent = 0;
};

// The 18-significant-digit form of |Value| (not zero, finite), rounded to the nearest.
TDecimalForm EighteenDigits(double Value) {
  char Buffer[ScientificTextRoom];
  ScientificText(std::fabs(Value), Buffer);
  TDecimalForm Form;
  Form.Digits.reserve(18);
  const char *P = Buffer;
  for (; *P && *P != 'e'; ++P)
    if (IsDigit(*P)) Form.Digits.push_back(*P);
  Form.Exponent = std::atoi(P + 1) + 1;
  return Form;
}

// Keeps K significant digits of an 18-digit form, rounding half away from zero on digit K+1
// alone; trailing zeros are dropped. An empty result means the value counts as zero.
void KeepDigits(TDecimalForm &Form, int K) {
  if (K < 0) {
    Form.Digits.clear();
  } else if (K < 18 && Form.Digits[K] >= '5') {
    Form.Digits.resize(K);
    int I = K - 1;
    while (I >= 0 && Form.Digits[I] == '9') --I;
    if (I < 0) {
      Form.Digits.assign(1, '1');
      Form.Exponent += 1;
    } else {
      Form.Digits[I] += 1;
      Form.Digits.resize(I + 1);
    }
  } else if (K < 18) {
    Form.Digits.resize(K);
  }
  while (!Form.Digits.empty() && Form.Digits.back() == '0') Form.Digits.pop_back();
  if (Form.Digits.empty()) Form.Exponent = 0;
}

// Digit I (0-based) of the form, '0' beyond its end.
char DigitAt(const TDecimalForm &Form, long long I) {
  return I >= 0 && I < static_cast<long long>(Form.Digits.size()) ? Form.Digits[I] : '0';
}

} // namespace

bool TryReadNumber(std::string_view Text, double &Value) {
  std::size_t I = 0;
  const std::size_t N = Text.size();
  while (I < N && Text[I] == ' ') ++I;
  bool Negative = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-')) Negative = Text[I++] == '-';

  long double Mantissa = 0.0L;
  std::int64_t FractionDigits = 0;
  bool SeenDigit = false, SeenPoint = false;
  for (; I < N; ++I) {
    const char C = Text[I];
    if (IsDigit(C)) {
      Mantissa = Extended(Extended(Mantissa * 10.0L) + static_cast<long double>(C - '0'));
      SeenDigit = true;
      if (SeenPoint && FractionDigits < 100000000) ++FractionDigits;
    } else if (C == '.' && !SeenPoint) {
      SeenPoint = true;
    } else {
      break;
    }
  }
  if (!SeenDigit && !SeenPoint) return false;

  std::int64_t Exponent = 0;
  if (I < N && (Text[I] == 'e' || Text[I] == 'E')) {
    ++I;
    bool NegativeExponent = false;
    if (I < N && (Text[I] == '+' || Text[I] == '-')) NegativeExponent = Text[I++] == '-';
    for (; I < N && IsDigit(Text[I]); ++I)
      if (Exponent < 100000000) Exponent = Exponent * 10 + (Text[I] - '0');
    if (NegativeExponent) Exponent = -Exponent;
  }
  while (I < N && Text[I] == ' ') ++I;
  if (I != N) return false;

  long double Result = 0.0L;
  if (Mantissa != 0.0L) {
    const std::int64_t Scale = Exponent - FractionDigits;
    Result = Extended(Scale < 0 ? Mantissa / PowerOfTen(-Scale) : Mantissa * PowerOfTen(Scale));
  }
  if (!std::isfinite(Result)) return false;
  const double Rounded = static_cast<double>(Result);
  if (std::isinf(Rounded)) return false;
  Value = Negative ? -Rounded : Rounded;
  return true;
}

bool IsPlainDecimal(std::string_view Text) {
  std::size_t I = 0;
  const std::size_t N = Text.size();
  while (I < N && Text[I] == ' ') ++I;
  if (I < N && (Text[I] == '+' || Text[I] == '-')) ++I;
  bool SeenDigit = false, SeenPoint = false;
  for (; I < N; ++I) {
    if (IsDigit(Text[I])) SeenDigit = true;
    else if (Text[I] == '.' && !SeenPoint) SeenPoint = true;
    else break;
  }
  while (I < N && Text[I] == ' ') ++I;
  return SeenDigit && I == N;
}

double TextToValue(std::string_view Text, double Default) {
  if (Text.empty()) return Default;
  double Value;
  if (TryReadNumber(Text, Value)) return Value;
  std::string Filtered;
  for (char C : Text)
    if (NumberCharacters.find(C) != std::string_view::npos) Filtered.push_back(C);
  if (TryReadNumber(Filtered, Value)) return Value;
  return Default;
}

std::string FirstToken(std::string_view Text, char Delimiter) {
  std::size_t Start = 0;
  while (Start < Text.size() && Text[Start] == Delimiter) ++Start;
  const std::size_t End = Text.find(Delimiter, Start);
  if (End == std::string_view::npos) return {};
  return std::string(Text.substr(Start, End - Start));
}

std::string TextAfter(std::string_view Text, std::string_view Delimiter) {
  if (Text.empty()) return {};
  const std::size_t At = Text.find(Delimiter);
  if (At == std::string_view::npos) return std::string(Text);
  return std::string(Text.substr(At + Delimiter.size()));
}

std::string LeftChars(std::string_view Text, long long N) {
  if (N <= 0) return {};
  if (static_cast<unsigned long long>(N) >= Text.size()) return std::string(Text);
  return std::string(Text.substr(0, static_cast<std::size_t>(N)));
}

namespace {

// FixedText(4, Value) worked out in integers: the text's length in Out (24 bytes), or 0 where
// this cannot decide and the digit string must. Scaled = |Value| x 10^5 lies within 0.005 of
// the 18-digit form times 10^5 for |Value| below 10^11 (half a unit of the 18th digit), so
// both floors give the same kept value unless Scaled is that close to an integer ending in 5,
// the one place where the fifth decimal tips the fourth. Scaled is taken as the whole part
// times 10^5, exact in integers, plus the fraction times 10^5, good to 1e-11.
std::size_t FourDecimalsByInteger(double Value, char *Out) {
  const double Magnitude = std::fabs(Value);
  if (!(Magnitude < 1e11)) return 0; // also not-a-number
  // Below 10^11 the conversion truncates exactly, and for a value of no sign that is the floor.
  const auto Whole = static_cast<std::int64_t>(Magnitude);
  const double ScaledFraction = (Magnitude - static_cast<double>(Whole)) * 100000.0; // the subtraction is exact
  const auto FractionFloor = static_cast<std::uint32_t>(ScaledFraction);
  const double Fraction = ScaledFraction - static_cast<double>(FractionFloor);
  // The floor of Scaled is Whole x 10^5 + FractionFloor; its last digit is the fifth decimal.
  const std::uint32_t Fifth = FractionFloor % 10;
  // Both tests at once, without a branch each: a number read from four decimals has its
  // fraction a rounding error above or below an integer, either way at random.
  if ((static_cast<unsigned>(Fraction < 0.01) & static_cast<unsigned>(Fifth == 5)) |
      (static_cast<unsigned>(Fraction > 0.99) & static_cast<unsigned>(Fifth == 4)))
    return 0;
  // Kept in ten-thousandths, half away from zero: Whole x 10^4 + (FractionFloor + 5) / 10,
  // where the second term can reach 10^4 and carry into the whole part.
  std::uint32_t Decimals = (FractionFloor + 5) / 10;
  auto WholeKept = static_cast<std::uint64_t>(Whole);
  if (Decimals == 10000) {
    Decimals = 0;
    ++WholeKept;
  }
  // Digits two at a time, from a table of the hundred pairs.
  static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";
  char *P = Out;
  if (Value < 0 && (WholeKept != 0 || Decimals != 0)) *P++ = '-';
  if (WholeKept < 10) { // most numbers of a program have a whole part of one or two digits
    *P++ = static_cast<char>('0' + WholeKept);
  } else if (WholeKept < 100) {
    std::memcpy(P, Pairs + 2 * WholeKept, 2);
    P += 2;
  } else {
    int Count = 3;
    for (std::uint64_t Power = 1000; Count < 12 && WholeKept >= Power; Power *= 10) ++Count; // 10^11 after a carry
    char *Digit = P + Count;
    while (WholeKept >= 100) {
      Digit -= 2;
      std::memcpy(Digit, Pairs + 2 * (WholeKept % 100), 2);
      WholeKept /= 100;
    }
    if (WholeKept >= 10) std::memcpy(P, Pairs + 2 * WholeKept, 2);
    else *P = static_cast<char>('0' + WholeKept);
    P += Count;
  }
  P[0] = '.';
  std::memcpy(P + 1, Pairs + 2 * (Decimals / 100), 2);
  std::memcpy(P + 3, Pairs + 2 * (Decimals % 100), 2);
  return static_cast<std::size_t>(P + 5 - Out);
}

} // namespace

std::string FixedText(int Decimals, double Value) {
  if (Decimals == 4) {
    char Text[24];
    if (const std::size_t Length = FourDecimalsByInteger(Value, Text)) return std::string(Text, Length);
  }
  return FixedTextByDigits(Decimals, Value);
}

std::size_t WriteFourDecimals(double Value, char *Out) {
  if (const std::size_t Length = FourDecimalsByInteger(Value, Out)) return Length;
  const std::string Text = FixedTextByDigits(4, Value);
  const std::size_t Length = Text.size() < MostFourDecimalChars ? Text.size() : MostFourDecimalChars;
  std::memcpy(Out, Text.data(), Length);
  return Length;
}

std::string FixedTextByDigits(int Decimals, double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return "INF";
  TDecimalForm Form;
  if (Value != 0.0) {
    Form = EighteenDigits(Value);
    int K = Form.Exponent + Decimals;
    if (K > 15) K = 15;
    KeepDigits(Form, K);
  }
  const int E = Form.Exponent;
  if (E > 15) return GeneralText(Value);

  std::string Text;
  if (Value < 0 && !Form.Digits.empty()) Text.push_back('-');
  if (E <= 0) {
    Text.push_back('0');
  } else {
    for (int I = 0; I < E; ++I) Text.push_back(DigitAt(Form, I));
  }
  if (Decimals > 0) {
    Text.push_back('.');
    // Decimal place D (1-based) holds digit E + D - 1 of the string.
    for (int D = 1; D <= Decimals; ++D) Text.push_back(DigitAt(Form, static_cast<long long>(E) + D - 1));
  }
  return Text;
}

bool IsFixedForm(double Value) {
  return std::isfinite(Value) && FixedText(4, Value).find('E') == std::string::npos;
}

std::string GeneralText(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return "INF";
  if (Value == 0.0) return "0";
  TDecimalForm Form = EighteenDigits(Value);
  KeepDigits(Form, 15);
  const int E = Form.Exponent;
  const std::string &Digits = Form.Digits;

  std::string Text;
  if (Value < 0) Text.push_back('-');
  if (E >= -3 && E <= 15) {
    if (E > 0) {
      for (int I = 0; I < E; ++I) Text.push_back(DigitAt(Form, I));
      if (Digits.size() > static_cast<std::size_t>(E)) {
        Text.push_back('.');
        Text.append(Digits, static_cast<std::size_t>(E));
      }
    } else {
      Text += "0.";
      Text.append(static_cast<std::size_t>(-E), '0');
      Text += Digits;
    }
  } else {
    Text.push_back(Digits[0]);
    if (Digits.size() > 1) {
      Text.push_back('.');
      Text.append(Digits, 1);
    }
    Text.push_back('E');
    const int Power = E - 1;
    if (Power < 0) Text.push_back('-');
    Text += std::to_string(Power < 0 ? -Power : Power);
  }
  return Text;
}

std::string GroupedText(std::uint64_t Value) {
  const std::string Digits = std::to_string(Value);
  std::string Text;
  for (std::size_t I = 0; I < Digits.size(); ++I) {
    if (I > 0 && (Digits.size() - I) % 3 == 0) Text += ',';
    Text += Digits[I];
  }
  return Text;
}

} // namespace tornaline
