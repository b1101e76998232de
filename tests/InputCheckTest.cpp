// The input check: what the reader passes over or reads otherwise than it looks, found in the
// same pass as the reading (ReaderTestSupport's Read also checks that gathering findings
// changes no item), and the findings about the job as a whole.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "ReaderTestSupport.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"

namespace tornaline::test {
namespace {

const std::string NoMotion =
    "no G0, G1, G2 or G3 on this line: the reader does not carry a motion over from an earlier line";
const std::string BeforeMotion = "these stand before the G0, G1, G2 or G3 word: a motion takes only the words behind it";
const std::string AwayFromMotion =
    "another word stands between these and the G0, G1, G2 or G3 word: a motion takes only the axis words right "
    "behind it";
const std::string UnknownG = "a G code the reader does not know: passed over";
const std::string MoveCutOff = "the move does not take them, and they are passed over";
const std::string BlankInG = "a blank between G and its number: the number is read again as a word of its own, and "
                             "the words behind it are passed over";
const std::string RunTogether = "words run together are read as one word";
const std::string AbsoluteCentres =
    "this file never says G90.1 or G91.1: I and J are read as absolute centres, while most CAM programs mean them "
    "relative to the arc's start; if yours does, put G91.1 before the first arc";
const std::string RadiusArc = "an arc given by its radius: the reader takes no R on an arc, so the arc's centre "
                              "becomes its start point and the R is left out of the output, where no controller takes it alone";
const std::string Semicolon = "the reader does not take \";\" as the start of a comment: it reads the text behind it "
                              "as words; put comments in parentheses";

struct TCheckRow {
  std::string Input;
  std::vector<std::string> Findings; // FindingText of each, in order
};

void ExpectFindings(const std::vector<TCheckRow> &Rows) {
  for (const auto &Row : Rows) {
    SCOPED_TRACE("input: " + Row.Input);
    TTextReading Reading;
    Read(Row.Input, Reading);
    std::vector<std::string> Texts;
    for (const TFinding &Finding : Reading.Findings) Texts.push_back(FindingText(Finding));
    EXPECT_EQ(Texts, Row.Findings);
  }
}

TEST(InputCheck, AFileTheReaderTakesWholeHasNoFindings) {
  ExpectFindings({
      {"", {}},
      {"(Part 7)\r\nG21 G90 G91.1 G17 G40 G49 G64\r\nN10 T1 S12000 M3 M8\r\nG0 X0 Y10\r\nG1 X20 Y5 F250\r\n"
       "G2 X40 Y5 I10 J0 (arc)\r\nG4 P0.5\r\nG92 X0 Y0\r\nG61\r\nG0 Z5\r\nM5 M9\r\nM30\r\n",
       {}},
      {"G17.1\nG90.1\ng1 x1.5 y-.5 f100.\nG3 X0 Y0 I1 J1\n   \n", {}}, // 17.1 is G17; "F100." reads 100
      {"G1 X5\tY3\t", {"1: X5\tY3: read as X53: a tab does not separate words"}}, // only a tab before the end is harmless
      {"G1 X5\t", {}},
  });
}

TEST(InputCheck, AxisWordsPassedOverMakeOneFindingPerLine) {
  ExpectFindings({
      {"G1 X1\n   X0.3645       Y0.3782    ", {"2: X0.3645 Y0.3782: " + NoMotion}},
      {"G0 X1 Y1\nZ-1\nI2 J3 K4 A1 B2 C3", {"2: Z-1: " + NoMotion, "3: I2 J3 K4 A1 B2 C3: " + NoMotion}},
      {"X1 G0 Y2", {"1: X1: " + BeforeMotion}},
      {"G0 X1 M3 Y2", {"1: Y2: " + AwayFromMotion}},
      {"G0 X1 (rapid) Y2", {"1: Y2: " + AwayFromMotion}},
      {"G90 X1 Y2", {"1: X1 Y2: " + NoMotion}},
      // Letters no handler takes, and axis letters with no number behind them.
      {"G1 X1 D2 Q3 #1=5 IF[1]", {"1: D2 Q3 #1=5 IF[1]: words the reader does not know: passed over"}},
      // A sign alone takes the comment behind it as its value, but the comment is still read as one.
      {"? (status)", {"1: ?: words the reader does not know: passed over"}},
  });
}

TEST(InputCheck, WordsLostToTheWordCuttingSayHow) {
  ExpectFindings({
      {"G1  X5", {"1: X5: cut off from G1 by a second blank: " + MoveCutOff}},
      {"G17 G3   X3.7021  Y0.4139 Z-0.125   R1.0625",
       {"1: X3.7021 Y0.4139 Z-0.125: cut off from G3 by a second blank: the arc does not take them, and they are "
        "passed over",
        "1: R1.0625: " + RadiusArc}},
      {"G01 \tX5 Y2 F100", {"1: X5 Y2: cut off from G01 by a tab: " + MoveCutOff}},
      {"G4  P1", {"1: P1: cut off from G4 by a second blank: the dwell gets no time, and the P is left out of the "
                  "output"}},
      {"G51 X2  Y3", {"1: Y3: cut off from G51 by a second blank: the scaling does not take them, and they are "
                      "passed over"}},
      {"G92 X0  Y0", {"1: Y0: cut off from G92 by a second blank: the offset does not take them, and they are passed "
                      "over"}},
      {"G 1 X2", {"1: G 1: " + BlankInG}},
      {"G1 X 5 Y2", {"1: X 5: a blank between a letter and its number: the number is read again as a word of its own, "
                     "and the words behind it are passed over"}},
      {"G1 X 5\nM 3", {}}, // the number is read, and again on its own, which does nothing
      {"G1  (comment)", {}},
  });
}

TEST(InputCheck, WordsThatReadOtherwiseThanTheyLook) {
  ExpectFindings({
      {"G1\tX5", {"1: G1\tX5: read as G15, a G code the reader does not know: a tab does not separate words"}},
      {"G1X2", {"1: G1X2: read as G12, a G code the reader does not know: " + RunTogether}},
      {"G0X1Y2", {"1: G0X1Y2: read as G12, a G code the reader does not know: " + RunTogether}},
      {"g0z1", {"1: g0z1: read as G1: " + RunTogether}}, // a rapid read as a feed move
      {"G04P3", {"1: G04P3: read as G43: " + RunTogether}},
      {"N10G1X5", {"1: N10G1X5: read as N1015: " + RunTogether}},
      {"T1M6", {"1: T1M6: read as T16: " + RunTogether}},
      {"M03S700", {"1: M03S700: read as M3700, an M code the reader does not know: " + RunTogether}},
      {"G1 X95.531Y107.042Z-0", {"1: X95.531Y107.042Z-0: read as X0: " + RunTogether}},
      {"G1 X1.2.3", {"1: X1.2.3: read as X0: not a number"}},
      {"G92 X[#5420-2]", {"1: X[#5420-2]: read as X0: the reader works out no expressions or parameters"}},
      {"G1 X5 F100.0(Penetrate)",
       {"1: F100.0(Penetrate): read as F0: the comment joined to its number is read as part of it; put a blank before "
        "the \"(\""}},
      {"G43 Z0.6 H1\t(sets the depth)",
       {"1: Z0.6: " + NoMotion,
        "1: H1\t(sets the depth): a tab joins the comment to the word before it: the reader reads the comment's text "
        "as words; put a blank before the \"(\""}},
      {"N10(pierce inner)", {"1: N10(pierce inner): read as N0: the comment joined to its number is read as part of "
                             "it, and the rest of the comment as words; put a blank before the \"(\""}},
  });
}

TEST(InputCheck, ArcsByRadiusAndArcCentresWithoutAMode) {
  ExpectFindings({
      {"G0 X0 Y0\nG2 X10 Y0 R5", {"2: R5: " + RadiusArc}},
      {"G2 X10 Y0 I5 J0 R5", {"1: R5: the reader takes no R on an arc: the R is left out of the output, where no controller takes it alone",
                              "1: G2 X10 Y0 I5 J0: " + AbsoluteCentres}},
      {"G2 R5 X10 Y0", {"1: R5: " + RadiusArc, "1: X10 Y0: " + AwayFromMotion}},
      {"G0 X1 R5", {}}, // an R behind a straight move is an R word of its own
      // Once per file, at the first arc with I or J, and only when no G90.1 or G91.1 stands anywhere.
      {"G0 X0 Y0\nG2 X10 Y0 K1\nG2 X20 Y0 I15 J0\nG3 X0 Y0 I10 J0\nG54",
       {"3: G2 X20 Y0 I15 J0: " + AbsoluteCentres, "5: G54: " + UnknownG}},
      {"G2 X10 Y0 I5 J0\nG91.1", {}},
      {"G90.1\nG2 X10 Y0 I5 J0", {}},
      {"G90.2\nG2 X10 Y0 I5 J0", {"2: G2 X10 Y0 I5 J0: " + AbsoluteCentres}}, // G90.2 is a distance mode
  });
}

TEST(InputCheck, AnArcBeforeTheFirstMoveInYIsNamed) {
  const std::string Leading = "an arc before the first move in Y: the start point is this arc's start, G0 X2.0000 Y0, "
                              "so that the first forward pass cuts it as every later one does";
  ExpectFindings({
      {"G90.1\nG0 X2 Y0\nG3 X22 Y0 I12 J0 F250\nG1 X30 Y10", {"3: G3 X22 Y0 I12 J0 F250: " + Leading}},
      // Only the first arc is named, in its place among the findings of the lines.
      {"G90.1\nG0 X2 Y0\nG2 X6 Y0 I4 J0\nG54\nG2 X8 Y0 I7 J0\nG1 X9 Y1",
       {"3: G2 X6 Y0 I4 J0: " + Leading, "4: G54: " + UnknownG}},
      {"G90.1 G0 X2 Y0\nG2 X6 Y0 I4 J0 G1 X8 Y1", {"2: G2 X6 Y0 I4 J0: " + Leading}},
      // An arc that moves in Y is where the passes start; without a move in Y there is no pass.
      {"G90.1 G0 X2 Y0\nG2 X6 Y4 I6 J0\nG1 X8 Y1", {}},
      {"G90.1 G0 X2 Y0\nG2 X6 Y0 I4 J0\nG1 X8", {}},
  });
}

const std::string Compensation = "cutter compensation is not followed: the passes cut the path as programmed, the "
                                 "tool's centre on it, a tool's radius off the outline the fragment asks for";

TEST(InputCheck, CodesAndLinesTheReaderPassesOver) {
  ExpectFindings({
      {"G54 X10", {"1: G54: " + UnknownG, "1: X10: " + NoMotion}},
      {"G17 G80 G94", {"1: G80 G94: G codes the reader does not know: passed over"}},
      {"G53 G0 X1", {"1: G53: G53 counts only behind a G0, G1, G2 or G3 word: here it is passed over"}},
      {"G0 X1 G53", {}},
      {"O100\nO0001 (NAME)", {"1: O100: a program name or number: passed over",
                              "2: O0001: a program name or number: passed over"}},
      {"o100 sub\no101 if [#1 GT 2]",
       {"1: o100 sub: a subprogram, loop or condition: the reader follows none of them and reads the words behind "
        "the O word as they stand",
        "2: o101 if [#1 GT 2]: a subprogram, loop or condition: the reader follows none of them and reads the words "
        "behind the O word as they stand"}},
      {"T1 M6\nM06", {"1: M6: a tool change: passed over; the output is cut with one tool",
                      "2: M06: a tool change: passed over; the output is cut with one tool"}},
      {"M10 M3", {"1: M10: an M code the reader does not know: passed over"}},
      {"G41 D1\nG1 X5 G42", {"1: G41: " + Compensation, "2: G42: " + Compensation}},
      {"G42 D2 G1 X5 Y1\nG40", {"1: G42: " + Compensation}},
      {"G64 P0.01\nG4 P1 P2", {"1: P0.01: a P word that no G4 takes: it is left out of the output, where no controller "
                              "takes it alone"}},
      {"G59 P2 X5", {"1: G59 P2: a work offset: passed over; the profile is read in the coordinates the file writes",
                     "1: X5: " + NoMotion}},
      {"G68 A0 B0 R45", {"1: G68 A0 B0 R45: a coordinate rotation: not applied; the profile is read as the file "
                         "writes it"}},
      {"G18\nG19", {"1: G18: the XZ plane: the reader reads every arc in the XY plane all the same",
                    "2: G19: the YZ plane: the reader reads every arc in the XY plane all the same"}},
      {"G1 X1 A5 B6", {"1: A5 B6: rotary axis words on a G0 or G1: not applied; the output turns the A axis itself"}},
      {"%\n  % tape end", {"1: %: a line that starts with \"%\": passed over",
                           "2: % tape end: a line that starts with \"%\": passed over"}},
      {"$H\n$J=G91 X10 F100", {"1: $H: a controller command (\"$\"): the reader passes it over",
                               "2: $J=G91 X10 F100: a controller command (\"$\"): the reader passes it over"}},
  });
}

TEST(InputCheck, ASemicolonCommentIsOneFindingWhateverItsTextReadsAs) {
  ExpectFindings({
      {"; Turning on spindle", {"1: ; Turning on spindle: " + Semicolon}},
      {"G21 ; millimetres X5 G54", {"1: ; millimetres X5 G54: " + Semicolon}},
      {"F5.; slow feed rate", {"1: ; slow feed rate: " + Semicolon}}, // F5. still reads 5
      {"G54 (a;b) X1", {"1: G54: " + UnknownG, "1: X1: " + NoMotion}}, // inside parentheses it is comment text
  });
}

TEST(InputCheck, LongWordsAreCutShortInTheFinding) {
  TTextReading Reading;
  Read("N1X" + std::string(100, '1'), Reading);
  ASSERT_EQ(Reading.Findings.size(), 1u);
  EXPECT_EQ(Reading.Findings[0].Words, "N1X" + std::string(54, '1') + "...");
}

// Token soup in the shapes real files take: the findings keep to line order and to real lines.
TEST(InputCheck, FindingsStandInLineOrderOnRealLines) {
  std::mt19937 Random(11);
  const std::vector<std::string> Words = {"G0", "G1", "G2", "G3", "G54", "X1", "Y-2", "I.5", "J1", "R3", "F100", "M6",
                                          "M3", "(c)", ";x", "%", "O1", "G91.1", "  ", "\t", "X 1", "G1X2", "S1"};
  std::uniform_int_distribution<std::size_t> Pick(0, Words.size() - 1);
  for (int Round = 0; Round < 500; ++Round) {
    std::string Text;
    const int LineCount = 1 + Round % 20;
    for (int Line = 0; Line < LineCount; ++Line) {
      for (int I = 0; I < 6; ++I) Text += Words[Pick(Random)] + " ";
      Text += "\n";
    }
    TTextReading Reading;
    Read(Text, Reading);
    for (std::size_t I = 0; I < Reading.Findings.size(); ++I) {
      EXPECT_GE(Reading.Findings[I].Line, 1u);
      EXPECT_LE(Reading.Findings[I].Line, static_cast<std::size_t>(LineCount));
      if (I > 0) {
        EXPECT_LE(Reading.Findings[I - 1].Line, Reading.Findings[I].Line) << Text;
      }
    }
  }
}

TEST(InputCheck, TallyCountsTheKindsInTheOrderMet) {
  EXPECT_EQ(FindingsTally({}), "No findings");
  TTextReading Reading;
  Read("X1\nG54\nX2\n", Reading);
  EXPECT_EQ(FindingsTally(Reading.Findings), "3 findings: axis words passed over (2), unknown G code (1)");
  EXPECT_EQ(FindingsTally({Reading.Findings[1]}), "1 finding: unknown G code (1)");
  // Words of one kind on one line make one finding; the tally counts the words, as the warnings
  // and the window's banner do.
  TTextReading Gathered;
  Read("X1 Y2 Z3\nG54 G55\n", Gathered);
  ASSERT_EQ(Gathered.Findings.size(), 2u);
  EXPECT_EQ(FindingsTally(Gathered.Findings), "2 findings: axis words passed over (3), unknown G code (2)");
  // Counts are grouped in threes, as every figure the user reads.
  std::string Many;
  for (int Line = 0; Line < 1234; ++Line) Many += "X1\n";
  TTextReading Large;
  Read(Many, Large);
  EXPECT_EQ(FindingsTally(Large.Findings), "1,234 findings: axis words passed over (1,234)");
}

// Reading without writing, as the window's preview and the command line's check do: the
// reader's findings, then those about the job.
TEST(InputPreview, AddsTheFindingsAboutTheJobAfterThoseOfTheLines) {
  TScratchFolder Folder;
  const std::string Path = Folder.Path("part.nc");
  struct TRow {
    std::string Input;
    std::string Header;
    std::vector<TFindingKind> Kinds;
  };
  const TRow Rows[] = {
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", "F300", {}},
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", "", {fkOutputFeed}},
      {"G54\nG0 X0 Y10\nG1 X20 Y5 F250\n", "", {fkUnknownGCode, fkOutputFeed}},
      {"G0 X0 Y10\nG1 X20 Y10\n", "", {fkNoMovement}},
      {"X1 Y2\n", "F300", {fkAxisWordsPassedOver, fkNoMovement}},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Input + " with header " + Row.Header);
    WriteFile(Path, Row.Input);
    const TInputPreview Preview = PreviewInput({Path, "", "360", "5", "10", Row.Header, "M2"});
    std::vector<TFindingKind> Kinds;
    for (const TFinding &Finding : Preview.Findings) Kinds.push_back(Finding.Kind);
    EXPECT_EQ(Kinds, Row.Kinds);
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"part.nc"}); // nothing written
  }
}

