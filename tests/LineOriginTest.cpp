// Which input line each written line comes from: the pass blocks keep it line by line, and the
// whole program's lines are found by it, so a check or a simulation that follows the written
// lines can name the line of the fragment it stands on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/GenerateProfile.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

using TOrigins = std::vector<std::pair<std::string, std::uint32_t>>;

// A rapid along X (written by the clearance plane in three lines), a comment, a feed move, an
// arc and a line that writes nothing of its own (a G1 that goes nowhere).
const std::string Fragment = "G0 X0 Y5\n"
                             "(cut)\n"
                             "G1 X10 Y3 F200\n"
                             "G1 X10 Y3\n"
                             "G2 X20 Y3 I15 J3\n"
                             "G0 X30\n";

TOrigins OriginsOf(const TOutputLines &Block) {
  TOrigins Origins;
  const std::vector<std::string> Lines = CrLfLines(Block.Text());
  for (std::size_t Index = 0; Index < Lines.size(); ++Index) Origins.emplace_back(Lines[Index], Block.OriginOf(Index));
  return Origins;
}

TEST(LineOrigin, EachLineOfAPassBlockNamesTheInputLineItWasWrittenFor) {
  const TParsedProgram Program = ReadText(Fragment);
  const TProfilePasses Passes = FormatPasses(Program, 10.0, 5.0, 20.0, dlLinuxCnc, {}, true);
  EXPECT_EQ(OriginsOf(Passes.Forward), (TOrigins{
                                           {"G1 Z5.0000", 0}, // the plunge
                                           {"(cut)", 2},
                                           {"G1 F200.0000 X10.0000 Z3.0000", 3},
                                           {"G3 X20.0000 Z3.0000 I15.0000 K3.0000", 5},
                                           {"G0 Z20.0000", 6},
                                           {"G0 X30.0000", 6},
                                           {"G1 Z3.0000", 6},
                                           {"(Go to clearance plane)", 0},
                                           {"G0 Z20.0000", 0},
                                       }));
  EXPECT_EQ(OriginsOf(Passes.Reverse), (TOrigins{
                                           {"G1 Z3.0000", 0},
                                           {"G0 Z20.0000", 6},
                                           {"G0 X20.0000", 6},
                                           {"G1 Z3.0000", 6},
                                           {"G2 X10.0000 Z3.0000 I15.0000 K3.0000", 5},
                                           {"G1 F200.0000 X0.0000 Z5.0000", 3},
                                           {"F100.0000", 3},
                                           {"(cut)", 2},
                                           {"(Go to clearance plane)", 0},
                                           {"G0 Z20.0000", 0},
                                       }));
}

TEST(LineOrigin, TheWholeProgramsLinesAreFoundInTheBlocksTheyStandIn) {
  const TParsedProgram Program = ReadText(Fragment);
  TJobSettings Settings;
  Settings.TotalAngle = 10.0;
  Settings.StepAngle = 5.0;
  Settings.ZAxisClearance = 20.0;
  Settings.Header = "F300";
  Settings.Stock = {.Diameter = 20.0, .LayerDepth = 4.0}; // one roughing layer, at Z 6
  const TProfilePasses Passes = FormatPasses(Program, Settings.TotalAngle, Settings.StepAngle,
                                             Settings.ZAxisClearance, Settings.Dialect, Settings.Stock, true);
  TOutputLines Output;
  TProblemList Problems;
  WriteProgram(Program, Passes, Settings, Problems, Output);
  const std::vector<std::string> Lines = CrLfLines(Output.Text());
  // The header, the set-up, the start point, the passes' headers, plunges and rises, the layer's
  // way back and the footer are the layout's own: what is left is each block's items, forwards
  // then backwards, the layer's first.
  TOrigins Found;
  for (std::size_t Number = 1; Number <= Lines.size(); ++Number)
    if (const std::uint32_t Origin = WrittenLineOrigin(Program, Passes, Settings, Number))
      Found.emplace_back(Lines[Number - 1], Origin);
  ASSERT_EQ(Passes.Layers.size(), 1u);
  TOrigins Expected;
  for (const TOutputLines *Block :
       {&Passes.Layers[0].Forward, &Passes.Layers[0].Reverse, &Passes.Forward, &Passes.Reverse})
    for (const auto &Line : OriginsOf(*Block))
      if (Line.second != 0) Expected.push_back(Line);
  EXPECT_EQ(Found, Expected);
  EXPECT_EQ(WrittenLineOrigin(Program, Passes, Settings, 0), 0u);
  EXPECT_EQ(WrittenLineOrigin(Program, Passes, Settings, Lines.size() + 1), 0u);
}

} // namespace
