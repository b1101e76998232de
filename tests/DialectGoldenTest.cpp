// One fragment with every kind of line the dialects write differently, converted by a whole run
// in each dialect and rotary choice and compared byte for byte with the expected files beside it.
// The expected files are themselves read here by a controller's reading of its own, written for
// this test (G52 offsets, absolute or relative centres, the rotary's letter): each must turn the
// rotary only at the clearance plane, and its first forward pass must cut the fragment's path as
// worked out by hand from the fragment's lines. (LinuxCNC's interpreter reads them too: the
// Interpreter.golden checks.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "run/ConversionRun.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

struct TGoldenCase {
  TDialect Dialect;
  const char *Expected;
  TRotaryAxis Rotary = {};
  std::vector<double> Turns; // the rotary's angles as written, pass by pass, the unwind included
};

const std::string Folder = std::string(TORNALINE_FIXTURES) + "/golden/";
constexpr double Clearance = 30.0;

const TGoldenCase Cases[] = {
    {dlLinuxCnc, "every-dialect-line.linuxcnc.nc", {}, {0, 10}},
    {dlGrbl, "every-dialect-line.grbl.nc", {}, {0, 10}},
    {dlGrblY, "every-dialect-line.grbl-y.nc", {}, {0, 10}},
    {dlLinuxCnc, "every-dialect-line.linuxcnc-b-reversed-unwind.nc", {rlB, true, true}, {0, -10, 0}},
    {dlGrbl, "every-dialect-line.grbl-unwind.nc", {rlA, false, true}, {0, 10, 0}},
};

TEST(DialectGolden, ExactReadingWritesTheExpectedFileInEachDialect) {
  for (const TGoldenCase &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    TScratchFolder Scratch;
    TRunFields Fields{Folder + "every-dialect-line.nc", Scratch.Path("out.nc"), "20", "10", "30", "F100", "M2"};
    Fields.Dialect = Case.Dialect;
    Fields.Rotary = Case.Rotary;
    TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Fields, Window);
    // The fragment holds nothing a controller refuses that the output could not leave out.
    EXPECT_EQ(Result.Outcome, roFinished) << Result.Message;
    EXPECT_TRUE(ReadFile(Fields.OutputPath) == ReadFile(Folder + Case.Expected)) << ReadFile(Fields.OutputPath);
  }
}

// A move on the machine in output X (across) and Z (up): a line, an arc about its centre turning
// clockwise or not as seen that way, or a dwell where the tool stands.
struct TMove {
  char Kind; // 'L' line, 'A' arc, 'D' dwell
  double X, Z;
  double CX = 0.0, CZ = 0.0;
  bool Clockwise = false;
};

// The words of an output line: a letter and its number each, comments left out.
std::vector<std::pair<char, double>> WordsOf(const std::string &Line) {
  std::vector<std::pair<char, double>> Words;
  std::size_t At = 0;
  while (At < Line.size()) {
    if (Line[At] == '(') {
      At = Line.find(')', At);
      if (At == std::string::npos) break;
      ++At;
      continue;
    }
    if (Line[At] == ' ') {
      ++At;
      continue;
    }
    const char Letter = Line[At++];
    char *End = nullptr;
    const double Value = std::strtod(Line.c_str() + At, &End);
    At = static_cast<std::size_t>(End - Line.c_str());
    Words.push_back({Letter, Value});
  }
  return Words;
}

// What a program does on the machine, as a controller of the chosen kind reads it.
struct TMachineRead {
  std::vector<double> Turns;            // every rotary move's angle
  bool TurnsAtClearance = true;         // each one with the tool at the clearance plane
  std::vector<std::vector<TMove>> Passes; // the moves of each pass after its plunge
};

TMachineRead ReadAsMachine(const std::string &Program, char RotaryLetter) {
  TMachineRead Read;
  double X = 0.0, Z = 0.0, OffsetX = 0.0, OffsetZ = 0.0;
  bool RelativeCentres = false;
  bool Plunged = false;
  for (const std::string &Line : CrLfLines(Program)) {
    if (Line.rfind("(Forwards Pass", 0) == 0 || Line.rfind("(Reverse Pass", 0) == 0) {
      Read.Passes.emplace_back();
      Plunged = false;
      continue;
    }
    int Code = -1;
    bool HasX = false, HasZ = false, HasRotary = false;
    double WordX = 0.0, WordZ = 0.0, I = 0.0, K = 0.0, P = 0.0, Angle = 0.0;
    for (const auto &[Letter, Value] : WordsOf(Line)) {
      if (Letter == 'G' && Value == 90.1) RelativeCentres = false;
      else if (Letter == 'G' && Value == 91.1) RelativeCentres = true;
      else if (Letter == 'G' && Code < 0) Code = static_cast<int>(Value);
      else if (Letter == RotaryLetter) HasRotary = true, Angle = Value;
      else if (Letter == 'X') HasX = true, WordX = Value;
      else if (Letter == 'Z') HasZ = true, WordZ = Value;
      else if (Letter == 'I') I = Value;
      else if (Letter == 'K') K = Value;
      else if (Letter == 'P') P = Value;
    }
    if (Code == 52) {
      // The frame moves; the tool stays where it is.
      if (HasX) OffsetX = WordX;
      if (HasZ) OffsetZ = WordZ;
      continue;
    }
    if (HasRotary) {
      Read.Turns.push_back(Angle);
      Read.TurnsAtClearance = Read.TurnsAtClearance && std::fabs(Z - Clearance) < 1e-9;
    }
    const double ToX = HasX ? WordX + OffsetX : X, ToZ = HasZ ? WordZ + OffsetZ : Z;
    std::vector<TMove> *Pass = Read.Passes.empty() || !Plunged ? nullptr : &Read.Passes.back();
    if (Code == 4 && Pass) Pass->push_back({'D', X, Z, P});
    if (Code == 1 && Pass && (ToX != X || ToZ != Z)) Pass->push_back({'L', ToX, ToZ});
    if ((Code == 2 || Code == 3) && Pass) {
      const double CX = RelativeCentres ? X + I : I + OffsetX, CZ = RelativeCentres ? Z + K : K + OffsetZ;
      // G18 sees the plane from +Y: drawn with X across and Z up, a G2 turns counter-clockwise.
      Pass->push_back({'A', ToX, ToZ, CX, CZ, Code == 3});
    }
    // The first feed move of a pass is its plunge: the pass's moves follow it.
    if (Code == 1 && !Read.Passes.empty() && !Plunged) Plunged = true;
    if (Code >= 0 && Code <= 3) X = ToX, Z = ToZ;
  }
  return Read;
}

