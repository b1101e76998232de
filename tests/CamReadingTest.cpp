// The CAM reading: lines rewritten into the exact reading's word form, the motion carried over
// from line to line, arcs by radius, relative centres, G64 tolerances, and what the input check
// says about such files.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "ReaderTestSupport.h"
#include "reader/CamLine.h"

namespace tornaline::test {
namespace {

struct TRewriteRow {
  std::string Lines;              // lines one after another, split at "\n"
  std::vector<std::string> Texts; // the rewritten lines; "%" and "$" for lines passed over, "#"
                                  // for a line that refuses the run
};

void ExpectRewrites(const std::vector<TRewriteRow> &Rows) {
  for (const auto &Row : Rows) {
    SCOPED_TRACE("lines: " + Row.Lines);
    TCamLine Cam;
    std::vector<std::string> Texts;
    std::istringstream Lines(Row.Lines);
    for (std::string Line; std::getline(Lines, Line);) {
      const TCamLineKind Kind = RewriteCamLine(Line, Cam);
      Texts.push_back(Kind == clWords ? Cam.Text : Kind == clPercent ? "%" : Kind == clDollar ? "$" : "#");
    }
    EXPECT_EQ(Texts, Row.Texts);
  }
}

TEST(CamReading, RewritesLinesIntoWordsOneBlankApart) {
  ExpectRewrites({
      {"G1X2Y3", {"G1 X2 Y3"}},
      {"G 1 X 2.5  Y- 3", {"G1 X2.5 Y-3"}}, // blanks inside a word are nothing
      {"g1\tx5\t\ty3 ", {"g1 x5 y3"}},
      {"N10G0X0.Y.5", {"N10 G0 X0. Y.5"}},
      {"G1 X", {"G1 X0"}}, // a letter alone reads 0, as it does at the end of an exact line
      {"G1 X5(cut)Y3", {"G1 X5 Y3 (cut)"}},
      {"(a;b) G1 X1", {"(a;b) G1 X1"}}, // a ";" inside parentheses is comment text
      {"(open  G1", {"(open  G1"}},     // an unclosed comment runs to the end of the line
      {"G1 X5 ; cut (slow) ", {"G1 X5 (cut [slow])"}},
      {";   only a comment", {"(only a comment)"}},
      {";", {"()"}},
      {"o100 sub", {"o100 sub"}}, // subprogram lines are read as they stand
      // A comment between words goes behind them; one before the first word stays in front.
      {"G4 (wait) P0.5", {"G4 P0.5 (wait)"}},
      {"G64 (blend) P0.01", {"G64 P0.01 (blend)"}},
      {"(a) M3 (b) S1000 (c)", {"(a) M3 S1000 (b) (c)"}},
      {"M3 (spindle) G1 X5 ; go", {"M3 G1 X5 (spindle) (go)"}},
      {"(only) (comments)", {"(only) (comments)"}},
      // Parameters and expressions anywhere outside a comment refuse the run.
      {"G1 X[1 + #2] Y#<depth>", {"#"}},
      {"G1 X#1", {"#"}},
      {"#1 = 5", {"#"}},
      {"o101 if [#1 GT 0]", {"#"}},
      {"G1 X1 (#1 [2]) ; #3", {"G1 X1 (#1 [2]) (#3)"}},
      {"%", {"%"}},
      {"  %(name)", {"%"}},
      {"$H\n$J=G91 X10 F100", {"$", "$"}},
  });
}

TEST(CamReading, ContinuesTheMotionInForce) {
  ExpectRewrites({
      {"G1 X1\nX5 Y5", {"G1 X1", "G1 X5 Y5"}},
      {"G01 X1\nN20 Y5 F100", {"G01 X1", "N20 G01 Y5 F100"}}, // the number as written
      {"G0 X1\nZ5", {"G0 X1", "G0 Z5"}},
      {"G1\nX1", {"G1", "G1 X1"}},
      {"X1 Y2", {"X1 Y2"}}, // no motion yet
      {"G2 X1 Y1 R1\nX2 Y0 R1\nI1 J0", {"G2 X1 Y1 R1", "G2 X2 Y0 R1", "G2 I1 J0"}},
      {"G1 X1\nR5", {"G1 X1", "R5"}}, // R goes with arcs only
      {"G1 X1\nG90 X2", {"G1 X1", "G90 G1 X2"}},
      {"G1 X1\nG43 H1 Z5", {"G1 X1", "G43 H1 G1 Z5"}},
      // Axis words wherever they stand go behind the motion word, as do F words behind it.
      {"X1 G1 Y2", {"G1 X1 Y2"}},
      {"G0 X1 M3 Y2", {"G0 X1 Y2 M3"}},
      {"G1 X1 M8 F200", {"G1 X1 F200 M8"}},
      {"F200 G1 X1", {"F200 G1 X1"}},
      {"G53 G0 Z0", {"G0 G53 Z0"}},
      {"G2 X1 Y1 (arc) R1", {"G2 X1 Y1 R1 (arc)"}},
      // Codes that take axis words for themselves, cycles and G80 continue nothing.
      {"G1 X1\nG92 X0 Y0", {"G1 X1", "G92 X0 Y0"}},
      {"G1 X1\nG28 X0 Y0", {"G1 X1", "G28 X0 Y0"}},
      {"G1 X1\nG81 X1 Y1 Z-1 R2\nX2 Y2", {"G1 X1", "G81 X1 Y1 Z-1 R2", "X2 Y2"}},
      {"G1 X1\nG80\nX2", {"G1 X1", "G80", "X2"}},
      {"G1 X1\nG80 G0 X3\nY2", {"G1 X1", "G80 G0 X3", "G0 Y2"}},
      {"G1 X1\n%\n$H\n; note\nY2", {"G1 X1", "%", "$", "(note)", "G1 Y2"}},
  });
}

TEST(CamReading, ReadsArcsOutOfTheXYPlaneAsStraightMoves) {
  ExpectRewrites({
      {"G18 G3 X39.3 Z-0.04 I-0.6 K0. F40.", {"G18 G1 X39.3 Z-0.04 F40."}},
      {"G18\nG2 X1 Z1 R1\nX2 Z0 I1 K0\nG17\nX3 Y1 I1 J0", {"G18", "G1 X1 Z1", "G1 X2 Z0", "G17", "G2 X3 Y1 I1 J0"}},
      {"G19 G2 Y1 Z1 J1 K0", {"G19 G1 Y1 Z1"}},
      {"G18 G1 X1 Z1", {"G18 G1 X1 Z1"}},
  });
}

const std::string Abc = "abc=999,999,999>999,999,999";

TEST(CamReading, ItemsAreThoseOfTheExactReadingOfTheRewrittenLines) {
  ExpectRows(
      {
          {"G1 X1\nX5 Y5", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100", "G1 " + Abc + " xyz=1,0,0>5,5,0 feed=100>100"}},
          {"G1X2Y3", {"G1 " + Abc + " xyz=2,3,0>2,3,0 feed=100>100"}},
          {"%\n$H\n", {}},
          {"; Tool 1\nN5 ; cut", {"comment (Tool 1)", "N5", "comment (CUT)"}},
          // G64's tolerances are taken and not written back: no P item.
          {"G64 P0.01 Q0.005", {"G64 xyz=1,0,0>1,0,0"}},
          {"G61\nG64 P0.01", {"G61 xyz=1,0,0>0,0,0", "G64 xyz=0,0,0>1,0,0"}},
          // An arc's R is the arc's: no R item behind it.
          {"G0 X0 Y0\nG3 X2 Y0 R1", {"G0 " + Abc + " feed=100>2300", "G3 " + Abc + " xyz=0,0,0>2,0,0 feed=100>100 centre=1,0,0"}},
      },
      rdCam);
  ExpectStates(
      {
          {"", "IncrementalCentres=1"},
          {"G90.1", ""},
          {"G2 X1 R1", "CurrentX=1 IncrementalCentres=1"},
      },
      rdCam);
}

struct TCentreRow {
  std::string Input; // the last item is the arc
  double CentreX, CentreY;
};

TEST(CamReading, FindsArcCentres) {
  const std::string From = "G0 X10 Y5\n"; // chords of 6 below have 4 from their middle to the centre
  const TCentreRow Rows[] = {
      {From + "G2 X16 Y5 R5", 13, 1},  // clockwise, shorter: right of the chord
      {From + "G3 X16 Y5 R5", 13, 9},  // counter-clockwise, shorter: left
      {From + "G2 X16 Y5 R-5", 13, 9}, // the longer arcs swap sides
      {From + "G3 X16 Y5 R-5", 13, 1},
      {From + "G2 X10 Y11 R5", 14, 8}, // a chord along Y
      {From + "G03 X4 Y5 R5", 7, 1},   // a chord towards -X
      {From + "G2 X20 Y5 R5", 15, 5},  // a half circle
      {From + "G91\nG2 X6 Y0 R5", 13, 1},
      // Half the chord may exceed R by 0.0005 in the file's unit, or by a millionth of R.
      {From + "G2 X20 Y5 R4.9996", 15, 5},
      {"G0 X0 Y0\nG2 X2000.0018 Y0 R1000", 1000.0009, 0},
      {"G20\nG0 X0 Y0\nG2 X0.6 Y0 R0.5", 7.62, -10.16},
      {"G20\nG0 X0 Y0\nG2 X1 Y0 R0.4996", 12.7, 0}, // within 0.0005 inch
      // I and J are relative to the start until the file says G90.1.
      {"G0 X2 Y0\nG2 X12 Y0 I5 J0", 7, 0},
      {"G90.1\nG0 X2 Y0\nG2 X12 Y0 I5 J0", 5, 0},
      {"G90.1\nG91.1\nG0 X2 Y0\nG2 X12 Y0 I5 J0", 7, 0},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE("input: " + Row.Input);
    TTextReading Reading;
    Read(Row.Input, Reading, rdCam);
    ASSERT_FALSE(Reading.Program.empty());
    EXPECT_NEAR(Reading.Program.back().CentreX, Row.CentreX, 1e-9);
    EXPECT_NEAR(Reading.Program.back().CentreY, Row.CentreY, 1e-9);
  }
}

TEST(CamReading, TheExactReadingTakesNoRAndKeepsAbsoluteCentres) {
  ExpectRows({
      {"G0 X0 Y0\nG3 X2 Y0 R1", {"G0 " + Abc + " feed=100>2300", "G3 " + Abc + " xyz=0,0,0>2,0,0 feed=100>100", "R1"}},
      {"G64 P0.01", {"G64 xyz=1,0,0>1,0,0", "P0.01"}},
  });
}

struct TCheckRow {
  std::string Input;
  std::vector<std::string> Findings;
};

TEST(CamReading, TheInputCheckReportsOnlyWhatStillApplies) {
  const TCheckRow Rows[] = {
      {"%\nG21 G90\nG64 P0.01 Q0.01\nG0 X0 Y0 ; start\nG1X5Y5F100\nX10\n  Y6\t\tX11\nG2 X20 Y5 I5 J0\n"
       "G3 X30 Y5 R5\nG1 X31 (joined)Y3\n%",
       {}},
      {"$H\nG0 X0", {"1: $H: a controller command (\"$\"): the reader passes it over"}},
      {"X1 Y2",
       {"1: X1 Y2: no G0, G1, G2 or G3 is in force here (none yet, or a cycle or G80 since): no motion takes them"}},
      {"G0 X10 Y5\nG2 X20 Y5 R4.9994",
       {"2: G2 X20 Y5 R4.9994: the radius is shorter than half the chord (5.0000 mm): no arc has it, so it is read "
        "as a straight move to its end"}},
      {"G0 X10 Y5\nG3 X10 Y5 R2",
       {"2: G3 X10 Y5 R2: an arc given by its radius that ends where it starts: no centre follows from R, and it "
        "is passed over"}},
      {"G0 X0 Y0\nG2 X1 Y1 I1\nX2", {"3: G2 X2: an arc with no I, J, K or R, which controllers refuse: read as a "
                                      "straight move to its end"}},
      {"G0 X0 Y0\nG2 I1\nG2", {"3: G2: an arc with no I, J, K or R, which controllers refuse, that ends where it "
                                 "starts: passed over"}},
      {"G0 X0 Y0\nG2 X10 Y0 I0 J0\nG3 I0 J0",
       {"2: G2 X10 Y0 I0 J0: an arc of radius 0 (its centre is its start): read as a straight move to its end",
        "3: G3 I0 J0: an arc of radius 0 (its centre is its start) that ends where it starts: passed over"}},
      {"G91\nG0 Z5\nG1 X1 Y1 F100\nX1",
       {"3: G1 X1 Y1 F100: an incremental move before any absolute position: the fragment is read as starting at "
        "X 0, Y 0"}},
      {"G91 G2 X10 I5 (half)", {"1: G2 X10 I5 (half): an incremental move before any absolute position: the "
                                "fragment is read as starting at X 0, Y 0"}},
      {"G0 X2 Y0\nG3 X22 Y0 I10 J0 F250\nG1 X30 Y10",
       {"2: G3 X22 Y0 I10 J0 F250: an arc before the first move in Y: the start point is this arc's start, G0 "
        "X2.0000 Y0, so that the first forward pass cuts it as every later one does"}},
      {"M190 P1\nM66 P0 L3 Q5", {"1: M190 P1: an M code the reader does not know: passed over with its words",
                                  "2: M66 P0 L3 Q5: an M code the reader does not know: passed over with its words"}},
      {"G18 G2 X1 Z1 I1 K0", {"1: G18: the XZ plane: an arc in it is read as a straight move to its end, as it looks "
                              "from above"}},
      {"G1 X1\nG28 G91 Z0", {"2: G28: a G code the reader does not know: passed over",
                             "2: Z0: the words of G28, passed over with it"}},
      {"? (status)", {"1: ?: words the reader does not know: passed over"}},
      {"G1 X1 D2", {"1: D2: words the reader does not know: passed over"}},
      {"G1 X1\nP5", {"2: P5: a P word that no G4 takes: it is left out of the output, where no controller takes it "
                     "alone"}},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE("input: " + Row.Input);
    TTextReading Reading;
    Read(Row.Input, Reading, rdCam);
    std::vector<std::string> Texts;
    for (const TFinding &Finding : Reading.Findings) Texts.push_back(FindingText(Finding));
    EXPECT_EQ(Texts, Row.Findings);
  }
}

TEST(CamReading, ReadsWhatControllersRead) {
  ExpectRows(
      {
          // An incremental fragment that moves before any position starts at X 0, Y 0, and its
          // first move is cut from there.
          {"G21 G91\nG1 X1 Y-1 F10\nX1",
           {"G21", "G91 xyz=90,0,0>0,0,0", "G1 " + Abc + " xyz=0,0,0>1,-1,0 feed=100>10",
            "G1 " + Abc + " xyz=1,-1,0>2,-1,0 feed=10>10"}},
          {"G91\nG0 Z5\nG1 X1", {"G91 xyz=90,0,0>0,0,0", "G1 " + Abc + " xyz=0,0,5>1,0,5 feed=100>100"}},
          {"G91\nG3 X10 I5", {"G91 xyz=90,0,0>0,0,0", "G3 " + Abc + " xyz=0,0,0>10,0,0 feed=100>100 centre=5,0,0"}},
          // A position given first: the first move only sets it, as ever.
          {"G0 X5 Y5\nG91\nG1 X1",
           {"G0 " + Abc + " xyz=5,5,0>5,5,0 feed=100>2300", "G91 xyz=90,0,0>0,0,0",
            "G1 " + Abc + " xyz=5,5,0>6,5,0 feed=100>100"}},
          // The words of an M code that takes them go with it: no P item written alone.
          {"M190 P1", {}, {etUnknownMCode}},
          {"M66 P0 L3 Q5\nM68 E0 Q50\nM62 (on) P2", {"comment (ON)"}, {etUnknownMCode, etUnknownMCode, etUnknownMCode}},
          {"M3 P5", {"M3", "P5"}}, // M3 takes no P
          // A comment between G4 or G64 and its P word splits nothing.
          {"G4 (wait) P0.5\nG64 (blend) P0.01",
           {"G4 xyz=0.5,0,0>0,0,0", "comment (WAIT)", "G64 xyz=1,0,0>1,0,0", "comment (BLEND)"}},
          // An arc centred on its start is a straight move to its end, or nothing.
          {"G0 X0 Y0\nG2 X10 Y0 I0 J0 F200",
           {"G0 " + Abc + " feed=100>2300", "G1 " + Abc + " xyz=0,0,0>10,0,0 feed=100>200"}},
          {"G0 X0 Y0\nG2 X0 Y0 I0 J0", {"G0 " + Abc + " feed=100>2300"}},
          {"G0 X10 Y5\nG2 X20 Y5 R4.9994",
           {"G0 " + Abc + " xyz=10,5,0>10,5,0 feed=100>2300", "G1 " + Abc + " xyz=10,5,0>20,5,0 feed=100>100"}},
          {"G0 X10 Y5\nG2 X10 Y5 R5", {"G0 " + Abc + " xyz=10,5,0>10,5,0 feed=100>2300"}},
          {"G20\nG0 X0 Y0\nG2 X1 Y0 R0.4994",
           {"G0 " + Abc + " feed=100>2300", "G1 " + Abc + " xyz=0,0,0>25.4,0,0 feed=100>100"}},
          {"G0 X0 Y0\nG2 X2 Y1", {"G0 " + Abc + " feed=100>2300", "G1 " + Abc + " xyz=0,0,0>2,1,0 feed=100>100"}},
      },
      rdCam);
}

TEST(CamReading, ParametersAndExpressionsRefuseTheRun) {
  const std::pair<std::string, std::size_t> Rows[] = {
      {"G0 X0 Y0\nG1 X#1 F#<feed>", 2},
      {"#1 = 5\nG1 X1", 1},
      {"(X#1 in a comment)\nG1 X1 Y1\nG1 X[1 + 2] Y1 ; #4", 3},
  };
  for (const auto &[Input, Line] : Rows) {
    SCOPED_TRACE("input: " + Input);
    TTextReading Reading;
    try {
      Read(Input, Reading, rdCam);
      ADD_FAILURE() << "read without a refusal";
    } catch (const TRunError &Error) {
      EXPECT_EQ(std::string(Error.what()), "Line " + std::to_string(Line) +
                                              " uses parameters or expressions, which are not followed:\nwrite the "
                                              "fragment with plain numbers\n\nConversion Aborted.");
    }
  }
  // The exact reading reads them as it reads any word, and says so.
  TTextReading Exact;
  Read("G0 X0 Y0\nG1 X#1 Y2", Exact);
  ASSERT_EQ(Exact.Findings.size(), 1u);
  EXPECT_EQ(Exact.Findings[0].Kind, fkWordsRunTogether);
}

TEST(CamReading, NoInputCrashesOrStallsTheReading) {
  std::mt19937 Random(11);
  const std::string Alphabet =
      std::string("GMFNOPRSTXYZIJKABC gxr0123456789.-+()\t;%$[]#<>") + '\0' + "\r\n\n\n\xff";
  std::uniform_int_distribution<int> Pick(0, static_cast<int>(Alphabet.size()) - 1), Length(0, 400);
  for (int Round = 0; Round < 3000; ++Round) {
    std::string Text;
    for (int I = Length(Random); I > 0; --I) Text.push_back(Alphabet[Pick(Random)]);
    TTextReading Reading;
    try {
      Read(Text, Reading, rdCam);
    } catch (const TRunError &) {
      continue; // a huge code number ends the run, as in the exact reading, and so do parameters
    }
    EXPECT_LE(Reading.Program.size(), Text.size());
  }
}

} // namespace
} // namespace tornaline::test
