// G0 and G1 as linear motions, G2 and G3 as arcs: the first-move rule, feeds, units,
// incremental positions and centres, G53 as an argument word, rotary words.
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"

namespace tornaline::test {
namespace {

const std::string Abc = "abc=999,999,999>999,999,999";

TEST(LinearMotion, RecordsMovesInXOrYFromTheFirstMoveOn) {
  ExpectRows({
      // The first move starts where it ends in X and Y; the next starts there.
      {"G0 X1 Y2\nG1 X3", {"G0 " + Abc + " xyz=1,2,0>1,2,0 feed=100>2300", "G1 " + Abc + " xyz=1,2,0>3,2,0 feed=100>100"}},
      {"G0 X5\nG0 X5", {"G0 " + Abc + " xyz=5,0,0>5,0,0 feed=100>2300"}},
      // A move in Z alone makes no item but moves the Z of later items; so does the first move.
      {"G1 Z-1\nG1 X1\nG1 Z2\nG1 Y1", {"G1 " + Abc + " xyz=1,0,-1>1,0,-1 feed=100>100",
                                      "G1 " + Abc + " xyz=1,0,2>1,1,2 feed=100>100"}},
      {"G1 F200", {}},
      {"G1 X", {"G1 " + Abc + " feed=100>100"}}, // X without a number is X0, a move from 999
      {"G1 X1  Y2", {"G1 " + Abc + " xyz=1,2,0>1,2,0 feed=100>100"}}, // blanks between arguments
      {"G1 X1 (cut)", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100", "comment (CUT)"}},
      {"G1 X1 M3", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100", "M3"}},
      {"G1 X1 R2", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100", "R2"}},
      {"G1 X1 G1 Y2", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100", "G1 " + Abc + " xyz=1,0,0>1,2,0 feed=100>100"}},
      {"G1 X1 Y", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100"}},
      {"G1 X-1e2 Y5mm", {"G1 " + Abc + " xyz=-100,5,0>-100,5,0 feed=100>100"}},
  });
}

TEST(LinearMotion, TakesTheFeedOfG0FromTheHighestFeedAndOfG1FromTheModalFeed) {
  ExpectRows({
      {"G0 X5 F3000\nG0 X6", {"G0 " + Abc + " xyz=5,0,0>5,0,0 feed=100>3000", "G0 " + Abc + " xyz=5,0,0>6,0,0 feed=100>3000"}},
      {"G1 X1 F5000\nG0 X2", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>5000", "G0 " + Abc + " xyz=1,0,0>2,0,0 feed=5000>5000"}},
      {"G1 X1 F50\nG1 X2", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>50", "G1 " + Abc + " xyz=1,0,0>2,0,0 feed=50>50"}},
      // Only a number of exactly 0 is a rapid, only exactly 1 makes its F modal.
      {"G0.5 X1", {"G0.5 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100"}},
      {"G00 X1", {"G0 " + Abc + " xyz=1,0,0>1,0,0 feed=100>2300"}},
      {"G1.5 X1 F50\nG1 X2", {"G1.5 " + Abc + " xyz=1,0,0>1,0,0 feed=100>50", "G1 " + Abc + " xyz=1,0,0>2,0,0 feed=100>100"}},
  });
  ExpectStates({
      {"G1 F200", "ModalFeed=200"},
      {"G0 X5 F3000", "CurrentX=5 FirstMove=0 MaxFeed=3000"},
      {"G0 F3000", "MaxFeed=3000"},
      {"G1 X1 F50", "CurrentX=1 FirstMove=0 ModalFeed=50"},
      {"G1 Z-1", "CurrentZ=-1"},
      {"G0.5 F9", ""},
  });
}

TEST(LinearMotion, ReadsInchesAndIncrementalPositions) {
  ExpectRows({
      {"G20\nG1 X1 F10", {"G1 " + Abc + " xyz=25.4,0,0>25.4,0,0 feed=100>254"}},
      {"G20\nG1 X1\nG21\nG1 X1", {"G1 " + Abc + " xyz=25.4,0,0>25.4,0,0 feed=100>100", "G21",
                                  "G1 " + Abc + " xyz=25.4,0,0>1,0,0 feed=100>100"}},
      // Incremental words add to the position before the line: the last X word decides.
      {"G0 X10\nG91\nG1 X1 X2", {"G0 " + Abc + " xyz=10,0,0>10,0,0 feed=100>2300", "G91 xyz=90,0,0>0,0,0",
                                 "G1 " + Abc + " xyz=10,0,0>12,0,0 feed=100>100"}},
      {"G91\nG1 Y1\nG1 Y1", {"G91 xyz=90,0,0>0,0,0", "G1 " + Abc + " xyz=999,1,0>999,1,0 feed=100>100",
                             "G1 " + Abc + " xyz=999,1,0>999,2,0 feed=100>100"}},
      // The first move takes X and Y alone from its end; its Z is the Z before the line.
      {"G20 G91\nG1 X1 Z1", {"G91 xyz=90,0,0>0,0,0", "G1 " + Abc + " xyz=1024.4,0,0>1024.4,0,25.4 feed=100>100"}},
  });
  ExpectStates({
      {"G20\nG1 X1 F10", "CurrentX=25.4 FirstMove=0 ModalFeed=254 Inches=1"},
      {"G91\nG1 Z1\nG1 Z1", "CurrentZ=2 Incremental=1"},
  });
}

TEST(LinearMotion, TakesG53AsAnArgumentWordOnly) {
  ExpectRows({
      {"G0 X1 G53", {"G0 " + Abc + " xyz=1,0,0>1,0,0 feed=100>2300 G53"}},
      {"G0 G53 X1", {"G0 " + Abc + " xyz=1,0,0>1,0,0 feed=100>2300 G53"}},
      {"G0 G53X7 X1", {"G0 " + Abc + " xyz=1,0,0>1,0,0 feed=100>2300 G53"}},
      {"G53 G0 X1", {"G0 " + Abc + " xyz=1,0,0>1,0,0 feed=100>2300"}},
      {"G53 X1", {}},
      {"G0 X1 G54", {"G0 " + Abc + " xyz=1,0,0>1,0,0 feed=100>2300"}},
  });
}

TEST(LinearMotion, ReportsEachRotaryWordAndIgnoresItsValue) {
  ExpectRows({
      {"G1 X1 A5 B6", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100"}, {etAAxis, etBAxis}},
      {"G0 C1 A2 A3", {}, {etCAxis, etAAxis, etAAxis}},
      {"G1 X1\nG1 X2 A90", {"G1 " + Abc + " xyz=1,0,0>1,0,0 feed=100>100", "G1 " + Abc + " xyz=1,0,0>2,0,0 feed=100>100"}, {etAAxis}},
  });
}

TEST(ArcMotion, RecordsEveryArcWithItsCentre) {
  ExpectRows({
      {"G0 X0 Y0\nG2 X10 Y0 I5 J0", {"G0 " + Abc + " feed=100>2300", "G2 " + Abc + " xyz=0,0,0>10,0,0 feed=100>100 centre=5,0,0"}},
      {"G91.1\nG0 X0 Y0\nG2 X10 Y0 I5 J0", {"G91.1 xyz=90.1,0,0>0,0,0", "G0 " + Abc + " feed=100>2300",
                                            "G2 " + Abc + " xyz=0,0,0>10,0,0 feed=100>100 centre=5,0,0"}},
      {"G0 X2 Y0\nG2 X12 Y0 I5 J0", {"G0 " + Abc + " xyz=2,0,0>2,0,0 feed=100>2300", "G2 " + Abc + " xyz=2,0,0>12,0,0 feed=100>100 centre=5,0,0"}},
      {"G91.1\nG0 X2 Y0\nG2 X12 Y0 I5 J0", {"G91.1 xyz=90.1,0,0>0,0,0", "G0 " + Abc + " xyz=2,0,0>2,0,0 feed=100>2300",
                                            "G2 " + Abc + " xyz=2,0,0>12,0,0 feed=100>100 centre=7,0,0"}},
      // Incremental centre words add up from the start point.
      {"G91.1\nG0 X2 Y0\nG3 X12 I1 I2 K1", {"G91.1 xyz=90.1,0,0>0,0,0", "G0 " + Abc + " xyz=2,0,0>2,0,0 feed=100>2300",
                                            "G3 " + Abc + " xyz=2,0,0>12,0,0 feed=100>100 centre=5,0,1"}},
      // No radius form: R ends the arc's words and makes its own item; the centre is the start.
      {"G0 X1 Y1\nG2 X10 Y1 R5", {"G0 " + Abc + " xyz=1,1,0>1,1,0 feed=100>2300", "G2 " + Abc + " xyz=1,1,0>10,1,0 feed=100>100 centre=1,1,0", "R5"}},
      {"G0 X1 Y1\nG3 X1 Y1", {"G0 " + Abc + " xyz=1,1,0>1,1,0 feed=100>2300", "G3 " + Abc + " xyz=1,1,0>1,1,0 feed=100>100 centre=1,1,0"}},
      // The first arc starts at the initial point, and leaves the first-move rule for G0 and G1.
      {"G2 X10 Y0 I5\nG1 X20 Y5", {"G2 " + Abc + " xyz=999,0,0>10,0,0 feed=100>100 centre=5,0,0",
                                   "G1 " + Abc + " xyz=20,5,0>20,5,0 feed=100>100"}},
      {"G3", {"G3 " + Abc + " xyz=999,0,0>999,0,0 feed=100>100 centre=999,0,0"}},
      {"G2 A1 B2 C3 G53", {"G2 abc=999,999,999>1,2,3 xyz=999,0,0>999,0,0 feed=100>100 centre=999,0,0 G53"}},
  });
}

TEST(ArcMotion, ReadsFeedsInchesAndIncrementalEnds) {
  ExpectRows({
      {"G2 X1 F50\nG3 X2", {"G2 " + Abc + " xyz=999,0,0>1,0,0 feed=100>50 centre=999,0,0",
                            "G3 " + Abc + " xyz=1,0,0>2,0,0 feed=50>50 centre=1,0,0"}},
      {"G20\nG2 X1 I1 J1 F1", {"G2 " + Abc + " xyz=999,0,0>25.4,0,0 feed=100>25.4 centre=25.4,25.4,0"}},
      {"G91\nG2 X1 A1", {"G91 xyz=90,0,0>0,0,0", "G2 abc=999,999,999>1000,999,999 xyz=999,0,0>1000,0,0 feed=100>100 centre=999,0,0"}},
  });
  ExpectStates({
      {"G2.7 F50", "ModalFeed=50"}, // every arc number makes its F modal
      {"G2 X1 Y1 A1 F5000", "CurrentX=1 CurrentY=1 CurrentA=1 ModalFeed=5000"}, // FirstMove and MaxFeed stay
  });
}

} // namespace
} // namespace tornaline::test
