// What a forward and a reverse pass write for each kind of item, and the order of their lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/ForwardPass.h"
#include "generator/ReversePass.h"
#include "reader/GCodeDefinition.h"
#include "base/OutputLines.h"
#include "support/TestSupport.h"

using namespace tornaline;
using tornaline::test::CrLfLines;

namespace {

using TLines = std::vector<std::string>;

// The clearance plane of these passes: above every cut they make.
constexpr double Clearance = 50.0;

// ForwardEndZ goes in and comes out: the caller's value is handed to the pass as it is, so a test
// can tell from a marker value whether the pass set it. A program that writes no motion line
// leaves the caller's value standing.
TLines ForwardLines(const TParsedProgram &Program, double &ForwardEndZ) {
  TOutputLines Lines;
  WriteForwardPass(Program, Clearance, Lines, ForwardEndZ);
  // The result holds its own strings, so it stays valid after the local output buffer is gone.
  return CrLfLines(Lines.Text());
}

// For tests that compare text only: the end height starts at 0 and is dropped.
TLines ForwardLines(const TParsedProgram &Program) {
  double ForwardEndZ = 0.0;
  return ForwardLines(Program, ForwardEndZ);
}

// Takes no height from the forward pass, because the plunge that uses it is not part of these
// lines. Only what the items themselves give is returned: no pass header, A word or closing
// clearance line, so a program whose items write nothing must give an empty list.
TLines ReverseLines(const TParsedProgram &Program) {
  TOutputLines Lines;
  WriteReversePass(Program, Clearance, Lines);
  return CrLfLines(Lines.Text());
}

// The caller supplies the brackets, since both passes write the text exactly as stored.
TGCodeDefinition Comment(const std::string &Text) { return {.Text = Text, .IsComment = true}; }

// One item and what it must give when it is the whole program. With no neighbours, everything a
// line depends on has to come from the item itself: where the move started, the feed before it, or
// the state it replaced.
struct TItemCase {
  const char *Name;
  TGCodeDefinition Item;
  // Lines for the way from start to end, so they carry the End values. An empty list means the
  // item must write nothing, not that the result is left open.
  TLines Forward;
  // Lines for the way back, so they carry the Start values: a G1 from X0 Y10 to X20 Y5 goes
  // forward to X20 Z5 and back to X0 Z10. If the item changed the feed, a line restoring PriorFeed
  // follows the move. For spindle and coolant words StartX is the state before the item: 0, 1, 2
  // give back M3, M4, M5 for the spindle and M7, M8, M9 for the coolant. A G0 in Y alone is not
  // symmetrical: down from 5 to -2.5 it is fed with G1 after a clearance move, while back up it is
  // a plain G0.
  TLines Reverse;
};

// Moves run from (StartX, StartY) to (EndX, EndY); input Y is written as output Z.
const TItemCase ItemCases[] = {
    {"G0 in X and Y", {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 2300, .Text = "G", .Number = 0},
     {"G0 Z50.0000", "G0 X20.0000", "G1 Z5.0000"}, {"G0 Z50.0000", "G0 X0.0000", "G1 Z10.0000"}},
    {"G0 never carries F or G53", {.StartX = 0, .StartY = 5, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 3000, .Text = "G", .Number = 0, .MachineCoords = true},
     {"G0 Z50.0000", "G0 X20.0000", "G1 Z5.0000"}, {"G0 Z50.0000", "G0 X0.0000", "G1 Z5.0000"}},
    {"G0 in Y only", {.StartX = 3, .StartY = 5, .EndX = 3, .EndY = -2.5, .Text = "G", .Number = 0},
     {"G0 Z50.0000", "G1 Z-2.5000"}, {"G0 Z5.0000"}},
    {"G0 that moves neither", {.StartX = 3, .StartY = 5, .PriorFeed = 100, .EndX = 3, .EndY = 5, .Feed = 2300, .Text = "G", .Number = 0},
     {}, {}},
    {"G1 new feed, X, Y and G53", {.StartX = 0, .StartY = 10, .PriorFeed = 100, .EndX = 20, .EndY = 5, .Feed = 250, .Text = "G", .Number = 1, .MachineCoords = true},
     {"G1 F250.0000 X20.0000 Z5.0000 G53"}, {"G1 F250.0000 X0.0000 Z10.0000 G53", "F100.0000"}},
    {"G1 at the feed in force, Y only", {.StartX = 7, .StartY = 1, .PriorFeed = 250, .EndX = 7, .EndY = 4, .Feed = 250, .Text = "G", .Number = 1},
     {"G1 Z4.0000"}, {"G1 Z1.0000"}},
    {"G1 that moves neither keeps its feed and G53 quiet", {.StartX = 7, .StartY = 1, .PriorFeed = 100, .EndX = 7, .EndY = 1, .Feed = 400, .Text = "G", .Number = 1, .MachineCoords = true},
     {}, {}},
    {"G01.5 is a G1", {.StartX = 1, .StartY = 1, .PriorFeed = 100, .EndX = 2, .EndY = 1, .Feed = 100, .Text = "G", .Number = 1.5},
     {"G1 X2.0000"}, {"G1 X1.0000"}},
    {"G2 is written G3 forward, G2 backward", {.StartX = 10, .StartY = 0, .PriorFeed = 100, .EndX = 20, .EndY = 0, .Feed = 100, .CentreX = 15, .CentreY = 0, .Text = "G", .Number = 2},
     {"G3 X20.0000 Z0.0000 I15.0000 K0.0000"}, {"G2 X10.0000 Z0.0000 I15.0000 K0.0000"}},
    // Controllers take G53 on G0 and G1 only ("Must use g0 or g1 with g53"): the arc is cut in the program's frame.
    {"G3 full circle with its own feed, its G53 left out", {.StartX = 5, .StartY = 5, .PriorFeed = 100, .EndX = 5, .EndY = 5, .Feed = 60, .CentreX = 5, .CentreY = 0, .Text = "G", .Number = 3, .MachineCoords = true},
     {"G2 F60.0000 X5.0000 Z5.0000 I5.0000 K0.0000"}, {"G3 F60.0000 X5.0000 Z5.0000 I5.0000 K0.0000", "F100.0000"}},
    {"G2.5 is a G2", {.StartX = 0, .StartY = 0, .EndX = 2, .EndY = 0, .CentreX = 1, .Text = "G", .Number = 2.5},
     {"G3 X2.0000 Z0.0000 I1.0000 K0.0000"}, {"G2 X0.0000 Z0.0000 I1.0000 K0.0000"}},
    {"dwell of 0 keeps its P word", {.Text = "G", .Number = 4},
     {"G4 P0.0000"}, {"G4 P0.0000"}},
    {"dwell of half a second", {.StartX = 0.5, .Text = "G", .Number = 4},
     {"G4 P0.5000"}, {"G4 P0.5000"}},
    // LinuxCNC has no G50 or G51 ("Unknown g code used"): the coordinates carry the scale instead.
    {"G51 X2 Y3 is not written", {.StartA = 1, .StartB = 1, .StartC = 1, .StartX = 1, .StartY = 1, .StartZ = 1, .EndA = 1, .EndB = 1, .EndC = 1, .EndX = 2, .EndY = 3, .EndZ = 1, .Text = "G", .Number = 51},
     {}, {}},
    {"G50 after G51 X2 Y3 is not written", {.StartX = 2, .StartY = 3, .EndX = 1, .EndY = 1, .Text = "G", .Number = 50},
     {}, {}},
    {"G52 X10", {.StartX = 0, .StartY = 0, .EndX = 10, .EndY = 0, .Text = "G", .Number = 52},
     {"G52 X10.0000"}, {"G52 X0.0000"}},
    {"G52 X and Y", {.StartX = 1, .StartY = 2, .EndX = -3, .EndY = 4.5, .Text = "G", .Number = 52},
     {"G52 X-3.0000 Z4.5000"}, {"G52 X1.0000 Z2.0000"}},
    // A controller takes "G92 Z5" as "the tool is at Z5 now": the offset is set by G52.
    {"G92 Y5 with the X offset unchanged", {.StartX = 10, .StartY = 0, .EndX = 10, .EndY = 5, .Text = "G", .Number = 92},
     {"G52 Z5.0000"}, {"G52 Z0.0000"}},
    {"G92.1 with a Y word", {.StartX = 10, .StartY = 5, .EndX = 10, .EndY = 0, .Text = "G", .Number = 92.1},
     {"G52 Z0.0000"}, {"G52 Z5.0000"}},
    // A bare G52 is refused by controllers and would change nothing.
    {"G92.1 that changes no offset", {.StartX = 10, .StartY = 5, .EndX = 10, .EndY = 5, .Text = "G", .Number = 92.1},
     {}, {}},
    {"G52 Z5 changes no X or Y offset", {.StartX = 1, .StartY = 2, .StartZ = 0, .EndX = 1, .EndY = 2, .EndZ = 5, .Text = "G", .Number = 52},
     {}, {}},
    {"G61 while G64 was in force", {.StartX = 1, .EndX = 0, .Text = "G", .Number = 61},
     {"G61"}, {"G64"}},
    {"G64 while G61 was in force", {.StartX = 0, .EndX = 1, .Text = "G", .Number = 64},
     {"G64"}, {"G61"}},
    {"G64.5 is a G64", {.StartX = 1, .EndX = 1, .Text = "G", .Number = 64.5},
     {"G64"}, {"G64"}},
    {"G17 is not written", {.Text = "G", .Number = 17}, {}, {}},
    {"G21 is not written", {.Text = "G", .Number = 21}, {}, {}},
    {"G40 is not written", {.Text = "G", .Number = 40}, {}, {}},
    {"G49 is not written", {.Text = "G", .Number = 49}, {}, {}},
    {"G91 is not written", {.StartX = 90, .Text = "G", .Number = 91}, {}, {}},
    {"G90.1 is not written", {.StartX = 91.1, .Text = "G", .Number = 90.1}, {}, {}},
    {"G69 is not written", {.StartX = 90, .Text = "G", .Number = 69}, {}, {}},
    {"M3 after M5", {.StartX = 2, .Text = "M", .Number = 3}, {"M3"}, {"M5"}},
    {"M4 as the first spindle word", {.StartX = 0, .Text = "M", .Number = 4}, {"M4"}, {"M3"}},
    {"M5 after M4", {.StartX = 1, .Text = "M", .Number = 5}, {"M5"}, {"M4"}},
    {"M03.5 keeps its fraction forward", {.StartX = 0, .Text = "M", .Number = 3.5}, {"M3.5"}, {"M3"}},
    {"spindle state out of range", {.StartX = 7, .Text = "M", .Number = 3}, {"M3"}, {}},
    {"M8 as the first coolant word", {.StartX = 2, .Text = "M", .Number = 8}, {"M8"}, {"M9"}},
    {"M7 after M8", {.StartX = 1, .Text = "M", .Number = 7}, {"M7"}, {"M8"}},
    {"M9 after M7", {.StartX = 0, .Text = "M", .Number = 9}, {"M9"}, {"M7"}},
    {"M48", {.Text = "M", .Number = 48}, {"M48"}, {"M48"}},
    {"M49", {.Text = "M", .Number = 49}, {"M49"}, {"M49"}},
    {"M0 is not written", {.Text = "M", .Number = 0}, {}, {}},
    {"M1 is not written", {.Text = "M", .Number = 1}, {}, {}},
    {"M2 is not written", {.Text = "M", .Number = 2}, {}, {}},
    {"M30 is not written", {.Text = "M", .Number = 30}, {}, {}},
    {"M47 is not written", {.Text = "M", .Number = 47}, {}, {}},
    {"M60 is not written", {.Text = "M", .Number = 60}, {}, {}},
    // On a line of its own no controller takes it ("P word with no G2 G3 G4 ... to use it").
    {"P word is not written", {.Text = "P", .Number = 2.5}, {}, {}},
    {"R word is not written", {.StartX = 0, .Text = "R", .Number = 5}, {}, {}},
    {"S word", {.StartX = 1000, .Text = "S", .Number = 12000}, {"S12000"}, {"S1000"}},
    {"T word keeps its fraction forward", {.StartX = 0, .Text = "T", .Number = 2.7}, {"T2.7"}, {"T0"}},
    {"N word is not written", {.Text = "N", .Number = 10}, {}, {}},
    {"F item", {.PriorFeed = 100, .Feed = 250, .Text = "F"}, {"F250.0000"}, {"F100.0000"}},
    {"comment as stored", Comment("(Rough Cut)"), {"(Rough Cut)"}, {"(Rough Cut)"}},
    {"empty comment", Comment("()"), {"()"}, {"()"}},
};

TEST(Passes, EachItemKindWritesItsLines) {
  for (const TItemCase &Case : ItemCases) {
    // Both checks below report only the lists that differ, so the case name is what leads back to
    // the table entry.
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ForwardLines({Case.Item}), Case.Forward);
    EXPECT_EQ(ReverseLines({Case.Item}), Case.Reverse);
  }
}

