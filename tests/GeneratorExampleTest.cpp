// A whole conversion, input file to output file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run/ConversionRun.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

TEST(WholeConversion, ThreeLineProfileByteForByte) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("part.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n");
  TRecordingWindow Window;
  // An arc of 10 with a step of 5 gives two passes, forwards at 0 and back at 5. The header field
  // is empty, so the expected text has no header lines.
  const TRunResult Result =
      ProfileRun({Folder.Path("part.nc"), Folder.Path("part Profile.nc"), "10", "5", "20", "", "M30"}, Window);
  // Written whole; with no F in the header the first plunge has no feed, which every controller
  // refuses: the run says so, with no problem of the input to report.
  EXPECT_EQ(Result.Outcome, roFinishedWithProblems);
  EXPECT_TRUE(Result.Problems.empty());
  ASSERT_FALSE(Window.Calls.empty());
  // The whole text of the box must match, but it may stand anywhere among the recorded calls.
  EXPECT_NE(std::find(Window.Calls.begin(), Window.Calls.end(),
                      "box:Warning:The controller refuses lines of the output:\n\tG1 Z10.0000: the output's first "
                      "feed move comes before any F word: every controller refuses a feed move without a feed, so put "
                      "one in the header line (for example F300)\n"),
            Window.Calls.end());

  const std::string Written = ReadFile(Folder.Path("part Profile.nc"));
  // The second line names the authors of the program: any one comment line.
  const std::size_t SecondLine = Written.find("\r\n") + 2;
  const std::size_t ThirdLine = Written.find("\r\n", SecondLine) + 2;
  // If a line end is not found, npos + 2 wraps round to 1 and this check fails before the indexing
  // below. Past that, the line must hold at least one character besides its two brackets and CR
  // LF.
  ASSERT_GT(ThirdLine, SecondLine + 4);
  EXPECT_EQ(Written[SecondLine], '(');
  // CR and LF are the last two bytes before the third line, so the closing bracket is the third
  // one back.
  EXPECT_EQ(Written[ThirdLine - 3], ')');
  // The text keeps its own CR LF, so it is spliced into the expected output without another.
  const std::string Attribution = Written.substr(SecondLine, ThirdLine - SecondLine);

  // Input Y comes out as Z: X20 Y5 becomes X20 Z5, and the move to X40 leaves Z out because it
  // stays at 5. The degree sign is the single byte B0, not UTF-8, and the output ends its lines in
  // CR LF although the input uses LF alone.
  const std::string Expected =
      "(Tornaline Created by the Brackenwold Tornaline Program.)\r\n" + Attribution +
      "(Note: All dimensions are converted to mm)\r\n"
      "(Original file Z axis components are all ignored)\r\n"
      "(The clearance plane at either end of the profile = 20.0000)\r\n"
      "(  Arc Angle = 10\xB0   Step Angle = 5\xB0 )\r\n"
      "(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Vel mode, Abs. Trans., Abs. Arc Crs)\r\n"
      "G18 G21 G40 G49 G64 G90 G90.1\r\n"
      "(Go to clearance plane)\r\n"
      "G0 Z20.0000\r\n"
      "(Go to start point)\r\n"
      "G0 X0.0000 Y0\r\n"
      "(Forwards Pass at angle 0.0000 )\r\n"
      "G0 A0.0000\r\n"
      "G1 Z10.0000\r\n"
      "G1 F250.0000 X20.0000 Z5.0000\r\n"
      "G1 X40.0000\r\n"
      "(Go to clearance plane)\r\n"
      "G0 Z20.0000\r\n"
      "(Reverse Pass at angle 5.0000 )\r\n"
      "G0 A5.0000\r\n"
      "G1 Z5.0000\r\n"
      "G1 X20.0000\r\n"
      "G1 F250.0000 X0.0000 Z10.0000\r\n"
      "F100.0000\r\n"
      "(Go to clearance plane)\r\n"
      "G0 Z20.0000\r\n"
      "(Footer)\r\n"
      "M30\r\n";
  EXPECT_EQ(Written, Expected);
  // Nothing but the input and the output may remain in the folder.
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"part Profile.nc", "part.nc"}));
}

TEST(WholeConversion, InputWithoutMovementStillGivesTheFixedLines) {
  TScratchFolder Folder;
  // Only X is ever given, with no Y on any line, and the run reports that as no movement.
  WriteFile(Folder.Path("flat.nc"), "G21\r\nG1 X5\r\nG1 X9\r\n");
  TRecordingWindow Window;
  const TRunResult Result =
      ProfileRun({Folder.Path("flat.nc"), Folder.Path("flat Profile.nc"), "360", "5", "", "F300", ""}, Window);
  EXPECT_EQ(Result.Outcome, roFinishedWithProblems);
  EXPECT_EQ(Result.Problems, TProblemList{etNoMovement});
  const std::vector<std::string> Lines = CrLfLines(ReadFile(Folder.Path("flat Profile.nc")));
  // The six lines skipped are the title, the attribution, two notes, the clearance plane and the
  // angles. The empty clearance field comes out as Z0.0000, and no pass is written between the
  // clearance move and the footer.
  EXPECT_EQ(std::vector<std::string>(Lines.begin() + 6, Lines.end()),
            (std::vector<std::string>{
                "(Header)", "F300",
                "(XZ Plane, Metric, Cutter Comp. off, Tool len. comp. off, Vel mode, Abs. Trans., Abs. Arc Crs)",
                "G18 G21 G40 G49 G64 G90 G90.1", "(Go to clearance plane)", "G0 Z0.0000", "(Footer)", ""}));
}

} // namespace
