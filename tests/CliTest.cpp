/*
 * Runs the command-line program through RunCli on small fragments and compares its exit status,
 * the text it prints and the files it leaves. A conversion or refusal test makes a scratch folder,
 * writes the input there, runs the program and then looks at the result. A successful conversion
 * is expected to exit 0; a refusal or a usage error exits 1 with an exact message and no new file.
 * The tables of cases hold placeholder words for paths, which the loops replace once the folder
 * exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/TestSupport.h"

using namespace tornaline;
using test::RunCli;

namespace {

// Below the default clearance plane (Z 10).
const std::string Motion = "G0 X0 Y8\r\nG1 X20 Y5 F250\r\nG1 X40 Y5\r\n";

TEST(Cli, WritesTheDefaultOutputNameBesideTheInput) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("ring.tap"), Motion);
  // A header feed, without which every controller refuses the first plunge (exit 2, a warning).
  const auto Result = RunCli({"--header", "F300", Folder.Path("ring.tap")});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Stderr;
  EXPECT_EQ(Result.Stderr, "");
  // The default name drops the input's extension and adds " Profile.nc". The outer parentheses
  // keep the macro from splitting its arguments at the comma inside the braces; a list of one name
  // needs none.
  EXPECT_EQ(Folder.Entries(), (std::vector<std::string>{"ring Profile.nc", "ring.tap"}));
  const auto Lines = test::CrLfLines(test::ReadFile(Folder.Path("ring Profile.nc")));
  ASSERT_GE(Lines.size(), 6u);
  EXPECT_EQ(Lines[4], "(The clearance plane at either end of the profile = 10.0000)");
  // The degree sign is the single byte B0, as in Latin-1, not the two bytes of UTF-8. The blank
  // after it ends the hex escape.
  EXPECT_EQ(Lines[5], "(  Arc Angle = 360\xB0   Step Angle = 5\xB0 )");
  EXPECT_EQ(Lines.back(), "M2"); // the footer field's default
}

// The README's example, as it is written there, from a folder that holds the example fragment
// where the repository does: it converts.
TEST(Cli, TheReadmeExampleConvertsAsWritten) {
  const std::string Readme = test::ReadFile(std::string(TORNALINE_FIXTURES) + "/../../README.md");
  // The newline in front makes the match start a line, so a mention of the command within a
  // sentence is not taken; the + 1 below steps over it.
  const std::size_t Start = Readme.find("\ntornaline-cli --total-angle");
  // Going on with npos would wrap Start + 1 to 0 and run the first line of the README instead.
  ASSERT_NE(Start, std::string::npos);
  std::istringstream Line(Readme.substr(Start + 1, Readme.find('\n', Start + 1) - Start - 1));
  std::vector<std::string> Arguments;
  // Splits at whitespace alone, with none of a shell's quoting, so an example with a quoted
  // argument containing a blank would be cut in pieces here.
  for (std::string Word; Line >> Word;) Arguments.push_back(Word);
  Arguments.erase(Arguments.begin()); // the program's name
  test::TScratchFolder Folder;
  std::filesystem::create_directories(Folder.Path("docs/examples"));
  test::WriteFile(Folder.Path("docs/examples/vase.nc"),
                  test::ReadFile(std::string(TORNALINE_FIXTURES) + "/../../docs/examples/vase.nc"));
  const std::string Root = Folder.Root();
  // The example's paths are relative, so the program has to start in the scratch folder. If chdir
  // fails, _exit ends the process running this callback at once, and status 127 cannot pass for
  // the expected 0.
  const auto Result = RunCli(Arguments, [&Root] {
    if (::chdir(Root.c_str()) != 0) ::_exit(127);
  });
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Stderr;
  EXPECT_TRUE(test::FileExistsForTest(Folder.Path("docs/examples/vase Profile.nc")));
}

// The blanks around 2.5 are dropped, as the header comment of the output shows, and an empty
// --clearance counts as 0. An empty --total-angle, by contrast, is refused in the table below.
TEST(Cli, PassesTheFieldTextsThroughTheSameChecks) {
  test::TScratchFolder Folder;
  // Below the clearance plane an empty field gives (Z 0).
  test::WriteFile(Folder.Path("in.nc"), "G0 X0 Y-2\r\nG1 X20 Y-5 F250\r\nG1 X40 Y-5\r\n");
  const auto Result = RunCli({"--total-angle", "90", "--step-angle", " 2.5 ", "--clearance", "", "--header",
                              "F300", "--footer", "M30", Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Stderr;
  const auto Lines = test::CrLfLines(test::ReadFile(Folder.Path("out.nc")));
  EXPECT_EQ(Lines[4], "(The clearance plane at either end of the profile = 0.0000)");
  EXPECT_EQ(Lines[5], "(  Arc Angle = 90\xB0   Step Angle = 2.5\xB0 )");
  EXPECT_EQ(Lines.back(), "M30");
}

struct TRefusalCase {
  std::vector<std::string> Arguments; // "IN" and "OUT" stand for the two paths
  const char *Message;
};

TEST(Cli, RefusalsExitOneWithTheMessageAndNoFile) {
  // A step of 0 gets the same "Please enter a value" text that an empty total angle does. A value
  // such as -5 or -360 is taken as the option's argument, not as another option, so the refusal
  // comes from the check of the value.
  const TRefusalCase Cases[] = {
      {{"--step-angle", "0", "IN", "OUT"},
       "Please enter a value for\nthe angle subtended by a segment around an arc\n\nConversion Aborted.\n"},
      {{"--total-angle", "", "IN", "OUT"}, "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.\n"},
      {{"--step-angle", "-5", "IN", "OUT"},
       "The angular step must be positive\nwhen the angle to be profiled is positive\n\nConversion Aborted.\n"},
      {{"--step-angle", "2,5", "IN", "OUT"},
       "The angular step must be a number such as 2.5,\nnot \"2,5\"\n\nConversion Aborted.\n"},
      {{"--clearance", "20 mm", "IN", "OUT"},
       "The Z of the clearance plane must be a number such as 10,\nnot \"20 mm\"\n\nConversion Aborted.\n"},
      // The command line's own way to turn the other way.
      {{"--total-angle", "-360", "IN", "OUT"},
       "The angle to be profiled must be above 0\n(use --reverse-rotary to turn the other way)\n\n"
       "Conversion Aborted.\n"},
      {{"IN", "IN"}, "Both file names the same\n\nConversion Aborted.\n"},
      {{"MISSING", "OUT"}, "The input file does not exist.\n\nPlease check\n"},
  };
  // A new folder for each case, so a file left by one cannot change the listing or the outcome of
  // the next.
  for (const auto &C : Cases) {
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("in.nc"), Motion);
    std::vector<std::string> Arguments;
    for (const auto &A : C.Arguments)
      Arguments.push_back(A == "IN" ? Folder.Path("in.nc") : A == "OUT" ? Folder.Path("out.nc")
                                                         : A == "MISSING" ? Folder.Path("none.nc") : A);
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, 1);
    EXPECT_EQ(Result.Stderr, C.Message);
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
  }
}

TEST(Cli, AnExistingOutputStaysByteForByte) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Motion);
  // Read back after the run, because a listing of names would not show that the contents had been
  // replaced.
  const std::string Theirs = "(their program)\r\nG0 X1\r\n";
  test::WriteFile(Folder.Path("out.nc"), Theirs);
  const auto Result = RunCli({Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Stderr,
            "An existing converted file will get overwritten.\n\nPlease delete file or change converted file name\n");
  EXPECT_EQ(test::ReadFile(Folder.Path("out.nc")), Theirs);
}

TEST(Cli, AnUnwritableOutputFolderGivesCannotCreateAndNoFile) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Motion);
  // The folder "missing" is never made, so creating the file fails with the system's "No such file
  // or directory". The path is kept in a variable because the message repeats it, and the listing
  // at the end shows that the program did not make the folder either.
  const std::string Output = Folder.Path("missing/out.nc");
  const auto Result = RunCli({Folder.Path("in.nc"), Output});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Stderr, "Cannot create file " + Output + "\nNo such file or directory.\n");
  EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
}

TEST(Cli, VerbosePrintsTheStatusTexts) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder.Path("in.nc"), Motion);
  // With a feed in the header the input check finds nothing to print beside the status texts.
  const auto Result = RunCli({"--verbose", "--header", "F300", Folder.Path("in.nc"), Folder.Path("out.nc")});
  EXPECT_EQ(Result.ExitStatus, 0);
  // The 3 is the number of lines in the input. The status texts go to stderr, in this order.
  EXPECT_EQ(Result.Stderr, "Opening File\nRunning through the file\nLine 0 of 3\nSaving File\nClearing Memory\nFinished\n");
}

struct TUsageCase {
  std::vector<std::string> Arguments; // "IN" stands for an existing input
  const char *Message;                // the parser's first line
};

// A usage error is status 1, as documented, with the parser's message and the way to --help.
TEST(Cli, UsageErrorsExitOneWithTheParsersMessage) {
  // The case with "b" shows that the axis is accepted in lower case and reported as B; it fails
  // only in combination with grbl-y. The --total-angle case has no input, since the missing value
  // is reported first.
  const TUsageCase Cases[] = {
      {{}, "INPUT is required"},
      {{"--bogus", "IN"}, "The following argument was not expected: --bogus"},
      {{"--reading", "fast", "IN"}, "--reading: fast not in {exact,cam}"},
      {{"--dialect", "mach3", "IN"}, "--dialect: mach3 not in {linuxcnc,grbl,grbl-y}"},
      {{"--rotary-axis", "C", "IN"}, "--rotary-axis: C not in {A,B}"},
      {{"--dialect", "grbl-y", "--rotary-axis", "b", "IN"},
       "--rotary-axis B does not apply to --dialect grbl-y, which turns the rotary with Y words"},
      {{"--check", "IN", "out.nc"}, "--check excludes OUTPUT"},
      // The stepover sets the step angle: one of the two would go unused without a word.
      {{"--stock-diameter", "40", "--stepover", "3", "--step-angle", "7", "IN"}, "--step-angle excludes --stepover"},
      {{"--total-angle"}, "--total-angle: 1 required TEXT missing"},
      {{"IN", "a.nc", "b.nc"}, "The following argument was not expected: b.nc"},
  };
  for (const auto &C : Cases) {
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("in.nc"), Motion);
    std::vector<std::string> Arguments;
    for (const auto &A : C.Arguments) Arguments.push_back(A == "IN" ? Folder.Path("in.nc") : A);
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, 1) << C.Message;
    // Both lines are compared whole, so a change in the parser's wording or in the hint fails
    // every case here.
    EXPECT_EQ(Result.Stderr, std::string(C.Message) + "\nRun with --help for more information.\n");
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"}) << C.Message;
  }
}

// What the window refuses in its fields, the command line refuses in its arguments.
TEST(Cli, FieldsTheWindowRefusesAreRefusedHere) {
  const char *const Names = "Need two file names\n\nConversion Aborted.\n";
  const char *const OneLine = "The G code header and the footer must each be one line\n\nConversion Aborted.\n";
  // A lone carriage return at the very end, as in "F300\r", already counts as a second line. The
  // empty OUTPUT matches no placeholder and so reaches the program as an empty argument.
  const TRefusalCase Cases[] = {
      {{"IN", ""}, Names}, // an empty OUTPUT is the empty field, not the default name
      {{"--header", "G0 A90\nM3", "IN", "OUT"}, OneLine},
      {{"--header", "F300\r", "IN", "OUT"}, OneLine},
      {{"--footer", "M5\r\nM2", "IN", "OUT"}, OneLine},
  };
  for (const auto &C : Cases) {
    test::TScratchFolder Folder;
    test::WriteFile(Folder.Path("in.nc"), Motion);
    std::vector<std::string> Arguments;
    for (const auto &A : C.Arguments)
      Arguments.push_back(A == "IN" ? Folder.Path("in.nc") : A == "OUT" ? Folder.Path("out.nc") : A);
    const auto Result = RunCli(Arguments);
    EXPECT_EQ(Result.ExitStatus, 1) << C.Message;
    EXPECT_EQ(Result.Stderr, C.Message);
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"in.nc"});
  }
}

TEST(Cli, HelpAndVersion) {
  const auto Help = RunCli({"--help"});
  EXPECT_EQ(Help.ExitStatus, 0);
  EXPECT_NE(Help.Stdout.find("--step-angle"), std::string::npos);
  // The choices read as words, as they are typed.
  EXPECT_NE(Help.Stdout.find("--reading exact|cam=exact "), std::string::npos) << Help.Stdout;
  EXPECT_NE(Help.Stdout.find("--dialect linuxcnc|grbl|grbl-y=linuxcnc"), std::string::npos) << Help.Stdout;
  // The blank after the default closes the word, so a longer default beginning with A would not
  // match.
  EXPECT_NE(Help.Stdout.find("--rotary-axis A|B=A "), std::string::npos) << Help.Stdout;
  EXPECT_EQ(Help.Stdout.find("} OR {"), std::string::npos) << Help.Stdout;
  const auto Version = RunCli({"--version"});
  EXPECT_EQ(Version.ExitStatus, 0);
  // Only the start is compared, so a new version number does not break the test.
  EXPECT_EQ(Version.Stdout.rfind("tornaline-cli ", 0), 0u);
}

} // namespace