// A small profile: a feed item, a rapid, cuts at two feeds, an arc, a dwell, a spindle
// change and comments; the reverse pass must mirror it item by item.
TEST(Passes, ReversePassWalksBackAndRestoresEachFeed) {
  // The items must agree with one another, as each PriorFeed is the feed left by the item before:
  // 100 to 200 at the F item, 200 to 300 at the arc. The G0 starts and ends at the same point, so
  // it writes nothing either way, and its feed of 2300 does not count: the cut after it still has
  // 200 as its prior feed.
  const TParsedProgram Program = {
      Comment("(start)"),
      {.PriorFeed = 100, .Feed = 200, .Text = "F"},
      {.StartX = 0, .StartY = 10, .PriorFeed = 200, .EndX = 0, .EndY = 10, .Feed = 2300, .Text = "G", .Number = 0},
      {.StartX = 0, .StartY = 10, .PriorFeed = 200, .EndX = 10, .EndY = 8, .Feed = 200, .Text = "G", .Number = 1},
      {.StartX = 10, .StartY = 8, .PriorFeed = 200, .EndX = 20, .EndY = 8, .Feed = 300, .CentreX = 15, .CentreY = 8, .Text = "G", .Number = 2},
      {.StartX = 2, .Text = "M", .Number = 3},
      {.StartX = 1.5, .Text = "G", .Number = 4},
      {.StartX = 20, .StartY = 8, .PriorFeed = 300, .EndX = 30, .EndY = 8, .Feed = 300, .Text = "G", .Number = 1},
      Comment("(end)"),
  };
  // An F word appears only where the feed changes. The first cut runs at the 200 set by the F item
  // and has none, the arc brings in F300, and the last cut stays at 300 without a word.
  EXPECT_EQ(ForwardLines(Program), (TLines{
      "(start)", "F200.0000",
      "G1 X10.0000 Z8.0000",
      "G3 F300.0000 X20.0000 Z8.0000 I15.0000 K8.0000",
      "M3", "G4 P1.5000",
      "G1 X30.0000",
      "(end)"}));
  // The first cut back has no F word because it relies on the 300 still in force from the end of
  // the forward pass. The arc is cut back at its own 300, and F200 must come after it, or the cut
  // to X0 would run at 300. The F item then gives back the 100 from before it. The dwell comes
  // before the spindle word here, and M3 turns into M5, the state it replaced.
  EXPECT_EQ(ReverseLines(Program), (TLines{
      "(end)",
      "G1 X20.0000",
      "G4 P1.5000", "M5",
      "G2 F300.0000 X10.0000 Z8.0000 I15.0000 K8.0000", "F200.0000",
      "G1 X0.0000 Z10.0000",
      "F100.0000", "(start)"}));
}

