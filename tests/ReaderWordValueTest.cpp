// The reader's fast reading of word values must give TextToValue's value to the last bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "reader/WordValue.h"
#include "base/TextNumbers.h"

namespace tornaline {
namespace {

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

TEST(WordValue, EqualsTextToValueToTheLastBit) {
  const char *const Rows[] = {
      "", "0", "-0", "+0", "-0.0", ".", "-.", "5.", ".5", "12.3456", "-12.3456", "0.1", "0.3", "90.1", "90.10",
      "1234567890123456789",   // 19 digits: still exact
      "12345678901234567890",  // 20 digits: the general reading
      "9999999999999999999", "0.0000000000000000001", "123456789.0123456789", "1e5", "12e", "1.2.3", "--1",
      "+-1", "5X", "X5", "1X2", "1,5", "\t4", "1e400", "4294967297", "9223372036854775808",
  };
  for (const char *Text : Rows)
    EXPECT_TRUE(SameBits(WordValueOf(Text), TextToValue(Text, 0.0)))
        << "[" << Text << "] " << WordValueOf(Text) << " vs " << TextToValue(Text, 0.0);

  std::mt19937 Random(99);
  const std::string Alphabet = "0123456789012345678901234567890123456789..-+eEX";
  std::uniform_int_distribution<int> Pick(0, static_cast<int>(Alphabet.size()) - 1), Length(0, 24);
  for (int Round = 0; Round < 200000; ++Round) {
    std::string Text;
    for (int I = Length(Random); I > 0; --I) Text.push_back(Alphabet[Pick(Random)]);
    ASSERT_TRUE(SameBits(WordValueOf(Text), TextToValue(Text, 0.0))) << "[" << Text << "]";
  }
}

// Plain decimals of up to 19 digits, the words of nearly every program. The double division
// and the extended one TextToValue makes differ where the extended quotient falls on the
// midpoint between two doubles (85.851661 is one): the table must hold such cases, and the
// fast reading must follow TextToValue on each.
TEST(WordValue, PlainDecimalsFollowTheExtendedDivision) {
  const char *const Rows[] = {"85.851661", "-85.851661", "0.5", "0.25", "1024", "1024.0", "0.0009765625", "9007199254740993",
                              "9007199254740992", "900719925474099.3", "1.0000000000000000001"};
  for (const char *Text : Rows)
    EXPECT_TRUE(SameBits(WordValueOf(Text), TextToValue(Text, 0.0))) << "[" << Text << "]";

  std::mt19937_64 Random(2026);
  std::uniform_int_distribution<int> DigitCount(1, 19);
  int DoubleRoundingCases = 0;
  for (int Round = 0; Round < 2000000; ++Round) {
    const int Digits = DigitCount(Random);
    std::uniform_int_distribution<int> PointAt(0, Digits);
    const int Point = PointAt(Random);
    std::string Text = (Round & 1) ? "-" : "";
    for (int I = 0; I < Digits; ++I) {
      if (I == Point && Point > 0) Text.push_back('.');
      Text.push_back(static_cast<char>('0' + Random() % 10));
    }
    const double Expected = TextToValue(Text, 0.0);
    ASSERT_TRUE(SameBits(WordValueOf(Text), Expected)) << "[" << Text << "]";
    if (std::strtod(Text.c_str(), nullptr) != Expected) ++DoubleRoundingCases;
  }
  EXPECT_GT(DoubleRoundingCases, 100); // the rows above must reach the cases that matter
}

// Up to four decimals and a mantissa below 2^53, the reader divides in double precision: the
// widest mantissas, where the two divisions would part if they ever did, must read the same.
TEST(WordValue, WideMantissasWithFewDecimalsFollowTheExtendedDivision) {
  std::mt19937_64 Random(53);
  for (int Round = 0; Round < 1000000; ++Round) {
    const std::uint64_t Mantissa = (std::uint64_t(1) << 52) + Random() % (std::uint64_t(1) << 52);
    std::string Text = std::to_string(Mantissa);
    Text.insert(Text.size() - 1 - Round % 4, ".");
    ASSERT_TRUE(SameBits(WordValueOf(Text), TextToValue(Text, 0.0))) << "[" << Text << "]";
  }
}

// The reader reads values from the file's bytes, before upper-casing: that must not matter.
TEST(WordValue, ReadsTheSameInEitherLetterCase) {
  std::mt19937 Random(5);
  const std::string Alphabet = "0123456789.-+eExXaAzZ";
  std::uniform_int_distribution<int> Pick(0, static_cast<int>(Alphabet.size()) - 1), Length(0, 12);
  for (int Round = 0; Round < 100000; ++Round) {
    std::string Text;
    for (int I = Length(Random); I > 0; --I) Text.push_back(Alphabet[Pick(Random)]);
    std::string Upper = Text;
    for (char &C : Upper)
      if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 32);
    ASSERT_TRUE(SameBits(WordValueOf(Text), TextToValue(Upper, 0.0))) << "[" << Text << "]";
  }
}

} // namespace
} // namespace tornaline