TEST(InputPreview, ReadsTheFileOnceWithTheRefusalOfTheNumberFields) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\n");
  const TInputPreview Preview = PreviewInput({Folder.Path("part.nc"), "", "360", "0", "10", "F300", "M2"});
  ASSERT_TRUE(Preview.Refusal.has_value());
  EXPECT_EQ(Preview.Program.size(), 2u);
  EXPECT_THROW(PreviewInput({Folder.Path("none.nc"), "", "360", "5", "10", "", "M2"}), TRunError);
}

// A file the CAM reading refuses: the preview shows the refusal, not the profile read up to it,
// and a refusal of a number field, which the run meets first, stands before it.
TEST(InputPreview, ARefusalOfTheReadingTakesThePlaceOfTheProfile) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X#1\n");
  const std::string Refusal = "Line 3 uses parameters or expressions, which are not followed:\nwrite the fragment "
                              "with plain numbers\n\nConversion Aborted.";
  TRunFields Fields{Folder.Path("part.nc"), "", "360", "5", "10", "F300", "M2"};
  Fields.Reading = rdCam;
  const TInputPreview Preview = PreviewInput(Fields);
  EXPECT_EQ(Preview.ReadingRefusal, Refusal);
  EXPECT_EQ(Preview.Refusal, Refusal);
  EXPECT_TRUE(Preview.Program.empty());
  EXPECT_FALSE(Preview.Summary.HasMotion);
  Fields.StepAngleText = "0";
  const TInputPreview WithStep = PreviewInput(Fields);
  EXPECT_EQ(WithStep.ReadingRefusal, Refusal);
  ASSERT_TRUE(WithStep.Refusal.has_value());
  EXPECT_NE(*WithStep.Refusal, Refusal);
  // The exact reading reads the file.
  Fields.Reading = rdExact;
  EXPECT_FALSE(PreviewInput(Fields).ReadingRefusal.has_value());
}

