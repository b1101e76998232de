// tornaline-cli says on stderr, even without --verbose, when the exact reading did not read the
// fragment as it is written: one "warning: " line a kind, after the problem report, whatever
// the exit status; and when the controller refuses lines of the output that cannot be left out,
// a line each, with exit status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tornaline::test {
namespace {

const std::string Axis = "warning: 2 axis words that no G0, G1, G2 or G3 takes were passed over; this looks like CAM "
                         "output: try --reading cam\n";

struct TWarningRow {
  std::string Fragment;
  std::vector<std::string> Options;
  int ExitStatus;
  std::string Stderr;
};

TEST(CliWarning, SaysOnceAKindWhatTheReadingDidNotReadAsWritten) {
  const TWarningRow Rows[] = {
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", {}, 0, ""},
      {"G0 X0 Y10\nG1 X20 Y5 F250\nX40 Y5\n", {}, 0, Axis},
      // Two lines of axis words: still one line, counting the words.
      {"G0 X0 Y10\nG1 X20 Y5 F250\nX30\nY4\n", {}, 0, Axis},
      // An R arc read exactly has its start as its centre: the controller refuses it, exit 2.
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG2 X30 Y5 R5\n", {}, 2,
       "warning: 1 arc was given by R, which the exact reading does not take; this looks like CAM output: try "
       "--reading cam\n"
       "warning: 1 arc whose two radii differ by more than the controller takes (on line 3): the controller refuses "
       "it\n"},
      // One line a kind, in a fixed order, whatever order the file has them in.
      {"G0 X0 Y10\nG1X20Y5F250\nG2 X30 Y5 R5\nG3 X40 Y5 R5\nG1 X50 Y5\nX60 Y4\n", {}, 2,
       Axis + "warning: 2 arcs were given by R, which the exact reading does not take; this looks like CAM output: "
              "try --reading cam\n"
              "warning: 1 word was not read as written (words run together, a tab, an expression); this looks like "
              "CAM output: try --reading cam\n"
              "warning: 2 arcs whose two radii differ by more than the controller takes (the first on line 3): the "
              "controller refuses them\n"},
      // After the problem report, and the exit status stays 2.
      {"G0 X0 Y10\nG1 X20 Y5 F250\nM10\nX40 Y5\n", {}, 2,
       "The following Error was encountered:\n\tUnknown M Code Encountered.\n" + Axis},
      // The CAM reading reads these as controllers do: nothing to warn of.
      {"G0 X0 Y10\nG1X20Y5F250\nX40 Y5\nG2 X50 Y5 R5\n", {"--reading", "cam"}, 0, ""},
      // Arcs the controller refuses, with the reading that fits their centres.
      {"G0 X0 Y10\nG1 X10 Y5 F250\nG2 X20 Y5 I5 J0\nG3 X30 Y5 I5 J0\n", {}, 2,
       "warning: 2 arcs whose two radii differ by more than the controller takes (the first on line 3): the "
       "controller refuses them; relative centres read as absolute: try --reading cam\n"},
      {"G0 X0 Y5\nG1 X10 Y2 F250\nG2 X20 Y2 I15 J2\n", {"--reading", "cam"}, 2,
       "warning: 1 arc whose two radii differ by more than the controller takes (on line 3): the controller "
       "refuses it; absolute centres read as relative: try --reading exact\n"},
      // 0.01 mm off on a radius of 5: LinuxCNC takes it, grbl does not.
      {"G0 X0 Y10\nG1 X10 Y5 F250\nG2 X20.01 Y5 I15 J5\n", {}, 0, ""},
      {"G0 X0 Y10\nG1 X10 Y5 F250\nG2 X20.01 Y5 I15 J5\n", {"--dialect", "grbl"}, 2,
       "warning: 1 arc whose two radii differ by more than the controller takes (on line 3): the controller "
       "refuses it\n"},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Fragment);
    TScratchFolder Folder;
    WriteFile(Folder.Path("in.nc"), Row.Fragment);
    std::vector<std::string> Arguments = Row.Options;
    for (const std::string &Argument : {std::string("--header"), std::string("F300"), std::string("--clearance"),
                                        std::string("20"), Folder.Path("in.nc"), Folder.Path("out.nc")})
      Arguments.push_back(Argument);
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus);
    EXPECT_EQ(Result.Stderr, Row.Stderr);
    EXPECT_FALSE(ReadFile(Folder.Path("out.nc")).empty());
  }
}

// The first plunge of a job with no F in its header has no feed in force: every controller
// refuses it. Said whether or not the reading gathers findings (the CAM reading without
// --verbose gathers none).
TEST(CliWarning, AFeedMoveBeforeAnyFeedIsWarnedOfWithExitTwo) {
  const std::string Feed = "warning: G1 Z10.0000: the output's first feed move comes before any F word: every "
                           "controller refuses a feed move without a feed, so put one in the header line (for "
                           "example F300)\n";
  const TWarningRow Rows[] = {
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", {}, 2, Feed},
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", {"--reading", "cam"}, 2, Feed},
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", {"--dialect", "grbl-y"}, 2, Feed},
      {"G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n", {"--header", "G21 F250"}, 0, ""},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Fragment);
    TScratchFolder Folder;
    WriteFile(Folder.Path("in.nc"), Row.Fragment);
    std::vector<std::string> Arguments = Row.Options;
    for (const std::string &Argument :
         {std::string("--clearance"), std::string("20"), Folder.Path("in.nc"), Folder.Path("out.nc")})
      Arguments.push_back(Argument);
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus);
    EXPECT_EQ(Result.Stderr, Row.Stderr);
    EXPECT_FALSE(ReadFile(Folder.Path("out.nc")).empty());
  }
}

TEST(CliWarning, CheckAndRefusalsGiveNoWarningLines) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("in.nc"), "G0 X0 Y10\nG1 X20 Y5 F250\nX40 Y5\n");
  // --check lists every finding on stdout: the warnings would only repeat them.
  const auto Check = RunCli({"--check", "--clearance", "20", Folder.Path("in.nc")});
  EXPECT_EQ(Check.ExitStatus, 2);
  EXPECT_EQ(Check.Stderr, "");
  WriteFile(Folder.Path("out.nc"), "there");
  const auto Refused = RunCli({Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Refused.ExitStatus, 1);
  EXPECT_EQ(Refused.Stderr.find("warning"), std::string::npos) << Refused.Stderr;
}

} // namespace
} // namespace tornaline::test