// A program and the height its forward pass must report. No item here reaches -99, so that value
// in the result means the pass left the variable alone.
struct TEndZCase {
  const char *Name;
  TParsedProgram Program;
  double Expected; // ForwardEndZ starts at -99 in each case
};

// GenerateProfile plunges its reverse pass to this height, so a wrong value would start the way
// back above or below the profile.
TEST(Passes, ForwardEndZFollowsTheLastMotionLineWritten) {
  const TGCodeDefinition CutTo7 = {.StartX = 0, .StartY = 3, .EndX = 5, .EndY = 7, .Text = "G", .Number = 1};
  // The centre lies at Y 4.5, so the expected 2 can only come from the arc's end point.
  const TGCodeDefinition ArcTo2 = {.StartX = 5, .StartY = 7, .EndX = 9, .EndY = 2, .CentreX = 7, .CentreY = 4.5, .Text = "G", .Number = 3};
  // Placed straight after CutTo7, although its own Y is 2 and not 7. The gap is what makes the
  // case tell: if an item without output counted, the result would be 2.
  const TGCodeDefinition StandStill = {.StartX = 9, .StartY = 2, .EndX = 9, .EndY = 2, .Text = "G", .Number = 1};
  // As a rapid along X it lifts to the clearance plane, crosses, and comes down again with G1
  // Z2.0000. The height reported must be that last 2, not the 50 of the lift.
  const TGCodeDefinition XOnly = {.StartX = 9, .StartY = 2, .EndX = 12, .EndY = 2, .Text = "G", .Number = 0};
  // Its line, G52 Z40.0000, has a Z word but moves nothing. Taking the height from any line with a
  // Z word would give 40 in place of 7.
  const TGCodeDefinition Offset = {.StartX = 0, .StartY = 0, .EndX = 0, .EndY = 40, .Text = "G", .Number = 92};
  const TEndZCase Cases[] = {
      {"no motion keeps the value", {Comment("(x)")}, -99},
      {"a cut", {CutTo7}, 7},
      {"an arc after it", {CutTo7, ArcTo2}, 2},
      {"a motion that writes nothing is passed over", {CutTo7, StandStill}, 7},
      {"an X-only move sets its unchanged Y", {CutTo7, ArcTo2, XOnly}, 2},
      {"an offset is no motion", {CutTo7, Offset}, 7},
  };
  for (const TEndZCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Set afresh for each case, since a height left from the case before could hide a pass that
    // fails to set its own.
    double ForwardEndZ = -99;
    // Only the height matters here; the returned lines are dropped.
    ForwardLines(Case.Program, ForwardEndZ);
    // An exact comparison will do, as the expected heights are whole numbers that a double holds
    // without rounding.
    EXPECT_EQ(ForwardEndZ, Case.Expected);
  }
}

} // namespace
