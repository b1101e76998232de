// The line scanner: comments, word cutting, the F word, letters without a handler, the
// status texts, and inputs that must neither crash nor stall the reader.
#include <gtest/gtest.h>

#include <random>

#include "ReaderTestSupport.h"
#include "base/RunError.h"

namespace tornaline::test {
namespace {

// The first linear move's A, B, C: the initial 999, unchanged.
const std::string Abc = "abc=999,999,999>999,999,999";

TEST(LineScanner, CutsCommentsAndWordGroups) {
  ExpectRows({
      {"", {}},
      {"   \n\t\n%\n", {}},
      {"(Start)", {"comment (Start)"}},
      {"  (Start)  ", {"comment (Start)"}},
      {"()", {"comment ()"}},
      {"(a) N10", {"comment (a)", "N10"}},
      {"(a)(b)", {"comment (a)", "comment (b)"}},
      {"(  spaced  )  N2", {"comment (  spaced  )", "N2"}},
      {"(a (b) c)", {"comment (a (b)"}}, // the first ")" closes; "c)" is a group without handler
      // Behind a word the rest of the line is upper-cased, comments included.
      {"G0 X1 Y2 (rapid)", {"G0 " + Abc + " xyz=1,2,0>1,2,0 feed=100>2300", "comment (RAPID)"}},
      {"N1 (caf\xe9)", {"N1", "comment (CAF\xe9)"}}, // 8-bit bytes are no letters
      // An unclosed comment takes the rest of the line and is closed; the next line is read.
      {"(unclosed comment", {"comment (unclosed comment)"}},
      {"(open  \nN5", {"comment (open)", "N5"}},
      {"N1 (open N2", {"N1", "comment (OPEN N2)"}},
      {"(a) (b", {"comment (a)", "comment (b)"}},
  });
}

TEST(LineScanner, CutsWordsAtSingleBlanksOnly) {
  const std::string MoveToX5 = "G1 " + Abc + " xyz=5,0,0>5,0,0 feed=100>100";
  ExpectRows({
      {"G1 X5", {MoveToX5}},
      {"g1 x5", {MoveToX5}},
      {"N10 G1 X5", {"N10", MoveToX5}},
      {"  G1 X5  ", {MoveToX5}},
      {"G1  X5", {}},   // the second blank is where the argument words would start
      {"G 1 X2", {}},   // "G 1" reads 1, but the 1 is left where G1's arguments would be
      {"G1X2", {}},     // one word: G12, unknown
      {"G1\tX5", {}},   // a tab is no separator: G15, unknown
      {"X1 Y2", {}},    // no modal motion
      {"G1 X1\nX5 Y5", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100"}},
      {"X1 Y2 Z3 I4 J5 K6 A1 B2 C3 D4 H5 L6 Q7 12 -5 ;x", {}}, // letters without a handler
      {"O100", {}},
      {"G", {}}, // G0 without arguments moves nothing
      {"G1 X1\rG1 X2\r\nG1 X3", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100",
                                 "G1 " + Abc + " xyz=1,0,0>2,0,0 feed=100>100",
                                 "G1 " + Abc + " xyz=2,0,0>3,0,0 feed=100>100"}},
      // The file ends at a NUL byte.
      {std::string("G1 X1\nG1 X2\0\nG1 X3", 19), {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100",
                                                  "G1 " + Abc + " xyz=1,0,0>2,0,0 feed=100>100"}},
  });
}

TEST(LineScanner, FWordsSetTheModalFeedInMillimetres) {
  ExpectRows({
      {"F10", {"F0 feed=100>10"}},
      {"F", {"F0 feed=100>0"}},
      {"G20\nF10", {"F0 feed=100>254"}},
      {"F10\nF20", {"F0 feed=100>10", "F0 feed=10>20"}},
      {"F10 X5", {"F0 feed=100>10"}},
  });
  ExpectStates({
      {"F10", "ModalFeed=10"},
      {"F3000", "ModalFeed=3000 MaxFeed=3000"},
      {"F3000\nF10", "ModalFeed=10 MaxFeed=3000"},
      {"G20\nF10", "ModalFeed=254 Inches=1"},
  });
}

// G, M and T numbers are truncated to 64 bits and keep their low 32: G4294967297 is G1.
TEST(LineScanner, TruncatesCodeNumbersToTheirLow32Bits) {
  ExpectRows({
      {"G4294967297 X1", {"G4294967297 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100"}},
      // Handled as G0, but only a number of exactly 0 takes the rapid feed.
      {"G4294967296 X1", {"G4294967296 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100"}},
      {"M4294967299", {"M4294967299"}},
  });
}

TEST(LineScanner, StopsTheRunOnACodeNumberTooLargeToTruncate) {
  for (const std::string Input : {"G1e19", "N1 G-9.3e18 X1", "M1e19", "T1e300", "G1 X1 M9223372036854775808"}) {
    SCOPED_TRACE(Input);
    TTextReading Reading;
    try {
      Read(Input, Reading);
      ADD_FAILURE() << "no error";
    } catch (const TRunError &Error) {
      EXPECT_STREQ(Error.what(), "Invalid floating point operation");
    }
  }
  // 2^63 - 2^32 still truncates, to low 32 bits 0: an M0.
  TTextReading Reading;
  Read("M9223372032559808512", Reading);
  ASSERT_EQ(Reading.Program.size(), 1u);
  EXPECT_EQ(Reading.Program[0].Number, 9223372032559808512.0);
  EXPECT_TRUE(Reading.Problems.empty());
}

TEST(LineScanner, ACodeNumberTooLargeToTruncateLeavesNoOutputFile) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\nM1e19\n");
  const TCommandResult Result = RunCli({Folder.Path("part.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_NE(Result.Stderr.find("Invalid floating point operation"), std::string::npos) << Result.Stderr;
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"part.nc"});
}

TEST(LineScanner, ShowsTheLineCountEveryThousandLinesAndRepaintsTheWindowEveryTenThousand) {
  struct TRow {
    std::size_t LineCount;
    std::vector<std::string> Calls;
  };
  const TRow Rows[] = {
      {0, {}},
      {1, {"status:Line 0 of 1", "refresh"}},
      {2001, {"status:Line 0 of 2001", "refresh", "status:Line 1000 of 2001", "refresh-status",
              "status:Line 2000 of 2001", "refresh-status"}},
  };
  for (const auto &Row : Rows) {
    std::string Text;
    for (std::size_t I = 0; I < Row.LineCount; ++I) Text += "G1 X1\n";
    TTextReading Reading;
    Read(Text, Reading);
    EXPECT_EQ(Reading.Window.Calls, Row.Calls) << Row.LineCount << " lines";
  }
  std::string Text;
  for (int I = 0; I < 20001; ++I) Text += "\n";
  TTextReading Reading;
  Read(Text, Reading);
  const auto &Calls = Reading.Window.Calls;
  ASSERT_EQ(Calls.size(), 42u);
  EXPECT_EQ(Calls[20], "status:Line 10000 of 20001");
  EXPECT_EQ(Calls[21], "refresh");
  EXPECT_EQ(Calls[23], "refresh-status");
  EXPECT_EQ(Calls[40], "status:Line 20000 of 20001");
  EXPECT_EQ(Calls[41], "refresh");
}

// The item array grows while a line is read: a long line must give what its words give on
// lines of their own.
TEST(LineScanner, ReadsTheWordsOfOneLongLineAsOnLinesOfTheirOwn) {
  std::string OneLine, ManyLines;
  for (int I = 1; I <= 30000; ++I) {
    const std::string N = std::to_string(I);
    const std::string Words = "G1 X" + N + " Y" + std::to_string(I % 7) + " (c" + N + ") S" + N;
    OneLine += Words + " ";
    ManyLines += Words + "\n";
  }
  TTextReading Long, Short;
  Read(OneLine, Long);
  Read(ManyLines, Short);
  EXPECT_EQ(Long.Program.size(), 90000u);
  EXPECT_EQ(Long.Items(), Short.Items());
}

// Every item keeps the input line it was read from, counted from 1 in the file as it stands:
// blank lines, passed-over lines and lines read in one walk count like any other.
TEST(LineScanner, EveryItemKeepsItsInputLine) {
  struct TRow {
    std::string Input;
    TReading Mode;
    std::vector<std::uint32_t> Lines; // of the items, in order
  };
  const TRow Rows[] = {
      {"G0 X0 Y1\n\n(cut) G1 X1 Y2 F5\nG1 X2 Y3\n", rdExact, {1, 3, 3, 4}},
      {"%\r\nG21\r\nM3 S100\r\n\r\nG0 X0 Y1\r\n", rdExact, {2, 3, 3, 5}},
      {"%\n$H\nG0 X0 Y1 ; start\nX5\n", rdCam, {3, 3, 4}},
  };
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Input);
    TTextReading Reading;
    Read(Row.Input, Reading, Row.Mode);
    std::vector<std::uint32_t> Lines;
    for (const TGCodeDefinition &Item : Reading.Program) Lines.push_back(Item.Line);
    EXPECT_EQ(Lines, Row.Lines);
  }
}

// Random bytes, weighted towards what G-code holds: every line must end, and no group can
// make more than one item per byte of its line.
TEST(LineScanner, ReadsAnyBytesWithoutCrashingOrStalling) {
  std::mt19937 Random(7);
  const std::string Alphabet = std::string("GMFNOPRSTXYZIJKABCDH gmfx0123456789.-+eE()\t;%") + '\0' + "\r\n\xff\x80";
  std::uniform_int_distribution<int> Pick(0, static_cast<int>(Alphabet.size()) - 1), Length(0, 400);
  for (int Round = 0; Round < 3000; ++Round) {
    std::string Text;
    for (int I = Length(Random); I > 0; --I) Text.push_back(Alphabet[Pick(Random)]);
    TTextReading Reading;
    try {
      Read(Text, Reading);
    } catch (const TRunError &) {
      continue; // a huge code number, such as G9e99, ends the run; nothing else may
    }
    EXPECT_LE(Reading.Program.size(), Text.size());
  }
}

} // namespace
} // namespace tornaline::test
