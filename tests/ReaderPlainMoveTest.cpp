// Plain G0, G1, G2 and G3 lines are read in one walk (reader/PlainMove), with the input check
// looking on or not; every other line word by word, and every line when a test asks for it. Both
// must give the same items, problems, state, findings and errors: test::Read reads each text
// both ways and compares them.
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

// Lines at the edges of what the one walk takes, each read both ways (test::Read compares the
// items, problems, state and findings): arcs with every centre letter, a letter given twice,
// values whose digits the walk turns into a number itself (19 digits, 20, a point at either
// end, signs, leading zeros, a zero), and lines a byte away from a plain one.
TEST(PlainMove, TrickyLinesReadAsTheWordGroupsDo) {
  const char *const Lines[] = {
      "G2 X1 Y1 I0.5 J0.5",
      "G03 X-1.5 Y+2 I-0.75 J1 F300",
      "G2 X1 Y0 I0.5 K3 Z-2",
      "G3 X1 X2 I1 I2 J0",
      "G2 X5 Y5",                         // no centre: the CAM reading says so
      "G2 X1 Y1 I0 J0",                   // centred on its start
      "G2 X0 Y0 I0 J0",                   // and ending there
      "G2 X1234567890.123456789 Y1 I1 J0", // 19 digits
      "G2 X12345678901.123456789 Y1 I1 J0", // 20 digits: the general value
      "G2 X99999999999999999999 Y1 I1 J0",
      "G3 X.5 Y5. I-.25 J+0.",
      "G3 X007 Y-0 I0.00001 J0.123456789",
      "G2 X1 Y1 I0.5 J0.5 R2",  // R goes word by word
      "G2 X1 Y1 I0.5 J0.5 ",    // a blank at the end
      "G2 X1 Y1  I0.5 J0.5",    // two blanks
      "G2 X1 Y1 i0.5 J0.5",     // lower case
      "G2 X1 Y1 I0.5 J0.5 A3",
      "G2 X1 Y1 I J0.5",
      "G2 X1 Y1 I0.5 J-",
      "G2 X1 Y1 I0.5 J1.2.3",
      "G4 X1",
      "G1 X1 Y1 I2",            // a centre word on a straight move
      "G1 X1e2 Y1",
      "G0 X1 Y2 Z3 F4",
      "G00 X1 Y2 Z3 F4 X5 Y6 Z7 F8", // more words than the walk holds
  };
  const char *const Starts[] = {"", "G20\n", "G91\n", "G91.1\n", "G90.1\n", "G1 X3 Y4\n"};
  for (const char *Start : Starts)
    for (const char *Line : Lines)
      for (const TReading Mode : {rdExact, rdCam}) {
        const std::string Text = std::string(Start) + Line + "\nG2 X2 Y2 I1 J1\n";
        SCOPED_TRACE(Text);
        test::TTextReading Reading;
        try {
          test::Read(Text, Reading, Mode);
        } catch (const TRunError &) {
        } catch (const TRunRefusal &) {
        }
      }
}

// Lines drawn from pieces that sit on either side of what the one walk takes: codes it takes
// and codes it leaves, letters it leaves, lower case, two blanks, a blank at the end, empty
// values, signs and points in odd places, comments.
std::string RandomLine(std::mt19937 &Random) {
  static const char *const Codes[] = {"G0",   "G1",   "G00", "G01", "G1", "G1", "G2",  "G02", "G3",
                                      "G03",  "G001", "G1.0", "g1", "G",  "G10", "G4", "G2.5"};
  static const char *const Letters[] = {"X", "Y", "Z", "F", "X", "Y", "A", "I", "J", "K", "R",
                                        "x", "j", "G53", "N", "(c)", ""};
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
  // Inches, incremental moves, relative centres: each changes what a word's value becomes.
  const char *const Starts[] = {"G20\n", "G91\n", "", "G91.1\n", "G90.1 G20\n"};
  for (int Program = 0; Program < 5000; ++Program) {
    std::string Text = Starts[Program % std::size(Starts)];
    for (int Line = 0; Line < 8; ++Line) Text += RandomLine(Random) + "\n";
    SCOPED_TRACE(Text);
    for (const TReading Mode : {rdExact, rdCam}) {
      test::TTextReading Reading;
      try {
        test::Read(Text, Reading, Mode);
      } catch (const TRunError &) {
        // Both ways stopped with the same error: Read compared them.
      } catch (const TRunRefusal &) {
        // So did both CAM readings.
      }
      if (testing::Test::HasFailure()) return;
    }
  }
}

} // namespace
} // namespace tornaline
