// The browser build writes and reads doubles by printf and strtod, and reads numbers in IEEE
// quad rounded to 64 bits; here each of those ways is held against the one this build uses.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/DoubleChars.h"
#include "base/ExtendedPrecision.h"
#include "base/TextNumbers.h"

using namespace tornaline;

namespace {

std::string ToCharsText(double Value) {
  char Text[64];
  char *End = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::scientific, 17).ptr;
  return std::string(Text, End);
}

std::string PrintfText(double Value) {
  char Text[ScientificTextRoom];
  const std::size_t Length = PrintfScientificText(Value, Text);
  return std::string(Text, Length);
}

// Values where rounding to 18 digits is hardest: halfway cases, the ends of the range, the
// numbers an output is made of.
std::vector<double> HardValues() {
  std::vector<double> Values = {0.03125, 123.45675, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 25.4, 85.851661, 1e-5, 1e15,
                                2e15, 1234567890123456789.0, 999999999999999.0, 0.00005, 0.00004,
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon(),
                                5e-324, 2.2250738585072009e-308, 9007199254740993.0, 4503599627370496.5};
  for (int Power = -320; Power <= 308; ++Power) Values.push_back(std::pow(10.0, Power));
  for (double Value = 0.00005; Value < 100.0; Value += 0.0001) Values.push_back(Value); // fifth decimal 5
  return Values;
}

TEST(DoubleChars, PrintfWritesWhatToCharsWrites) {
  for (const double Value : HardValues()) {
    ASSERT_EQ(PrintfText(Value), ToCharsText(Value)) << Value;
    ASSERT_EQ(PrintfText(-Value), ToCharsText(-Value)) << -Value;
  }
  std::mt19937_64 Bits(20);
  for (int I = 0; I < 200000; ++I) {
    const double Value = std::bit_cast<double>(Bits());
    if (!std::isfinite(Value)) continue;
    ASSERT_EQ(PrintfText(Value), ToCharsText(Value)) << std::hexfloat << Value;
  }
  // Coordinates as programs write them: up to six decimals, up to a few metres.
  std::mt19937_64 Digits(21);
  for (int I = 0; I < 200000; ++I) {
    const double Value = static_cast<double>(Digits() % 10000000000ULL) / std::pow(10.0, 1 + I % 6);
    ASSERT_EQ(PrintfText(Value), ToCharsText(Value)) << Value;
  }
}

struct TReadCase {
  const char *Text;
};

TEST(DoubleChars, StrtodReadsWhatFromCharsReads) {
  const TReadCase Cases[] = {
      {"250.0000"}, {"-5.0000"}, {"0.0000"}, {"-0"}, {"53"}, {"INF"}, {"-INF"}, {"NAN"}, {"nan(123)"},
      {"Infinity"}, {"infinit"}, {"1E15"}, {"2E15"}, {"1.23456789012346E18"},
      {"1.79769313486232E308"}, // beyond the largest double: value left alone
      {"1E-400"},               // below the least: value left alone
      {"4.9406564584124654e-324"}, {"2.4703282292062328e-324"}, {"1e"}, {"1e+"}, {"1e+5x"}, {"5."}, {".5"},
      {"."}, {""}, {"-"}, {"+5"}, {" 5"}, {"X5"}, {"12abc"}, {"0x10"}, {"-0x1p3"}, {"1.5 X2"}, {"85.851661"},
      {"123456789012345678901234567890"}, {"0.000000000000000000000000000001"},
  };
  for (const TReadCase &Case : Cases) {
    const char *First = Case.Text, *Last = Case.Text + std::strlen(Case.Text);
    double Expected = 7.25, Got = 7.25;
    const auto Want = std::from_chars(First, Last, Expected);
    const auto Have = StrtodDoubleChars(First, Last, Got);
    EXPECT_EQ(Have.ptr - First, Want.ptr - First) << '"' << Case.Text << '"';
    EXPECT_EQ(Have.ec, Want.ec) << '"' << Case.Text << '"';
    // A NaN's payload ("nan(123)") is nobody's concern: no pass line writes one.
    if (!(std::isnan(Got) && std::isnan(Expected))) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Got), std::bit_cast<std::uint64_t>(Expected)) << '"' << Case.Text << '"';
    }
  }
  // Every text a pass line holds reads back to the same bits.
  std::mt19937_64 Bits(22);
  for (int I = 0; I < 100000; ++I) {
    const double Value = std::ldexp(static_cast<double>(Bits() % 1000000007ULL), static_cast<int>(Bits() % 80) - 40);
    const std::string Text = FixedText(4, I % 2 ? -Value : Value);
    double Expected = 0.0, Got = 0.0;
    std::from_chars(Text.data(), Text.data() + Text.size(), Expected);
    StrtodDoubleChars(Text.data(), Text.data() + Text.size(), Got);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(Got), std::bit_cast<std::uint64_t>(Expected)) << Text;
  }
}

