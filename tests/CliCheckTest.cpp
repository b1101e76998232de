// tornaline-cli --check: reads the input as a run would, writes no file, prints the findings
// and the job's summary; and a conversion with --verbose prints the findings too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using namespace tornaline;
using test::RunCli;

namespace {

// Each line names its own G0 or G1, so the reader has nothing to report. The highest point, Y10,
// comes out as Z 10, level with the default clearance plane, so a run meant to succeed needs a
// higher one, such as 20.
const std::string Clean = "G0 X0 Y10\r\nG1 X20 Y5 F250\r\nG1 X40 Y5\r\n";
const std::string Modal = "G0 X0 Y10\nG1 X20 Y5 F250\n   X40    Y5\nG54\n";

// Drops whatever follows the last newline: "a\nb" gives just "a", and a text with no newline gives
// an empty vector. An expected line is therefore found only if the program ended it.
std::vector<std::string> LinesOf(const std::string &Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Text.substr(Start, End - Start));
  return Lines;
}

TEST(CliCheck, ACleanInputExitsZeroAndWritesNothing) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Clean);
  // F300 puts a feed in force before the first plunge; without it the check has a finding and
  // exits 2.
  const auto Result = RunCli({"--check", "--header", "F300", "--clearance", "20", Folder.Path("in.nc")});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Stdout << Result.Stderr;
  EXPECT_EQ(Result.Stderr, "");
  const auto Lines = LinesOf(Result.Stdout);
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ(Lines[0], "No findings"); // then the summary of the job
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
}

TEST(CliCheck, FindingsArePrintedOneALineAndExitTwo) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Modal);
  const auto Result = RunCli({"--check", "--clearance", "20", Folder.Path("in.nc")});
  EXPECT_EQ(Result.ExitStatus, 2) << Result.Stderr;
  EXPECT_EQ(Result.Stderr, "");
  const auto Lines = LinesOf(Result.Stdout);
  // Three findings, the line that counts them and at least one line of summary; the fixed indexes
  // below rely on this.
  ASSERT_GE(Lines.size(), 5u);
  EXPECT_EQ(Lines[0], "3: X40 Y5: no G0, G1, G2 or G3 on this line: the reader does not carry a motion over from an "
                      "earlier line");
  EXPECT_EQ(Lines[1], "4: G54: a G code the reader does not know: passed over");
  // No feed in the header: the output's first feed move has none in force.
  EXPECT_EQ(Lines[2].rfind("G1 Z10.0000: the output's first feed move comes before any F word", 0), 0u) << Lines[2];
  // Each kind counted by its words, as the warnings count them: line 3 holds two.
  EXPECT_EQ(Lines[3], "3 findings: axis words passed over (2), unknown G code (1), no feed before the first feed move (1)");
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
}

TEST(CliCheck, RefusesLikeARunWithExitOne) {
  struct TRow {
    std::vector<std::string> Arguments; // "IN" stands for the input's path
    const char *Message;
  };
  // The first five rows fail on an option's value, the last two on the path; a folder gets the
  // same message as a missing file.
  const TRow Rows[] = {
      {{"--check", "--step-angle", "0", "IN"},
       "Please enter a value for\nthe angle subtended by a segment around an arc\n\nConversion Aborted.\n"},
      {{"--check", "--total-angle", "", "IN"}, "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.\n"},
      {{"--check", "--step-angle", "2,5", "IN"},
       "The angular step must be a number such as 2.5,\nnot \"2,5\"\n\nConversion Aborted.\n"},
      {{"--check", "--total-angle", "0", "IN"},
       "The angle to be profiled must be above 0\n(use --reverse-rotary to turn the other way)\n\n"
       "Conversion Aborted.\n"},
      {{"--check", "--header", "F300\nM3", "IN"},
       "The G code header and the footer must each be one line\n\nConversion Aborted.\n"},
      {{"--check", "MISSING"}, "The input file does not exist.\n\nPlease check\n"},
      {{"--check", "FOLDER"}, "The input file does not exist.\n\nPlease check\n"},
  };
  for (const auto &Row : Rows) {
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("in.nc"), Clean);
    std::vector<std::string> Arguments;
    // The paths are known only at run time, so the table holds placeholders; other arguments, the
    // empty one too, pass unchanged.
    for (const auto &A : Row.Arguments)
      Arguments.push_back(A == "IN" ? Folder.Path("in.nc") : A == "MISSING" ? Folder.Path("none.nc")
                                                         : A == "FOLDER" ? Folder.Root() : A);
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, 1) << Row.Message;
    EXPECT_EQ(Result.Stderr, Row.Message);
    // These refusals come before any finding is printed, unlike those in the next test.
    EXPECT_EQ(Result.Stdout, "");
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
  }
}

