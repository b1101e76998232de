// tornaline-cli --reading cam on fixtures written as CAM programs write them: each converts to
// the very bytes its twin in the exact dialect (fixtures/cam/exact) converts to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tornaline::test {
namespace {

const std::string CamFolder = std::string(TORNALINE_FIXTURES) + "/cam/";

// One fixture and one dialect to convert it for; Name is looked up both in CamFolder and in its
// exact/ subfolder, so twins must share a file name.
struct TTwinRow {
  const char *Name;
  const char *Dialect;
};

TEST(CamCli, CamFixturesConvertLikeTheirExactTwins) {
  const TTwinRow Rows[] = {
      {"r-arcs-modal.nc", "linuxcnc"},          {"r-arcs-modal.nc", "grbl"},
      {"inch-relative-ij.nc", "linuxcnc"},      {"inch-relative-ij.nc", "grbl"},
      {"grbl-semicolon-comments.nc", "linuxcnc"}, {"grbl-semicolon-comments.nc", "grbl"},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(std::string(Row.Name) + " " + Row.Dialect);
    // Made anew for each row, so neither output can be one that an earlier row left behind.
    TScratchFolder Folder;
    const auto Cam = RunCli({"--reading", "cam", "--dialect", Row.Dialect, "--header", "F100", "--clearance", "30",
                             CamFolder + Row.Name, Folder.Path("cam.nc")});
    // Without --reading the exact reading applies. Dialect, header and clearance must stay the
    // same as in the run above, or the bytes could differ for a reason other than the reading.
    const auto Exact = RunCli({"--dialect", Row.Dialect, "--header", "F100", "--clearance", "30",
                               CamFolder + "exact/" + Row.Name, Folder.Path("exact.nc")});
    EXPECT_EQ(Cam.ExitStatus, Exact.ExitStatus) << Cam.Stderr;
    EXPECT_EQ(Cam.Stderr, Exact.Stderr);
    EXPECT_EQ(ReadFile(Folder.Path("cam.nc")), ReadFile(Folder.Path("exact.nc")));
  }
}

// Exit status 0 goes with no findings and 2 with at least one. The first and last rows check the
// same file, so only the reading accounts for their different results; the second also shows that
// the reading's name is accepted in capitals.
TEST(CamCli, CheckReadsTheWayItIsAsked) {
  struct TRow {
    std::vector<std::string> Arguments;
    int ExitStatus;
    std::string Stdout; // its first line
  };
  const TRow Rows[] = {
      {{"--check", "--reading", "cam", "--header", "F100", "--clearance", "30", CamFolder + "r-arcs-modal.nc"},
       0,
       "No findings"},
      {{"--check", "--reading", "CAM", "--header", "F100", "--clearance", "30",
        CamFolder + "grbl-semicolon-comments.nc"},
       2,
       "1: $H: a controller command (\"$\"): the reader passes it over"},
      // The exact reading, the default, still says what it passes over.
      {{"--check", "--header", "F100", "--clearance", "30", CamFolder + "r-arcs-modal.nc"},
       2,
       "1: %: a line that starts with \"%\": passed over"},
  };
  for (const auto &Row : Rows) {
    SCOPED_TRACE(Row.Arguments.back());
    const auto Result = RunCli(Row.Arguments);
    EXPECT_EQ(Result.ExitStatus, Row.ExitStatus) << Result.Stderr;
    // Only the first finding is compared; with no line break, find gives npos and substr keeps the
    // whole output.
    EXPECT_EQ(Result.Stdout.substr(0, Result.Stdout.find('\n')), Row.Stdout);
  }
}

TEST(CamCli, ParametersRefuseTheRunAndTheCheckNamingTheLine) {
  const std::string Refusal = "Line 3 uses parameters or expressions, which are not followed:\nwrite the fragment "
                              "with plain numbers\n\nConversion Aborted.\n";
  TScratchFolder Folder;
  WriteFile(Folder.Path("in.nc"), "G0 X0 Y10 (X#1 in a comment is no parameter)\nG1 Y5 F250\nG1 X#1 Y[2 * 3]\n");
  const auto Run = RunCli({"--reading", "cam", Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Run.ExitStatus, 1);
  EXPECT_EQ(Run.Stderr, Refusal);
  const auto Check = RunCli({"--check", "--reading", "cam", Folder.Path("in.nc")});
  EXPECT_EQ(Check.ExitStatus, 1);
  EXPECT_EQ(Check.Stderr, Refusal);
  EXPECT_EQ(Check.Stdout, "");
  // The refused run was given out.nc as its output, so in.nc standing alone shows that it left no
  // file there.
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
  // The exact reading reads the words as it reads any, and says so.
  const auto Exact = RunCli({"--check", "--clearance", "20", Folder.Path("in.nc")});
  // Status 2, not 1: the same file now yields findings instead of a refusal.
  EXPECT_EQ(Exact.ExitStatus, 2);
  EXPECT_NE(Exact.Stdout.find("the reader works out no expressions or parameters"), std::string::npos) << Exact.Stdout;
}

TEST(CamCli, RefusesAReadingItDoesNotKnow) {
  TScratchFolder Folder;
  // Other tests convert this fixture, so the input itself gives no cause to refuse.
  const auto Result = RunCli({"--reading", "fanuc", CamFolder + "r-arcs-modal.nc", Folder.Path("out.nc")});
  EXPECT_NE(Result.ExitStatus, 0);
  EXPECT_NE(Result.Stderr.find("--reading"), std::string::npos) << Result.Stderr;
  EXPECT_TRUE(Folder.Entries().empty());
}

} // namespace
} // namespace tornaline::test
