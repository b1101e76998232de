// The items' lines formatted on a second thread while the reader appends the items must be the
// lines the passes write, byte for byte, whatever the reader does meanwhile.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "generator/BackwardText.h"
#include "generator/ForwardPass.h"
#include "generator/OutputLayout.h"
#include "generator/PassBodies.h"
#include "generator/ReversePass.h"
#include "reader/LineScanner.h"
#include "run/InputLines.h"
#include "run/RunError.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

struct TBodiesCase {
  const char *Name;
  std::string Input;
  TDialect Dialect;
};

// A program of Lines lines: cuts and arcs, feeds, comments, spindle and coolant words, offsets,
// and lines that give two items (a move and an M word), so that the items outgrow the room the
// reader first makes for them and move while the thread follows them.
std::string RandomProgram(int Lines, unsigned Seed) {
  std::mt19937 Random(Seed);
  std::string Text = "G21 G90 G90.1\nG0 X0 Y10\n";
  for (int Line = 0; Line < Lines; ++Line) {
    const double X = Line * 0.1, Y = 10 + Random() % 50 / 10.0;
    switch (Random() % 9) {
    case 0: Text += "(segment " + std::to_string(Line) + ")\n"; break;
    case 1: Text += "G1 X" + std::to_string(X) + " Y" + std::to_string(Y) + " F" + std::to_string(100 + Random() % 5 * 50) + "\n"; break;
    case 2: Text += "G3 X" + std::to_string(X) + " Y" + std::to_string(Y) + " I" + std::to_string(X - 0.05) + " J" + std::to_string(Y) + "\n"; break;
    case 3: Text += "G1 X" + std::to_string(X) + " Y" + std::to_string(Y) + " M" + std::to_string(7 + Random() % 3) + "\n"; break;
    case 4: Text += "G1 X" + std::to_string(X) + " Y" + std::to_string(Y) + " S" + std::to_string(Random() % 9000) + " M3\n"; break;
    case 5: Text += Random() % 4 ? "G1 X" + std::to_string(X) + "\n" : "G52 Y" + std::to_string(Random() % 5) + "\n"; break;
    default: Text += "G1 X" + std::to_string(X) + " Y" + std::to_string(Y) + "\n"; break;
    }
  }
  return Text;
}

// The bodies must hold what the single-threaded passes write for Program.
void ExpectTheLinesOfThePasses(const TPassBodies &Bodies, const TParsedProgram &Program, TDialect Dialect) {
  TOutputLines Forward, Reverse;
  double ForwardEndZ = 0.0;
  WriteForwardPass(Program, Forward, ForwardEndZ, Dialect);
  WriteReversePass(Program, Reverse, Dialect);
  EXPECT_TRUE(Bodies.Forward() == Forward.Text());
  EXPECT_TRUE(Bodies.Reverse() == Reverse.Text());
  EXPECT_EQ(Bodies.ForwardEndZ(), ForwardEndZ);
  EXPECT_EQ(Bodies.EndOffsetZ(), ForwardEndOffsetZ(Program));
}

TEST(PassBodies, AreTheLinesOfThePasses) {
  const TBodiesCase Cases[] = {
      {"small", "G0 X0 Y10\nG1 X20 Y5 F250\n(cut)\nG2 X30 Y5 I25 J5\nG4 P0.5\nM8\nG1 X40 Y5\n", dlLinuxCnc},
      {"empty", "", dlLinuxCnc},
      {"long, items moving while followed", RandomProgram(60000, 7), dlLinuxCnc},
      {"long, grbl", RandomProgram(20000, 8), dlGrbl},
  };
  for (const TBodiesCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TInputLines Lines;
    Lines.SetText(Case.Input);
    TParsedProgram Program;
    TProblemList Problems;
    TReaderState State;
    test::TRecordingWindow Window;
    TItemFeed Feed;
    TPassBodies Bodies(Feed, Case.Dialect, Lines.Count() / 4); // too little room on purpose
    ReadProgram(Lines, Program, Problems, State, Window, rdExact, &Feed);
    Bodies.Finish();

    ExpectTheLinesOfThePasses(Bodies, Program, Case.Dialect);
  }
}

TEST(PassBodies, FinishSharesWhatIsLeftWithTheThread) {
  // Every item published at once and Finish called at once: the thread is far behind, and the
  // rest is formatted half by it, half by the caller; the halves must join seamlessly.
  for (const TDialect Dialect : {dlLinuxCnc, dlGrbl}) {
    TInputLines Lines;
    Lines.SetText(RandomProgram(40000, 9));
    TParsedProgram Program;
    TProblemList Problems;
    TReaderState State;
    test::TRecordingWindow Window;
    ReadProgram(Lines, Program, Problems, State, Window);
    TItemFeed Feed;
    TPassBodies Bodies(Feed, Dialect, Program.size());
    Feed.Items.store(Program.data());
    Feed.Count.store(Program.size());
    Feed.Complete.store(true);
    Bodies.Finish();

    ExpectTheLinesOfThePasses(Bodies, Program, Dialect);
  }
}

TEST(BackwardText, EveryPieceStandsInFrontOfTheOnesBefore) {
  // From no room at all, from too little, and from enough: the text moves as it grows.
  for (const std::size_t Room : {std::size_t(0), std::size_t(5), std::size_t(1) << 20}) {
    TBackwardText Text;
    Text.Reserve(Room);
    std::string Expected;
    for (int Piece = 0; Piece < 3000; ++Piece) {
      const std::string Line = Piece % 7 == 0 ? std::string() : "G1 X" + std::to_string(Piece) + "\r\n";
      Text.AddInFront(Line);
      Expected.insert(0, Line);
    }
    EXPECT_TRUE(Text.Text() == Expected) << "room " << Room;
  }
}

TEST(PassBodies, AnErrorOnTheThreadComesOutOfFinish) {
  // A path mode kept as a number beyond any integer cannot be written back.
  const TParsedProgram Program = {{.StartX = 1e30, .EndX = 1, .Text = "G", .Number = 64}};
  TItemFeed Feed;
  TPassBodies Bodies(Feed, dlLinuxCnc, 1);
  Feed.Items.store(Program.data());
  Feed.Count.store(Program.size());
  Feed.Complete.store(true);
  try {
    Bodies.Finish();
    ADD_FAILURE() << "no error";
  } catch (const TRunError &Error) {
    EXPECT_EQ(std::string(Error.what()), "Invalid floating point operation");
  }
}

TEST(PassBodies, StopWhenTheReadingNeverEnds) {
  // A reading that failed half-way never says it is over: the thread must still stop.
  const TParsedProgram Program = {{.StartX = 0, .StartY = 1, .EndX = 2, .EndY = 3, .Text = "G", .Number = 1}};
  TItemFeed Feed;
  Feed.Items.store(Program.data());
  Feed.Count.store(Program.size());
  { TPassBodies Bodies(Feed, dlLinuxCnc, 1); }
  SUCCEED();
}

} // namespace