// The fragment's path from the first forward pass's plunge (at the start of its first feed move,
// X 0 Z 12, where the reverse passes end) to its end, worked out by hand from its lines: its X as output X,
// its Y as output Z, each offset and the scaling applied as a controller would, its G2 clockwise.
const std::vector<TMove> FragmentPath = {
    {'L', 5, 12},                 // G1 X5 Y12 F300
    {'A', 15, 12, 10, 12, true},  // G2 X15 Y12 I10 J12
    {'L', 20, 8},                 // G1 X20 Y8
    {'A', 30, 8, 25, 8, false},   // G3 X30 Y8 I25 J8
    {'A', 40, 8, 35, 8, true},    // G2 X40 Y8 I35 J8
    {'L', 41, 8.5},               // G1 X41 Y8.5
    {'L', 43, 9.5},               // G52 X1 Y0.5, G1 X42 Y9
    {'L', 44, 13},                // G92 Y3, G1 X43 Y10
    {'L', 44, 11},                // G52 X0 Y0, G1 X44 Y11
    {'A', 47, 11, 45.5, 11, false}, // G3 X47 Y11 I45.5 J11
    {'A', 47, 11, 49, 11, true},  // G2 X47 Y11 I49 J11, a full circle
    {'L', 50, 10},                // G51 X2 Y2, G1 X25 Y5; after G50 G1 X50 Y10 goes nowhere
    {'D', 50, 10, 0.5},           // G4 P0.5
    {'A', 56, 10, 53, 10, true},  // G91 G91.1, G2 X6 Y0 I3 J0
    {'A', 58, 8, 56, 8, false},   // G3 X2 Y-2 I0 J-2
    {'L', 65, 12},                // G90, G1 X65 Y12
};

bool Near(double A, double B) { return std::fabs(A - B) <= 2.5e-4; }

bool SameMove(const TMove &A, const TMove &B) {
  if (A.Kind != B.Kind || !Near(A.X, B.X) || !Near(A.Z, B.Z)) return false;
  if (A.Kind == 'D') return Near(A.CX, B.CX);
  return A.Kind != 'A' || (Near(A.CX, B.CX) && Near(A.CZ, B.CZ) && A.Clockwise == B.Clockwise);
}

std::string MoveText(const TMove &Move) {
  return std::string(1, Move.Kind) + " " + std::to_string(Move.X) + " " + std::to_string(Move.Z) + " " +
         std::to_string(Move.CX) + " " + std::to_string(Move.CZ) + (Move.Clockwise ? " cw" : "");
}

void ExpectSamePath(const std::vector<TMove> &Cut, const std::vector<TMove> &Expected) {
  ASSERT_EQ(Cut.size(), Expected.size());
  for (std::size_t I = 0; I < Cut.size(); ++I)
    EXPECT_TRUE(SameMove(Cut[I], Expected[I])) << "move " << I + 1 << ": " << MoveText(Cut[I]) << ", expected "
                                               << MoveText(Expected[I]);
}

TEST(DialectGolden, EachExpectedFileCutsTheFragmentsPathAndTurnsAtTheClearancePlane) {
  const TMachineRead LinuxCnc = ReadAsMachine(ReadFile(Folder + Cases[0].Expected), 'A');
  for (const TGoldenCase &Case : Cases) {
    SCOPED_TRACE(Case.Expected);
    const char Letter = Case.Dialect == dlGrblY ? 'Y' : Case.Rotary.Letter == rlB ? 'B' : 'A';
    const TMachineRead Read = ReadAsMachine(ReadFile(Folder + Case.Expected), Letter);
    EXPECT_EQ(Read.Turns, Case.Turns);
    EXPECT_TRUE(Read.TurnsAtClearance);
    ASSERT_EQ(Read.Passes.size(), 2u);
    ExpectSamePath(Read.Passes[0], FragmentPath);
    // The reverse pass goes back over the path as the LinuxCNC output does, in every dialect.
    ExpectSamePath(Read.Passes[1], LinuxCnc.Passes[1]);
  }
}

} // namespace
