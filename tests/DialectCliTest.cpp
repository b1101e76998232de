// tornaline-cli --dialect: the choice of controller, its default, a wrong name, and the
// findings --check prints for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// A half circle from (20, 5) to (30, 5) about (25, 5), with the centre given absolutely under
// G90.1, and a G64 on a line of its own. These are the two things the dialects write differently
// here.
const std::string Profile = "G90.1\nG0 X0 Y10\nG64\nG1 X20 Y5 F250\nG2 X30 Y5 I25 J5\n";

// One command line and what it must produce. Empty Options stand for the default, which has to
// match the row that names linuxcnc.
struct TDialectRow {
  std::vector<std::string> Options;
  const char *SetUpLine;
  const char *ArcLine;
  bool PathModeLine; // the fragment's G64 is written
};

// The input's Y becomes Z, and in the G18 plane the same half circle turns the other way, so G2
// comes out as G3. LinuxCNC keeps the centre 25, 5; grbl gets it from the start point: 25 - 20 = 5
// and 5 - 5 = 0. The name is accepted in either case.
TEST(DialectCli, TheChosenDialectWritesItsSetUpAndArcs) {
  const TDialectRow Rows[] = {
      {{}, "G18 G21 G40 G49 G64 G90 G90.1", "G3 X30.0000 Z5.0000 I25.0000 K5.0000", true},
      {{"--dialect", "linuxcnc"}, "G18 G21 G40 G49 G64 G90 G90.1", "G3 X30.0000 Z5.0000 I25.0000 K5.0000", true},
      {{"--dialect", "grbl"}, "G18 G21 G40 G49 G90 G91.1", "G3 X30.0000 Z5.0000 I5.0000 K0.0000", false},
      {{"--dialect", "GRBL"}, "G18 G21 G40 G49 G90 G91.1", "G3 X30.0000 Z5.0000 I5.0000 K0.0000", false},
  };
  for (const TDialectRow &Row : Rows) {
    SCOPED_TRACE(Row.SetUpLine);
    TScratchFolder Folder;
    WriteFile(Folder.Path("in.nc"), Profile);
    std::vector<std::string> Arguments = Row.Options;
    Arguments.insert(Arguments.end(),
                     {"--header", "F100", "--clearance", "20", Folder.Path("in.nc"), Folder.Path("out.nc")});
    const TCommandResult Result = RunCli(Arguments);
    ASSERT_EQ(Result.ExitStatus, 0) << Result.Stderr;
    const std::vector<std::string> Lines = CrLfLines(ReadFile(Folder.Path("out.nc")));
    ASSERT_GT(Lines.size(), 9u);
    EXPECT_EQ(Lines[9], Row.SetUpLine);
    EXPECT_NE(std::find(Lines.begin(), Lines.end(), Row.ArcLine), Lines.end());
    // Looks for a line that is exactly "G64", so the G64 within the LinuxCNC set-up line does not
    // count.
    EXPECT_EQ(std::find(Lines.begin(), Lines.end(), "G64") != Lines.end(), Row.PathModeLine);
  }
}

TEST(DialectCli, AnUnknownDialectIsRefusedBeforeAnythingIsWritten) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("in.nc"), Profile);
  const TCommandResult Result = RunCli({"--dialect", "mach3", Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_NE(Result.ExitStatus, 0);
  EXPECT_NE(Result.Stderr.find("--dialect"), std::string::npos) << Result.Stderr;
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
}

// With --check the exit status tells the result: 2 when there are findings, 0 when there are none.
// The F100 header gives the first feed move its rate; without it that would be a finding too.
TEST(DialectCli, CheckTellsWhatGrblIsNotGiven) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("in.nc"), Profile);
  const TCommandResult Grbl =
      RunCli({"--check", "--dialect", "grbl", "--header", "F100", "--clearance", "20", Folder.Path("in.nc")});
  EXPECT_EQ(Grbl.ExitStatus, 2);
  // rfind with position 0 can match only at the very start, so this tests how the text begins and
  // leaves the rest open.
  EXPECT_EQ(Grbl.Stdout.rfind("1 G64 line: grbl controllers know no path modes; left out\n"
                              "1 finding: lines left out for the controller (1)\n", 0), 0u) << Grbl.Stdout;
  const TCommandResult LinuxCnc = RunCli({"--check", "--header", "F100", "--clearance", "20", Folder.Path("in.nc")});
  EXPECT_EQ(LinuxCnc.ExitStatus, 0);
  EXPECT_EQ(LinuxCnc.Stdout.rfind("No findings\n", 0), 0u) << LinuxCnc.Stdout;
}

} // namespace