struct TRoundCase {
  std::uint64_t Low, High;
  std::uint64_t ExpectedLow, ExpectedHigh;
};

// The low 49 fraction bits are dropped; bit 49 is the last one kept.
TEST(ExtendedPrecision, RoundsQuadBitsToNearestEven) {
  constexpr std::uint64_t Kept = std::uint64_t(1) << 49, Half = std::uint64_t(1) << 48;
  constexpr std::uint64_t One = 0x3FFF000000000000ULL; // 1.0
  const TRoundCase Cases[] = {
      {0, One, 0, One},                                           // nothing to drop
      {Half - 1, One, 0, One},                                    // below half: down
      {Half + 1, One, Kept, One},                                 // above half: up
      {Half, One, 0, One},                                        // tie, last kept bit even: stays
      {Kept | Half, One, 2 * Kept, One},                          // tie, last kept bit odd: up to even
      {~std::uint64_t(0), One, 0, One + 1},                       // carry into the high word
      {~std::uint64_t(0), 0x3FFFFFFFFFFFFFFFULL, 0, 0x4000000000000000ULL}, // all ones: next power of two
      {~std::uint64_t(0), 0x7FFEFFFFFFFFFFFFULL, 0, 0x7FFF000000000000ULL}, // beyond the largest: infinity
      {0, 0x7FFF000000000000ULL, 0, 0x7FFF000000000000ULL},       // infinity stays
      {1, 0x7FFF800000000000ULL, 1, 0x7FFF800000000000ULL},       // a NaN keeps its bits
      {Half + 1, 0, Kept, 0},                                     // subnormal: the same bit position
  };
  for (const TRoundCase &Case : Cases) {
    const TQuadBits Rounded = RoundQuadToExtended({Case.Low, Case.High});
    EXPECT_EQ(Rounded.Low, Case.ExpectedLow) << std::hex << Case.High << ' ' << Case.Low;
    EXPECT_EQ(Rounded.High, Case.ExpectedHigh) << std::hex << Case.High << ' ' << Case.Low;
  }
}

#if defined(__SIZEOF_FLOAT128__) && LDBL_MANT_DIG == 64
// What the browser's reading does (quad arithmetic, each result rounded to 64 bits) against the
// x87's own extended arithmetic, for the quotients and sums a number's reading is made of.
__float128 RoundedQuad(__float128 Value) {
  TQuadBits Bits{};
  std::memcpy(&Bits, &Value, sizeof Bits);
  Bits = RoundQuadToExtended(Bits);
  std::memcpy(&Value, &Bits, sizeof Bits);
  return Value;
}

TEST(ExtendedPrecision, QuadRoundedTo64BitsIsTheX87Result) {
  std::mt19937_64 Bits(23);
  long double Power = 1.0L;
  __float128 QuadPower = 1;
  for (int Decimals = 0; Decimals <= 19; ++Decimals) {
    for (int I = 0; I < 5000; ++I) {
      const std::uint64_t Mantissa = Bits() >> (Bits() % 64);
      const long double X87 = static_cast<long double>(Mantissa) / Power;
      const long double Browser = static_cast<long double>(RoundedQuad(static_cast<__float128>(Mantissa) / QuadPower));
      ASSERT_EQ(X87, Browser) << Mantissa << " / 10^" << Decimals;
      ASSERT_EQ(static_cast<double>(X87), static_cast<double>(Browser));
      // The digits accumulated one at a time, as a long text reads.
      const long double Next = static_cast<long double>(Mantissa) * 10.0L + 7.0L;
      const __float128 QuadNext =
          RoundedQuad(RoundedQuad(static_cast<__float128>(Mantissa) * 10) + static_cast<__float128>(7));
      ASSERT_EQ(Next, static_cast<long double>(QuadNext)) << Mantissa;
    }
    Power *= 10.0L;
    QuadPower *= 10;
  }
}
#endif

} // namespace
