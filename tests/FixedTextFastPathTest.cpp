// FixedText(4, v) takes an integer shortcut for most values; it must give the text the
// 18-digit string gives, byte for byte, for every double. Each family below is drawn where
// the shortcut could go wrong: halfway cases, the top of its range, the smallest magnitudes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "base/TextNumbers.h"

using namespace tornaline;

namespace {

constexpr int Draws = 1000000;

std::string Describe(double Value) {
  char Text[64];
  std::snprintf(Text, sizeof Text, "%.17g (%a)", Value, Value);
  return Text;
}

// Compares the two ways on Draws values from Draw (and their negatives); names the first few
// values that differ.
void ExpectSameText(const char *Family, const std::function<double(std::mt19937_64 &)> &Draw) {
  std::mt19937_64 Random(0x7A11A7E5u);
  int Differences = 0;
  for (int I = 0; I < Draws; ++I) {
    double Value = Draw(Random);
    if (Random() & 1) Value = -Value;
    const std::string Quick = FixedText(4, Value);
    const std::string ByDigits = FixedTextByDigits(4, Value);
    if (Quick != ByDigits && ++Differences <= 5)
      ADD_FAILURE() << Family << ": " << Describe(Value) << " gives '" << Quick << "', digits give '" << ByDigits << "'";
  }
  EXPECT_EQ(Differences, 0) << Family;
}

// The double Steps representable values away from a positive Value.
double StepsAway(double Value, long long Steps) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(Value) + static_cast<std::uint64_t>(Steps));
}

double Uniform(std::mt19937_64 &Random, double Low, double High) {
  return std::uniform_real_distribution<double>(Low, High)(Random);
}

TEST(FixedTextShortcut, AnyBitPattern) {
  ExpectSameText("any bits", [](std::mt19937_64 &Random) { return std::bit_cast<double>(Random()); });
}

TEST(FixedTextShortcut, AnyBitPatternBelowTenToTheEleventh) {
  // Exponents from the subnormals up to 2^37 (about 1.4e11): every binade the shortcut serves.
  ExpectSameText("bits below 1e11", [](std::mt19937_64 &Random) {
    const std::uint64_t Exponent = Random() % (1023 + 38);
    return std::bit_cast<double>((Exponent << 52) | (Random() & ((std::uint64_t(1) << 52) - 1)));
  });
}

TEST(FixedTextShortcut, ValuesWrittenWithFewDecimals) {
  // What a G-code file holds: up to six decimals, read as the reader reads them, and inches in mm.
  ExpectSameText("few decimals", [](std::mt19937_64 &Random) {
    const int Places = static_cast<int>(Random() % 7);
    const auto Whole = static_cast<unsigned long long>(Random() % 10000000000ull);
    const auto Fraction = static_cast<unsigned long long>(Random() % 1000000ull);
    char Text[48];
    std::snprintf(Text, sizeof Text, "%llu.%06llu", Whole >> (Random() % 34), Fraction);
    Text[std::string_view(Text).find('.') + 1 + Places] = '\0';
    const double Value = TextToValue(Text, 0.0);
    return Random() & 1 ? Value : Value * 25.4;
  });
}

TEST(FixedTextShortcut, NearHalfATenThousandth) {
  // x.xxxx5 and the doubles a few steps either side of it.
  ExpectSameText("near x.xxxx5", [](std::mt19937_64 &Random) {
    const double Scale = std::pow(10.0, static_cast<double>(Random() % 11));
    const double Half = (std::floor(Uniform(Random, 0, 1) * Scale * 10000.0) + 0.5) / 10000.0;
    return StepsAway(Half, static_cast<long long>(Random() % 9) - 4);
  });
}

TEST(FixedTextShortcut, NearTheTopOfItsRange) {
  ExpectSameText("near 1e11", [](std::mt19937_64 &Random) {
    if (Random() & 1) return StepsAway(1e11, static_cast<long long>(Random() % 4001) - 2000);
    return Uniform(Random, 9e10, 1.1e11);
  });
}

TEST(FixedTextShortcut, TinyValues) {
  ExpectSameText("tiny", [](std::mt19937_64 &Random) {
    const double Power = Uniform(Random, -330, -3);
    return std::pow(10.0, Power);
  });
}

TEST(FixedTextShortcut, SumsOfSteps) {
  // Positions built by adding increments, as incremental programs and arcs produce them.
  ExpectSameText("sums", [](std::mt19937_64 &Random) {
    double Value = 0.0;
    const int Terms = static_cast<int>(Random() % 20) + 1;
    for (int T = 0; T < Terms; ++T) Value += static_cast<double>(Random() % 2000001) / 10000.0 - 100.0;
    return Value;
  });
}

// Doubles that lie just below a half while their 18-digit form is the half itself: the digit
// string rounds them up, so the shortcut must hand them over. 0.00015 lies below the half in
// its 18 digits as well, and is rounded down.
struct THalfCase {
  double Value;
  const char *Expected;
};

TEST(FixedTextShortcut, HalfwayByEighteenDigits) {
  const THalfCase Cases[] = {
      {0.18725, "0.1873"},
      {3.92645, "3.9265"},
      {-85.49315, "-85.4932"},
      {123.45675, "123.4568"},
      {9612.40445, "9612.4045"},
      {-830602.61335, "-830602.6134"},
      {6885796077.28195, "6885796077.2820"},
      {0.00015, "0.0001"},
  };
  for (const auto &C : Cases) {
    EXPECT_EQ(FixedTextByDigits(4, C.Value), C.Expected) << Describe(C.Value);
    EXPECT_EQ(FixedText(4, C.Value), C.Expected) << Describe(C.Value);
  }
}

} // namespace