// Every refusal a run makes once its paths pass, one row each: the preview gives the same text,
// word for word, and where it finds nothing to refuse the run writes.
TEST(InputPreview, GivesEveryRefusalOfTheRun) {
  struct TRow {
    const char *Why;
    std::string Input;
    std::function<void(TRunFields &)> Change;
    bool Refused;
  };
  const std::string Plain = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n";
  const std::string Lifted = "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y20\nG1 X20 Y5\n";
  const std::string Radii = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y8\n"; // inside a stock of 40
  const std::string LongComment = "G0 X0 Y10\nG1 X20 Y5 F250\n(" + std::string(200000, 'a') + ")\n";
  const auto Stock = [](const char *Diameter, const char *Depth, const char *Stepover) {
    return [=](TRunFields &F) {
      F.StockDiameterText = Diameter;
      F.RoughingDepthText = Depth;
      F.StepoverText = Stepover;
      F.ClearanceText = "30";
    };
  };
  const TRow Rows[] = {
      {"written", Plain, [](TRunFields &) {}, false},
      {"written with a stock", Radii, Stock("40", "3", "2"), false},
      // The fields.
      {"empty total", Plain, [](TRunFields &F) { F.TotalAngleText = ""; }, true},
      {"total not a number", Plain, [](TRunFields &F) { F.TotalAngleText = "36O"; }, true},
      {"total too large", Plain, [](TRunFields &F) { F.TotalAngleText = "1000000000000000"; }, true},
      {"total 0", Plain, [](TRunFields &F) { F.TotalAngleText = "0"; }, true},
      {"stock not a number", Radii, Stock("40 mm", "", ""), true},
      {"stock 0", Radii, Stock("0", "", ""), true},
      {"depth not a number", Radii, Stock("40", "x", ""), true},
      {"depth below 0", Radii, Stock("40", "-1", ""), true},
      {"layers without a stock", Radii, Stock("", "3", ""), true},
      {"stepover not a number", Radii, Stock("40", "", "2,5"), true},
      {"stepover 0", Radii, Stock("40", "", "0"), true},
      {"stepover without a stock", Radii, Stock("", "", "2"), true},
      {"empty step", Plain, [](TRunFields &F) { F.StepAngleText = ""; }, true},
      {"step not a number", Plain, [](TRunFields &F) { F.StepAngleText = "2,5"; }, true},
      {"clearance not a number", Plain, [](TRunFields &F) { F.ClearanceText = "20,5"; }, true},
      {"clearance too large", Plain, [](TRunFields &F) { F.ClearanceText = "1000000000000000"; }, true},
      {"step below 0", Plain, [](TRunFields &F) { F.StepAngleText = "-5"; }, true},
      {"too many passes", Plain, [](TRunFields &F) { F.StepAngleText = "0.0003"; }, true},
      {"clearance inside the stock", Radii, [Stock](TRunFields &F) {
         Stock("40", "", "")(F);
         F.ClearanceText = "20";
       }, true},
      {"header of two lines", Plain, [](TRunFields &F) { F.Header = "F300\nG0 A90"; }, true},
      {"header turning the rotary on the Y port", Plain,
       [](TRunFields &F) {
         F.Dialect = dlGrblY;
         F.Header = "F300 G0 Y90";
       },
       true},
      // The reading.
      {"parameters in the CAM reading", Plain + "G1 X#1\n", [](TRunFields &F) { F.Reading = rdCam; }, true},
      // The output's size.
      {"more than one file can hold", LongComment, [](TRunFields &F) { F.StepAngleText = "0.01"; }, true},
      // The passes.
      {"a number beyond a double", "G20\nG0 X0 Y0.5\nG1 X1 Y0.4 F10\nG1 X1e307 Y0.3\n",
       [](TRunFields &F) { F.ClearanceText = "30"; }, true},
      {"below the rotary axis", "G0 X0 Y10\nG1 X20 Y-1 F250\n", Stock("40", "", ""), true},
      {"outside the stock", "G0 X0 Y10\nG1 X20 Y25 F250\n", Stock("40", "", ""), true},
      {"scaled with a stock: the scale carried by the coordinates", "G0 X0 Y10\nG51 Y2\nG1 X10 Y8 F100\n", Stock("40", "", ""), false},
      {"layers beyond a million passes", Radii, Stock("40", "0.0001", ""), true},
      {"the clearance plane on the profile", Plain, [](TRunFields &F) { F.ClearanceText = "10"; }, true},
      {"an offset lifts the cut", Lifted, [](TRunFields &F) { F.ClearanceText = "24.5"; F.Dialect = dlGrbl; }, true},
      {"above the offset cut", Lifted, [](TRunFields &F) { F.ClearanceText = "25.5"; F.Dialect = dlGrbl; }, false},
  };
  std::set<std::string> Refusals;
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Why);
    TScratchFolder Folder;
    WriteFile(Folder.Path("part.nc"), Row.Input);
    TRunFields Fields{Folder.Path("part.nc"), Folder.Path("out.nc"), "360", "5", "10.5", "F300", "M2"};
    Row.Change(Fields);
    const TInputPreview Preview = PreviewInput(Fields);
    TRecordingWindow Window;
    const TRunResult Run = ProfileRun(Fields, Window);
    EXPECT_EQ(Run.Outcome == roRefused, Row.Refused) << Run.Message;
    EXPECT_EQ(Preview.Refusal.value_or(""), Row.Refused ? Run.Message : "");
    // Each row a refusal of its own.
    if (Row.Refused) {
      EXPECT_TRUE(Refusals.insert(Run.Message).second) << Run.Message;
    }
  }
}

