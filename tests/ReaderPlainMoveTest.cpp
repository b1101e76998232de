// Plain G0 and G1 lines are read in one walk (reader/PlainMove); every other line, and every
// line when the input check looks on, word by word. Both must give the same items, problems,
// state and errors: test::Read reads each text both ways and compares them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ReaderTestSupport.h"

namespace tornaline {
namespace {

TEST(PlainMove, ReadsAsTheWordGroupsDo) {
  // The reader starts with rotary axes at 999 (unknown) and a feed of 100.
  test::ExpectRows({
      {"G1 X10 Y5", {"G1 abc=999,999,999>999,999,999 xyz=10,5,0>10,5,0 feed=100>100"}},
      {"G20\nG1 X1 Y1\nG1 X2 Y2",
       {"G1 abc=999,999,999>999,999,999 xyz=25.4,25.4,0>25.4,25.4,0 feed=100>100",
        "G1 abc=999,999,999>999,999,999 xyz=25.4,25.4,0>50.8,50.8,0 feed=100>100"}},
      {"G1 X1 Y1\nG1 Z-3", {"G1 abc=999,999,999>999,999,999 xyz=1,1,0>1,1,0 feed=100>100"}},
      // A letter without a value takes the next word's text: the line goes word by word.
      {"G1 X Y5", {"G1 abc=999,999,999>999,999,999 xyz=5,5,0>5,5,0 feed=100>100"}},
  });
}

// Lines drawn from pieces that sit on either side of what the one walk takes: codes it takes
// and codes it leaves, letters it leaves, lower case, two blanks, a blank at the end, empty
// values, signs and points in odd places, comments.
std::string RandomLine(std::mt19937 &Random) {
  static const char *const Codes[] = {"G0", "G1", "G00", "G01", "G1", "G1", "G2", "G02", "G001", "G1.0", "g1", "G", "G10"};
  static const char *const Letters[] = {"X", "Y", "Z", "F", "X", "Y", "A", "I", "x", "G53", "N", "(c)", ""};
  static const char *const Values[] = {"1", "-2.5", "0.1000", "12.8000", ".5", "5.", "+3", "-", ".", "", "1e2", "007", "1.2.3", "99999999999999999999"};
  static const char *const Gaps[] = {" ", " ", " ", " ", " ", "  ", "", "\t"};
  std::string Line = Random() % 16 == 0 ? " " : "";
  Line += Codes[Random() % std::size(Codes)];
  for (int Word = static_cast<int>(Random() % 5); Word > 0; --Word) {
    Line += Gaps[Random() % std::size(Gaps)];
    Line += Letters[Random() % std::size(Letters)];
    Line += Values[Random() % std::size(Values)];
  }
  if (Random() % 16 == 0) Line += " ";
  return Line;
}

TEST(PlainMove, AnyLineReadsAsTheWordGroupsDo) {
  std::mt19937 Random(20261216);
  for (int Program = 0; Program < 3000; ++Program) {
    std::string Text = Program % 3 == 0 ? "G20\n" : Program % 3 == 1 ? "G91\n" : "";
    for (int Line = 0; Line < 8; ++Line) Text += RandomLine(Random) + "\n";
    SCOPED_TRACE(Text);
    test::TTextReading Reading;
    try {
      test::Read(Text, Reading);
    } catch (const TRunError &) {
      // Both ways stopped with the same error: Read compared them.
    }
    if (testing::Test::HasFailure()) return;
  }
}

} // namespace
} // namespace tornaline
