#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/TextNumbers.h"

using namespace tornaline;

namespace {

struct TValueCase {
  const char *Text;
  double Default;
  double Expected;
};

TEST(TextToValue, ReadsLikeTheFields) {
  const TValueCase Cases[] = {
      {"", 360, 360},
      {"   ", 5, 5},          // first attempt fails, the second has nothing left
      {"12.5", 0, 12.5},
      {" -3 ", 0, -3},
      {"+4", 0, 4},
      {"1e2", 0, 100},
      {"12e", 0, 12},         // an exponent without digits is 0
      {".", 7, 0},            // a lone point reads as 0, not the default
      {"1.2.3", 7, 7},
      {"abc", 7, 7},
      {"10 mm", 0, 10},       // second attempt: number characters only
      {"\t4", 0, 4},          // a tab is no blank: second attempt
      {"1,5", 0, 15},         // the comma is never a separator
      {"X-5", 0, -5},
      {"5x", 0, 5},
      {"5 deg", 0, 5},
      {"1e400", 9, 9},        // beyond a double: fails both attempts
      {"-1e400", 9, 9},
      {"1e-400", 9, 0},       // below a double: 0
      {"0e99999", 9, 0},
      {"e5", 9, 9},           // no mantissa
      {"-", 9, 9},
      {"1X2", 0, 12},         // words run together read as one number
      {"G1", 0, 1},
  };
  for (const auto &C : Cases)
    EXPECT_EQ(TextToValue(C.Text, C.Default), C.Expected) << "text '" << C.Text << "'";
}

// The value is the digits accumulated in extended precision and then scaled, which is not
// always the correctly rounded double: these outputs reach the file through exact
// comparisons, so the reading must be the same every time.
TEST(TextToValue, ExtendedPrecisionReading) {
  EXPECT_NE(TextToValue("85.851661", 0), 85.851661);       // strtod's double differs
  EXPECT_EQ(TextToValue("85.851661", 0), std::nextafter(85.851661, 100.0));
  EXPECT_EQ(TextToValue("0.1", 0), 0.1);
  EXPECT_EQ(TextToValue("25.4", 0), 25.4);
  EXPECT_EQ(TextToValue("4.9406564584124654e-324", 0), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::signbit(TextToValue("-0", 1)));
}

// The fields' form: what TextToValue would read leniently ('2,5' as 25, '20 mm' as 20) is no
// number there.
TEST(IsPlainDecimal, DigitsWithOnePointAndBlanksAround) {
  struct TCase {
    const char *Text;
    bool Plain;
  };
  const TCase Cases[] = {
      {"360", true},   {" 2.5 ", true}, {"+4", true},    {"-3", true},     {".5", true},     {"5.", true},
      {"-0", true},    {"007", true},   {"", false},     {"   ", false},   {".", false},     {"-", false},
      {"+.", false},   {"2,5", false},  {"1.2.3", false}, {"1e2", false},  {"12e", false},   {"20 mm", false},
      {"36O", false},  {"abc", false},  {"\t4", false},  {"4\t", false},  {"- 4", false},   {"4 4", false},
      {"--4", false},  {"+-4", false},  {"0x10", false}, {"inf", false},  {"nan", false},   {"5 deg", false},
  };
  for (const auto &C : Cases) EXPECT_EQ(IsPlainDecimal(C.Text), C.Plain) << "text '" << C.Text << "'";
}

TEST(IsFixedForm, BelowTenToTheFifteenthOnceRounded) {
  struct TCase {
    double Value;
    bool Fixed;
  };
  const TCase Cases[] = {
      {0, true},
      {-999999999999999.0, true},
      {999999999999999.4, true},
      {999999999999999.5, false}, // rounds to 10^15: "1E15"
      {1e15, false},
      {-1e15, false},
      {1e-300, true}, // "0.0000"
      {std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto &C : Cases) {
    EXPECT_EQ(IsFixedForm(C.Value), C.Fixed) << "value " << C.Value;
    if (std::isfinite(C.Value)) {
      EXPECT_EQ(C.Fixed, FixedText(4, C.Value).find('E') == std::string::npos) << "value " << C.Value;
    }
  }
}

TEST(FirstToken, CutsBeforeTheDelimiter) {
  EXPECT_EQ(FirstToken("  G1 X5 ", ' '), "G1");
  EXPECT_EQ(FirstToken("G1", ' '), "");
  EXPECT_EQ(FirstToken("", ' '), "");
  EXPECT_EQ(FirstToken("    ", ' '), "");
}

TEST(TextAfter, DropsUpToTheFirstDelimiter) {
  EXPECT_EQ(TextAfter("X12.5 Y3 ", " "), "Y3 ");
  EXPECT_EQ(TextAfter("G1", " "), "G1");
  EXPECT_EQ(TextAfter("X5", "X"), "5");
  EXPECT_EQ(TextAfter("", " "), "");
  EXPECT_EQ(TextAfter("G1 ", " "), "");
}

TEST(LeftChars, TakesTheFront) {
  EXPECT_EQ(LeftChars("G53X1", 3), "G53");
  EXPECT_EQ(LeftChars("G", 3), "G");
  EXPECT_EQ(LeftChars("G1", 0), "");
  EXPECT_EQ(LeftChars("G1", -2), "");
}

struct TTextCase {
  double Value;
  const char *Expected;
};

TEST(FixedText, FourDecimalsRoundedHalfAwayFromZero) {
  const TTextCase Cases[] = {
      {0, "0.0000"},
      {-0.0, "0.0000"},
      {10, "10.0000"},
      {-2.5, "-2.5000"},
      {0.5, "0.5000"},
      {1234.56789, "1234.5679"},
      {0.00005, "0.0001"},
      {-0.00004, "0.0000"},   // never "-0.0000"
      {-0.00005, "-0.0001"},
      {0.03125, "0.0313"},    // exact half: away from zero
      {123.45675, "123.4568"},// its 18-digit form is exactly halfway
      {2e15, "2E15"},         // 10^15 and more: general text
      {999999999999999.0, "999999999999999.0000"},
      {999999999999999.5, "1E15"},  // fifteen significant digits round it to 10^15
      {9.99995, "10.0000"},
      {0.00001, "0.0000"},
      {25.4, "25.4000"},
      {-25.4 * 3, "-76.2000"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "INF"},
  };
  for (const auto &C : Cases) EXPECT_EQ(FixedText(4, C.Value), C.Expected) << "value " << C.Value;
  // The form the pass lines write into their own buffer gives the same texts.
  for (const auto &C : Cases) {
    char Text[MostFourDecimalChars];
    EXPECT_EQ(std::string(Text, WriteFourDecimals(C.Value, Text)), C.Expected) << "value " << C.Value;
  }
}

// The pass lines keep room for the longest four-decimal text there is: the widest values on
// either side of the switch to general text, the largest and the smallest.
TEST(FixedText, NoTextIsLongerThanItsRoom) {
  const double Cases[] = {-999999999999999.9, -999999999999999.0, -1e15, -1.2345678901234567e15,
                          -std::numeric_limits<double>::max(), -1.2345678901234567e-300,
                          -std::numeric_limits<double>::denorm_min(), -0.00005, -12345678901.23456};
  for (const double Value : Cases) {
    const std::string Text = FixedText(4, Value);
    EXPECT_LE(Text.size(), MostFourDecimalChars) << Text;
    char Written[MostFourDecimalChars];
    EXPECT_EQ(std::string(Written, WriteFourDecimals(Value, Written)), Text);
  }
}

TEST(GeneralText, FifteenSignificantDigits) {
  const TTextCase Cases[] = {
      {360, "360"},
      {5, "5"},
      {2.5, "2.5"},
      {90.1, "90.1"},
      {92.1, "92.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {0.00009, "9E-5"},
      {1e15, "1E15"},
      {-0.0, "0"},
      {999999999999999.0, "999999999999999"},
      {1234567890123456789.0, "1.23456789012346E18"},
      {-12000, "-12000"},
      {0.1 + 0.2, "0.3"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
  };
  for (const auto &C : Cases) EXPECT_EQ(GeneralText(C.Value), C.Expected) << "value " << C.Value;
}

} // namespace