// A window that keeps the details the run hands with the problem report.
class TReportWindow : public TRecordingWindow {
public:
  void ShowProblemReport(const std::string &Text, const std::string &Details) override {
    Reports.push_back(Text);
    this->Details.push_back(Details);
  }
  std::vector<std::string> Reports, Details;
};

TEST(ConversionRunFindings, TheRunGathersTheFindingsWhileReadingAndShowsThemWithTheReport) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G0 X0 Y10\nG18\nX5 Y5\nG1 X20 Y5 F250\n");
  TReportWindow Window;
  const TRunResult Result =
      ProfileRun({Folder.Path("part.nc"), Folder.Path("out.nc"), "10", "5", "20", "", "M30"}, Window);
  ASSERT_EQ(Result.Outcome, roFinishedWithProblems);
  std::vector<TFindingKind> Kinds;
  for (const TFinding &Finding : Result.Findings) Kinds.push_back(Finding.Kind);
  EXPECT_EQ(Kinds, (std::vector<TFindingKind>{fkPlane, fkAxisWordsPassedOver, fkOutputFeed}));
  // The report's own text stays exact, then what the controller refuses of the output; the
  // findings are its details.
  EXPECT_EQ(Window.Reports,
            std::vector<std::string>{"The following Error was encountered:\n\tG18: XZ Plane definition found.\n"
                                     "The controller refuses lines of the output:\n\tG1 Z10.0000: the output's first "
                                     "feed move comes before any F word: every controller refuses a feed move without "
                                     "a feed, so put one in the header line (for example F300)\n"});
  EXPECT_EQ(Result.Message, "The following Error was encountered:\n\tG18: XZ Plane definition found.\n");
  EXPECT_EQ(Window.Details, std::vector<std::string>{FindingsText(Result.Findings)});
}

TEST(ConversionRunFindings, AFileWithoutMovementSaysSoAmongTheFindings) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G0 X0 Y10\nG1 X20 Y10\n");
  TReportWindow Window;
  const TRunResult Result =
      ProfileRun({Folder.Path("part.nc"), Folder.Path("out.nc"), "10", "5", "20", "F300", "M30"}, Window);
  ASSERT_EQ(Result.Findings.size(), 1u);
  EXPECT_EQ(Result.Findings[0].Kind, fkNoMovement);
  EXPECT_EQ(Result.Findings[0].Line, 0u);
}

} // namespace
} // namespace tornaline::test