// A job a run would refuse once read: the findings as ever, then the refusal in place of the
// summary, exit 1.
TEST(CliCheck, RefusesPassesLikeARunAfterTheFindings) {
  struct TRow {
    std::string Input;
    std::vector<std::string> Options;
    const char *Stdout;
    const char *Stderr;
  };
  // Four hundred moves along X: 900,000 passes of them at a step of 0.0004 degrees.
  std::string FourHundred = "G0 X0 Y10\nG1 X0.1 Y5 F250\n";
  // X2 to X399 and the two lines above make 400. The default 360 degrees at 0.0004 gives 900,000
  // passes, so some 360 million output lines, which at about 14 bytes each come to 5 GB.
  for (int Move = 2; Move < 400; ++Move) FourHundred += "G1 X" + std::to_string(Move) + " Y5\n";
  const TRow Rows[] = {
      {FourHundred, {"--step-angle", "0.0004", "--header", "F300", "--clearance", "20"}, "No findings\n",
       "The output would hold 5.0 GB, more than\nthe 4 GB one file can have on a USB stick\n\nConversion Aborted.\n"},
      {Clean, {"--header", "F300"}, "No findings\n",
       "The clearance plane (Z 10.0000) is not above the highest point\nof the profile (Z 10.0000): the A axis would "
       "turn inside the part\n\nConversion Aborted.\n"},
      {"G20\nG0 X0 Y0.3\nG1 X1 Y0.2 F10\nG54\nG1 X1e307 Y0.1\n", {"--header", "F300"},
       "4: G54: a G code the reader does not know: passed over\n1 finding: unknown G code (1)\n",
       "Line 5 holds a number too large to be written\n\nConversion Aborted.\n"},
  };
  for (const auto &Row : Rows) {
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("in.nc"), Row.Input);
    std::vector<std::string> Arguments{"--check"};
    Arguments.insert(Arguments.end(), Row.Options.begin(), Row.Options.end());
    Arguments.push_back(Folder.Path("in.nc"));
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, 1);
    EXPECT_EQ(Result.Stdout, Row.Stdout);
    EXPECT_EQ(Result.Stderr, Row.Stderr);
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
  }
}

TEST(CliCheck, TakesNoOutputPath) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Clean);
  const auto Result = RunCli({"--check", Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_NE(Result.ExitStatus, 0);
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
}

TEST(CliCheck, VerboseConversionPrintsTheFindingsAfterTheStatusTexts) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Modal);
  const auto Result =
      RunCli({"--verbose", "--header", "F300", "--clearance", "20", Folder.Path("in.nc"), Folder.Path("out.nc")});
  // The same input exits 2 under --check; in a conversion, words passed over leave the status at
  // 0.
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Stderr, "Opening File\nRunning through the file\nLine 0 of 4\nSaving File\nClearing Memory\nFinished\n"
                           "3: X40 Y5: no G0, G1, G2 or G3 on this line: the reader does not carry a motion over from "
                           "an earlier line\n"
                           "4: G54: a G code the reader does not know: passed over\n"
                           "warning: 2 axis words that no G0, G1, G2 or G3 takes were passed over; this looks like "
                           "CAM output: try --reading cam\n");
  // Without --verbose the same conversion says no more than the warning.
  const auto Quiet = RunCli({"--header", "F300", "--clearance", "20", Folder.Path("in.nc"), Folder.Path("again.nc")});
  // The second run needs a new output name, because out.nc now exists and would be refused.
  // Without --verbose the unknown G54 goes unmentioned.
  EXPECT_EQ(Quiet.ExitStatus, 0);
  EXPECT_EQ(Quiet.Stderr, "warning: 2 axis words that no G0, G1, G2 or G3 takes were passed over; this looks like "
                          "CAM output: try --reading cam\n");
}

} // namespace
