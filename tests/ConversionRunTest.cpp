#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "run/ConversionRun.h"
#include "base/RunError.h"
#include "support/TestSupport.h"

using namespace tornaline;

namespace {

const std::string Motion = "G0 X0 Y10\r\nG1 X20 Y5 F250\r\nG1 X40 Y5\r\n";

// A window double that can also act when a given status text appears, to change the files
// under the run's feet between its steps.
class TMeddlingWindow : public test::TRecordingWindow {
public:
  // Actions keyed by the exact status text. A text the run never shows leaves its action unused
  // without any error, so a key must be changed together with the wording in the run.
  std::map<std::string, std::function<void()>> OnStatus;
  void SetStatus(const std::string &Text) override {
    // Recorded first, so that Calls and Status already hold the text when the action runs. The
    // action finishes inside this call, before the run takes its next step.
    TRecordingWindow::SetStatus(Text);
    if (const auto It = OnStatus.find(Text); It != OnStatus.end()) It->second();
  }
};

// A fresh folder, input and set of fields for one run. Folder is declared before Fields and so
// exists when the constructor builds the paths in it; its files are not shared with another case.
struct TRunSetup {
  test::TScratchFolder Folder;
  TRunFields Fields;
  TRunSetup() {
    test::WriteFile(Folder.Path("in.nc"), Motion);
    // In order: input, output, total angle, step angle, clearance, header, footer. 360 by 5 gives
    // 72 passes, and the output is not created here because an existing one would be refused.
    Fields = {Folder.Path("in.nc"), Folder.Path("out.nc"), "360", "5", "20", "", "M2"};
  }
};

// Creates a FIFO that nobody writes to. A plain blocking open for reading would wait on it for
// ever, so the run has to look at the kind of file before opening it.
std::string MakeFifo(TRunSetup &Setup) {
  const std::string Path = Setup.Folder.Path("fifo.nc");
  ::mkfifo(Path.c_str(), 0600);
  return Path;
}

struct TRefusalCase {
  const char *Why;
  std::function<void(TRunSetup &)> Change;
  std::string Message;
};

TEST(ProfileRun, RefusesBadFieldsBeforeTouchingAnything) {
  const char *const Names = "Need two file names\n\nConversion Aborted.";
  const char *const Same = "Both file names the same\n\nConversion Aborted.";
  const char *const Total = "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.";
  const char *const Step = "Please enter a value for\nthe angle subtended by a segment around an arc\n\nConversion Aborted.";
  const char *const Sign =
      "The angular step must be positive\nwhen the angle to be profiled is positive\n\nConversion Aborted.";
  const char *const TooMany = "The angular step is too small: it gives\nmore than a million passes\n\nConversion Aborted.";
  const char *const Missing = "The input file does not exist.\n\nPlease check";
  const char *const Exists =
      "An existing converted file will get overwritten.\n\nPlease delete file or change converted file name";
  const char *const NotPlain = "The input file is not a plain file\n\nPlease check";
  const char *const OneLine = "The G code header and the footer must each be one line\n\nConversion Aborted.";
  const char *const NotAbove0 =
      "The angle to be profiled must be above 0\n(reverse the rotary to turn the other way)\n\nConversion Aborted.";
  const auto NotANumber = [](const char *Field, const char *Example, const char *Text) {
    return std::string("The ") + Field + " must be a number such as " + Example + ",\nnot \"" + Text +
           "\"\n\nConversion Aborted.";
  };
  const auto TooLarge = [](const char *Field, const char *Text) {
    return std::string("The ") + Field + " is too large to be written in G code:\n\"" + Text +
           "\"\n\nConversion Aborted.";
  };
  const std::string TinyStep = "0." + std::string(299, '0') + "1"; // 1e-300 written out
  const TRefusalCase Cases[] = {
      {"empty input", [](TRunSetup &S) { S.Fields.InputPath = ""; }, Names},
      {"empty output", [](TRunSetup &S) { S.Fields.OutputPath = ""; }, Names},
      {"same name in other case", [](TRunSetup &S) { S.Fields.OutputPath = S.Folder.Path("IN.NC"); }, Same},
      {"empty total", [](TRunSetup &S) { S.Fields.TotalAngleText = ""; }, Total},
      {"empty step", [](TRunSetup &S) { S.Fields.StepAngleText = ""; }, Step},
      {"step 0", [](TRunSetup &S) { S.Fields.StepAngleText = "0"; }, Step},
      {"step 0.0", [](TRunSetup &S) { S.Fields.StepAngleText = "0.0"; }, Step},
      // A field holds a plain decimal number, blanks around it allowed, or it is refused by name.
      {"total abc", [](TRunSetup &S) { S.Fields.TotalAngleText = "abc"; }, NotANumber("angle to be profiled", "360", "abc")},
      {"total 36O", [](TRunSetup &S) { S.Fields.TotalAngleText = "36O"; }, NotANumber("angle to be profiled", "360", "36O")},
      {"total of blanks", [](TRunSetup &S) { S.Fields.TotalAngleText = "   "; },
       NotANumber("angle to be profiled", "360", "   ")},
      {"total 0", [](TRunSetup &S) { S.Fields.TotalAngleText = "0"; }, NotAbove0},
      {"total -0", [](TRunSetup &S) { S.Fields.TotalAngleText = "-0"; }, NotAbove0},
      {"total -360", [](TRunSetup &S) { S.Fields.TotalAngleText = "-360"; }, NotAbove0},
      {"total -360, step -5", [](TRunSetup &S) { S.Fields.TotalAngleText = "-360"; S.Fields.StepAngleText = "-5"; },
       NotAbove0},
      {"total 1e15", [](TRunSetup &S) { S.Fields.TotalAngleText = "1000000000000000"; },
       TooLarge("angle to be profiled", "1000000000000000")},
      {"step abc", [](TRunSetup &S) { S.Fields.StepAngleText = "abc"; }, NotANumber("angular step", "2.5", "abc")},
      {"step of blanks", [](TRunSetup &S) { S.Fields.StepAngleText = "   "; }, NotANumber("angular step", "2.5", "   ")},
      {"step 2,5", [](TRunSetup &S) { S.Fields.StepAngleText = "2,5"; }, NotANumber("angular step", "2.5", "2,5")},
      {"step 5 deg", [](TRunSetup &S) { S.Fields.StepAngleText = "5 deg"; }, NotANumber("angular step", "2.5", "5 deg")},
      {"step 1e2", [](TRunSetup &S) { S.Fields.StepAngleText = "1e2"; }, NotANumber("angular step", "2.5", "1e2")},
      {"step with a tab", [](TRunSetup &S) { S.Fields.StepAngleText = "\t5"; }, NotANumber("angular step", "2.5", "\t5")},
      {"step 2.5.1", [](TRunSetup &S) { S.Fields.StepAngleText = "2.5.1"; }, NotANumber("angular step", "2.5", "2.5.1")},
      {"step of a point", [](TRunSetup &S) { S.Fields.StepAngleText = "."; }, NotANumber("angular step", "2.5", ".")},
      {"step of a sign", [](TRunSetup &S) { S.Fields.StepAngleText = "-"; }, NotANumber("angular step", "2.5", "-")},
      {"clearance 20,5", [](TRunSetup &S) { S.Fields.ClearanceText = "20,5"; },
       NotANumber("Z of the clearance plane", "10", "20,5")},
      {"clearance 20 mm", [](TRunSetup &S) { S.Fields.ClearanceText = "20 mm"; },
       NotANumber("Z of the clearance plane", "10", "20 mm")},
      {"clearance 1e300", [](TRunSetup &S) { S.Fields.ClearanceText = "1e300"; },
       NotANumber("Z of the clearance plane", "10", "1e300")},
      // No field value that G code would take in the exponent form: 10^15 and more once rounded.
      {"clearance 10^15", [](TRunSetup &S) { S.Fields.ClearanceText = "1000000000000000"; },
       TooLarge("Z of the clearance plane", "1000000000000000")},
      {"clearance -10^15", [](TRunSetup &S) { S.Fields.ClearanceText = " -1000000000000000 "; },
       TooLarge("Z of the clearance plane", " -1000000000000000 ")},
      {"clearance rounded up to 10^15", [](TRunSetup &S) { S.Fields.ClearanceText = "999999999999999.5"; },
       TooLarge("Z of the clearance plane", "999999999999999.5")},
      {"clearance beyond a double", [](TRunSetup &S) { S.Fields.ClearanceText = "1" + std::string(400, '0'); },
       TooLarge("Z of the clearance plane", ("1" + std::string(400, '0')).c_str())},
      // The order of the checks: the total, the step, the clearance.
      {"total and step refused", [](TRunSetup &S) { S.Fields.TotalAngleText = "x"; S.Fields.StepAngleText = "y"; },
       NotANumber("angle to be profiled", "360", "x")},
      {"step and clearance refused", [](TRunSetup &S) { S.Fields.StepAngleText = "y"; S.Fields.ClearanceText = "z"; },
       NotANumber("angular step", "2.5", "y")},
      {"empty total before a bad step", [](TRunSetup &S) { S.Fields.TotalAngleText = ""; S.Fields.StepAngleText = "y"; },
       Total},
      {"a bad clearance before an existing output", [](TRunSetup &S) { S.Fields.ClearanceText = "z"; test::WriteFile(S.Fields.OutputPath, "keep"); },
       NotANumber("Z of the clearance plane", "10", "z")},
      {"negative step, positive total", [](TRunSetup &S) { S.Fields.StepAngleText = "-5"; }, Sign},
      {"step too small", [](TRunSetup &S) { S.Fields.StepAngleText = "0.0003"; }, TooMany},
      {"step lost in rounding", [TinyStep](TRunSetup &S) { S.Fields.StepAngleText = TinyStep; }, TooMany},
      {"input missing", [](TRunSetup &S) { S.Fields.InputPath = S.Folder.Path("none.nc"); }, Missing},
      {"input is a folder", [](TRunSetup &S) { S.Fields.InputPath = S.Folder.Root(); }, Missing},
      {"input missing and output exists",
       [](TRunSetup &S) {
         S.Fields.InputPath = S.Folder.Path("none.nc");
         test::WriteFile(S.Fields.OutputPath, "keep");
       },
       Missing},
      {"output exists", [](TRunSetup &S) { test::WriteFile(S.Fields.OutputPath, "keep"); }, Exists},
      {"input is a FIFO", [](TRunSetup &S) { S.Fields.InputPath = MakeFifo(S); }, NotPlain},
      {"input is a device", [](TRunSetup &S) { S.Fields.InputPath = "/dev/zero"; }, NotPlain},
      {"input is a FIFO and output exists",
       [](TRunSetup &S) {
         S.Fields.InputPath = MakeFifo(S);
         test::WriteFile(S.Fields.OutputPath, "keep");
       },
       NotPlain},
      {"header of two lines", [](TRunSetup &S) { S.Fields.Header = "G0 A90\nM3"; }, OneLine},
      {"header ending in a CR", [](TRunSetup &S) { S.Fields.Header = "F300\r"; }, OneLine},
      {"footer of two lines", [](TRunSetup &S) { S.Fields.Footer = "M5\r\nM2"; }, OneLine},
  };
  for (const auto &C : Cases) {
    TRunSetup Setup;
    C.Change(Setup);
    const bool OutputBefore = test::FileExistsForTest(Setup.Fields.OutputPath);
    test::TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Setup.Fields, Window);
    EXPECT_EQ(Result.Outcome, roRefused) << C.Why;
    EXPECT_EQ(Window.Calls, (std::vector<std::string>{"box:Warning:" + C.Message,
                                                     "status:Conversion Aborted"}))
        << C.Why;
    if (!OutputBefore) {
      EXPECT_FALSE(test::FileExistsForTest(Setup.Fields.OutputPath)) << C.Why;
    }
  }
}

// The CAM reading refuses a fragment that uses parameters once it reaches the line: the run
// ends as a refused one, unlocked, with nothing written, whether it gathers findings or not.
TEST(ProfileRun, ARefusalMetWhileReadingUnlocksAndWritesNothing) {
  // The line number counts from 1: the parameter Y#<y> stands on the second line of the fragment
  // written below.
  const std::string Message = "Line 2 uses parameters or expressions, which are not followed:\nwrite the fragment "
                              "with plain numbers\n\nConversion Aborted.";
  for (const bool CheckInput : {true, false}) {
    SCOPED_TRACE(CheckInput ? "with findings" : "without findings");
    TRunSetup Setup;
    test::WriteFile(Setup.Fields.InputPath, "G0 X0 Y10\r\nG1 X20 Y#<y> F250\r\nG1 X40 Y5\r\n");
    Setup.Fields.Reading = rdCam;
    Setup.Fields.CheckInput = CheckInput;
    test::TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Setup.Fields, Window);
    EXPECT_EQ(Result.Outcome, roRefused);
    EXPECT_EQ(Result.Message, Message);
    ASSERT_GE(Window.Calls.size(), 4u);
    // Only the last four calls are compared, because the run has already locked the window and
    // shown its progress by then. The size assertion above keeps end() - 4 inside the vector.
    EXPECT_EQ(std::vector<std::string>(Window.Calls.end() - 4, Window.Calls.end()),
              (std::vector<std::string>{"box:Warning:" + Message, "status:Conversion Aborted", "enabled:1",
                                        "refresh"}));
    EXPECT_EQ(Setup.Folder.Entries(), std::vector<std::string>{"in.nc"});
  }
}

// Plain decimals, blanks around them, a sign, a point at either end; an empty clearance is Z 0.
TEST(ProfileRun, ReadsPlainNumberFields) {
  struct TCase {
    const char *Total, *Step, *Clearance, *Line5, *Line6;
  };
  const TCase Cases[] = {
      {"360", "5", "10.0", "(The clearance plane at either end of the profile = 10.0000)",
       "(  Arc Angle = 360\xB0   Step Angle = 5\xB0 )"},
      {" 90 ", "+2.5", "", "(The clearance plane at either end of the profile = 0.0000)",
       "(  Arc Angle = 90\xB0   Step Angle = 2.5\xB0 )"},
      {"360.", ".5", "  -3", "(The clearance plane at either end of the profile = -3.0000)",
       "(  Arc Angle = 360\xB0   Step Angle = 0.5\xB0 )"},
      {"0.001", "0.0001", "999999999999999", "(The clearance plane at either end of the profile = 999999999999999.0000)",
       "(  Arc Angle = 0.001\xB0   Step Angle = 0.0001\xB0 )"},
  };
  for (const auto &C : Cases) {
    TRunSetup Setup;
    // Below every clearance plane of the table.
    test::WriteFile(Setup.Fields.InputPath, "G0 X0 Y-10\r\nG1 X20 Y-15 F250\r\nG1 X40 Y-15\r\n");
    Setup.Fields.TotalAngleText = C.Total;
    Setup.Fields.StepAngleText = C.Step;
    Setup.Fields.ClearanceText = C.Clearance;
    test::TRecordingWindow Window;
    ProfileRun(Setup.Fields, Window);
    const auto Lines = test::CrLfLines(test::ReadFile(Setup.Fields.OutputPath));
    ASSERT_GE(Lines.size(), 6u);
    EXPECT_EQ(Lines[0], "(Tornaline Created by the Brackenwold Tornaline Program.)");
    EXPECT_EQ(Lines[2], "(Note: All dimensions are converted to mm)");
    EXPECT_EQ(Lines[3], "(Original file Z axis components are all ignored)");
    EXPECT_EQ(Lines[4], C.Line5);
    EXPECT_EQ(Lines[5], C.Line6);
  }
}

TEST(ProfileRun, LocksShowsEachStageAndUnlocks) {
  TRunSetup Setup;
  Setup.Fields.Header = "F300";
  test::TRecordingWindow Window;
  const TRunResult Result = ProfileRun(Setup.Fields, Window);
  EXPECT_EQ(Result.Outcome, roFinished);
  EXPECT_EQ(Window.Calls, (std::vector<std::string>{
                              "enabled:0", "refresh",
                              "status:Opening File", "refresh",
                              "status:Running through the file", "refresh",
                              "status:Line 0 of 3", "refresh",
                              "status:Saving File", "refresh",
                              "status:Clearing Memory", "refresh",
                              "status:Finished", "refresh",
                              "enabled:1", "refresh"}));
  const std::string Output = test::ReadFile(Setup.Fields.OutputPath);
  EXPECT_EQ(Output.substr(Output.size() - 2), "\r\n");
  EXPECT_EQ(Setup.Folder.Entries(), (std::vector<std::string>{"in.nc", "out.nc"}));
}

// A fault the checks up front do not catch. Arrange may change the fields at once or hang an
// action on the window, to strike between two steps of the run.
struct TFailureCase {
  const char *Why;
  const char *FailingStatus; // the status line the run stops on
  std::function<void(TRunSetup &, TMeddlingWindow &)> Arrange;
  const char *Message;       // %s stands for the path
  bool OutputIsInput;        // the message names the input rather than the output
};

// These faults leave ProfileRun as a TRunError, not as a refused result. The last status stays on
// the stage that failed, and the window must be unlocked although an exception is on its way out.
TEST(ProfileRun, FileFailuresStopTheRunUnlockAndLeaveNoFile) {
  const TFailureCase Cases[] = {
      {"output folder missing", "Saving File",
       [](TRunSetup &S, TMeddlingWindow &) { S.Fields.OutputPath = S.Folder.Path("no/such/out.nc"); },
       "Cannot create file %s\nNo such file or directory", false},
      {"input deleted after the checks", "Opening File",
       [](TRunSetup &S, TMeddlingWindow &W) {
         // Deleted when the stage is announced: the check that the input exists has passed by
         // then, but the file has not been opened. The lambda keeps a reference to the setup,
         // which lives until the end of the loop body.
         W.OnStatus["Opening File"] = [&S] { ::unlink(S.Fields.InputPath.c_str()); };
       },
       "Cannot open file %s", true},
      {"output created by someone else meanwhile", "Saving File",
       [](TRunSetup &S, TMeddlingWindow &W) {
         // The output was absent when the run checked for it and appears just before saving. The
         // run must fail with "File exists" and must not replace it, so that check alone is not
         // enough and the creation itself has to refuse an existing file.
         W.OnStatus["Saving File"] = [&S] { test::WriteFile(S.Fields.OutputPath, "theirs"); };
       },
       "Cannot create file %s\nFile exists", false},
  };
  for (const auto &C : Cases) {
    TRunSetup Setup;
    TMeddlingWindow Window;
    C.Arrange(Setup, Window);
    // Worked out after Arrange, because the missing folder case replaces OutputPath there.
    const std::string Path = C.OutputIsInput ? Setup.Fields.InputPath : Setup.Fields.OutputPath;
    std::string Expected = C.Message;
    Expected.replace(Expected.find("%s"), 2, Path);
    try {
      ProfileRun(Setup.Fields, Window);
      // Reached only when nothing was thrown; without it, a run that wrongly succeeds would skip
      // the checks in the handler.
      ADD_FAILURE() << C.Why << ": no error";
    } catch (const TRunError &Error) {
      EXPECT_EQ(std::string(Error.what()), Expected) << C.Why;
      // The text made for display is the message with a full stop added, so messages are thrown
      // without one.
      EXPECT_EQ(StandardErrorText(Error.what()), Expected + ".") << C.Why;
    }
    EXPECT_EQ(Window.Status, C.FailingStatus) << C.Why;
    ASSERT_GE(Window.Calls.size(), 2u);
    // The last call but one, as after a normal run, where a refresh follows the unlocking.
    EXPECT_EQ(Window.Calls[Window.Calls.size() - 2], "enabled:1") << C.Why;
    // Nothing of ours is left: no output, no temporary file; someone else's file is untouched.
    for (const auto &Name : Setup.Folder.Entries()) EXPECT_TRUE(Name == "in.nc" || Name == "out.nc") << Name;
    // Holds only for the case in which the window's action created the file; its content must
    // still be what that action wrote.
    if (test::FileExistsForTest(Setup.Fields.OutputPath)) {
      EXPECT_EQ(test::ReadFile(Setup.Fields.OutputPath), "theirs");
    }
  }
}

// Two runs in one process with the same input must write the same bytes, so nothing such as a
// position, an offset or a count may be carried from one run to the next.
TEST(ProfileRun, NextRunStartsAfresh) {
  TRunSetup Setup;
  test::TRecordingWindow First;
  ProfileRun(Setup.Fields, First);
  // A new name is needed, because the first output now exists and the run would refuse to
  // overwrite it.
  Setup.Fields.OutputPath = Setup.Folder.Path("second.nc");
  test::TRecordingWindow Second;
  ProfileRun(Setup.Fields, Second);
  EXPECT_EQ(test::ReadFile(Setup.Folder.Path("out.nc")), test::ReadFile(Setup.Folder.Path("second.nc")));
}

struct TNameCase {
  const char *Input;
  const char *Expected;
};

// Only the last dot of the last path component starts an extension: "a.b.c" keeps "a.b", and the
// dot in "/jobs.old/ring" does not count. In ".hidden" that dot is the first character, so nothing
// of the name is left before " Profile.nc".
TEST(DefaultOutputName, ReplacesTheExtensionOfTheFileName) {
  const TNameCase Cases[] = {
      {"/jobs/ring.tap", "/jobs/ring Profile.nc"},
      {"/jobs/ring.nc", "/jobs/ring Profile.nc"},
      {"/jobs.old/ring", "/jobs.old/ring Profile.nc"},
      {"ring", "ring Profile.nc"},
      {"a.b.c", "a.b Profile.nc"},
      {"/home/me/.hidden", "/home/me/ Profile.nc"},
  };
  for (const auto &C : Cases) EXPECT_EQ(DefaultOutputName(C.Input), C.Expected);
}

} // namespace

namespace {

TEST(ProfileRun, RefusesAnOutputTooLargeForOneFile) {
  TRunSetup Setup;
  // 36,000 passes of a profile carrying a 200 KB comment: about 7.2 GB.
  test::WriteFile(Setup.Fields.InputPath, "G0 X0 Y10\r\nG1 X20 Y5 F250\r\n(" + std::string(200000, 'a') + ")\r\n");
  // 360 / 0.01 gives the 36,000 passes, and 36,000 times 200,000 bytes is 7.2e9. The message
  // counts a GB as 1e9 bytes, hence 7.2.
  Setup.Fields.StepAngleText = "0.01";
  test::TRecordingWindow Window;
  const TRunResult Result = ProfileRun(Setup.Fields, Window);
  EXPECT_EQ(Result.Outcome, roRefused);
  EXPECT_EQ(Result.Message, "The output would hold 7.2 GB, more than\nthe 4 GB one file can have on a USB stick\n\n"
                            "Conversion Aborted.");
  const auto Statuses = Window.Statuses();
  EXPECT_EQ(Statuses.back(), "Conversion Aborted");
  EXPECT_EQ(Window.Calls.back(), "refresh");
  EXPECT_EQ(Window.Calls[Window.Calls.size() - 2], "enabled:1");
  // The refusal may leave neither a partial output nor a temporary file beside the input.
  EXPECT_EQ(Setup.Folder.Entries(), std::vector<std::string>{"in.nc"});
}

} // namespace

namespace {

TEST(ProfileRun, TheInputCheckChangesNothingButTheFindings) {
  // Words the check has something to say about: a cut-off word, a word run together, a G59.
  const std::string Input = "G0 X0 Y10\r\nG1 X20  Y5 F250\r\nG1X40 Y5\r\nG59\r\nG1 X40 Y7 S1000\r\n";
  std::string Outputs[2];
  TFindings Findings[2];
  for (const bool Check : {true, false}) {
    TRunSetup Setup;
    test::WriteFile(Setup.Fields.InputPath, Input);
    Setup.Fields.Header = "F300"; // no finding of the controller's, which a run gathers always
    Setup.Fields.CheckInput = Check;
    test::TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Setup.Fields, Window);
    Outputs[Check] = test::ReadFile(Setup.Fields.OutputPath);
    Findings[Check] = Result.Findings;
  }
  EXPECT_FALSE(Findings[true].empty());
  EXPECT_TRUE(Findings[false].empty());
  EXPECT_TRUE(Outputs[true] == Outputs[false]);
}

} // namespace

namespace {

// One fragment with the settings that decide whether its passes may be written. The step stays at
// 5, so a total of 0 gives no pass, 5 gives one, and 10 gives two, of which the second runs
// backwards.
struct TPassRefusalCase {
  const char *Why;
  std::string Input;
  const char *Total, *Clearance;
  TDialect Dialect;
  std::string Message; // empty: written
};

// Both heights are passed as text with four decimals, exactly as the message shows them. A plane
// of 16.4 against a top of 16.4031 would look equal with fewer.
std::string ClearanceRefusal(const char *Clearance, const char *Highest) {
  return std::string("The clearance plane (Z ") + Clearance + ") is not above the highest point\nof the profile (Z " +
         Highest + "): the A axis would turn inside the part\n\nConversion Aborted.";
}

// Line counts from 1 and names the input line whose value cannot be written. For a reverse pass
// that is the line of the move run backwards, not the line its target came from.
std::string NonNumberRefusal(int Line) {
  return "Line " + std::to_string(Line) + " holds a number too large to be written\n\nConversion Aborted.";
}

// After reading, before the output file exists: passes whose clearance plane is not above
// everything they cut on the machine, or that would hold a value no controller reads.
TEST(ProfileRun, RefusesPassesThatWouldCutWronglyBeforeTheFileExists) {
  const std::string Plain = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n";
  const std::string Bulge = "G0 X0 Y12\nG1 X35 Y14 F300\nG2 X45 Y14 I40 J10\n"; // its top at 10 + sqrt(41)
  const std::string Lifted = "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y20\nG1 X20 Y5\n";  // cuts at Z 25 on the machine
  const std::string Lowered = "G0 X0 Y5\nG1 X10 Y8 F100\nG52 Y-10\nG1 X20 Y25\n"; // Y25 is Z 15 on the machine
  // The forward passes plunge at Z 5 before the G52 is in force and cut to Z 12; backwards the
  // cut ends where the first move starts in the offset's frame, Z 5 + 10.
  const std::string ReverseHigher = "G52 Y10\nG0 X0 Y5\nG1 X20 Y2 F100\n";
  // Its first move writes nothing; the second one's start, X beyond a double, only backwards.
  const std::string BackwardsOnly = "G20\nG0 X1e307 Y0.04\nG0 X0 Y0.04\nG1 X1 Y0.08 F10\n";
  const TPassRefusalCase Cases[] = {
      {"the plunge on the clearance plane", Plain, "360", "10", dlLinuxCnc, ClearanceRefusal("10.0000", "10.0000")},
      {"the clearance plane just above", Plain, "360", "10.0001", dlLinuxCnc, ""},
      {"an arc's bulge", Bulge, "360", "16.4", dlLinuxCnc, ClearanceRefusal("16.4000", "16.4031")},
      {"an arc's bulge, grbl", Bulge, "360", "16.4", dlGrbl, ClearanceRefusal("16.4000", "16.4031")},
      {"above the bulge", Bulge, "360", "16.4032", dlLinuxCnc, ""},
      {"an offset lifts the cut", Lifted, "5", "24", dlLinuxCnc, ClearanceRefusal("24.0000", "25.0000")},
      {"an offset lifts the cut, grbl", Lifted, "5", "24", dlGrbl, ClearanceRefusal("24.0000", "25.0000")},
      {"an offset lowers the cut", Lowered, "360", "15.0001", dlGrbl, ""},
      {"one pass: no reverse", ReverseHigher, "5", "14", dlLinuxCnc, ""},
      {"the reverse pass cuts higher", ReverseHigher, "10", "14", dlLinuxCnc, ClearanceRefusal("14.0000", "15.0000")},
      {"no motion in Y: nothing is cut", "G0 X0 Y10\nG1 X20 F250\n", "360", "0", dlLinuxCnc, ""},
      {"inches beyond a double", "G20\nG0 X0 Y0.5\nG1 X1 Y0.4 F10\nG1 X1e307 Y0.3\n", "360", "30", dlLinuxCnc,
       NonNumberRefusal(4)},
      {"a feed beyond a double", "G20 F1e307\nG0 X0 Y0.4\nG1 X1 Y0.3\n", "360", "30", dlLinuxCnc, NonNumberRefusal(1)},
      {"a centre that is no number", "G20\nG0 X1e307 Y0\nG91.1\nG2 X0 Y1 I-1e307 J0\n", "360", "30", dlLinuxCnc,
       NonNumberRefusal(4)},
      {"one pass: the reverse is not written", BackwardsOnly, "5", "30", dlLinuxCnc, ""},
      {"the reverse pass holds it", BackwardsOnly, "10", "30", dlLinuxCnc, NonNumberRefusal(3)},
      {"grbl adds an offset beyond a double", "G0 X0 Y1\nG1 X1 Y2 F10\nG52 X1e308\nG1 X1.7e308 Y3\n", "360", "30",
       dlGrbl, NonNumberRefusal(4)},
      // From 1e15 on a number is written "1E15", which G-code reads as an E word.
      {"a coordinate of 1e15", "G0 X0 Y1\nG1 X1 Y2 F10\nG1 X1e15 Y3\n", "360", "30", dlLinuxCnc, NonNumberRefusal(3)},
      {"the largest coordinate written plainly", "G0 X0 Y1\nG1 X1 Y2 F10\nG1 X999999999999999 Y3\n", "360", "30",
       dlLinuxCnc, ""},
      {"one that rounds up to 1e15", "G0 X0 Y1\nG1 X1 Y2 F10\nG1 X999999999999999.9 Y3\n", "360", "30", dlLinuxCnc,
       NonNumberRefusal(3)},
      {"a feed of 1e15", "G0 X0 Y1\nG1 X1 Y2 F1e15\n", "360", "30", dlGrbl, NonNumberRefusal(2)},
      {"a dwell of 1e16 seconds", "G0 X0 Y1\nG1 X1 Y2 F10\nG4 P1e16\n", "360", "30", dlLinuxCnc, NonNumberRefusal(3)},
      {"a spindle speed of -1e20", "G0 X0 Y1\nG1 X1 Y2 F10\nS-1e20\n", "360", "30", dlLinuxCnc, NonNumberRefusal(3)},
      {"an arc centre of 1e15", "G0 X0 Y1\nG1 X1 Y2 F10\nG90.1\nG2 X3 Y2 I1e15 J2\n", "10", "30", dlLinuxCnc,
       NonNumberRefusal(4)},
      // The rise and the rapid's way up are written in the offset's frame: Z 30 + 1e15.
      {"the clearance plane under an offset of -1e15", "G0 X0 Y1\nG1 X1 Y2 F10\nG52 Y-1e15\nG0 X5\n", "360", "30",
       dlLinuxCnc, NonNumberRefusal(3)},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Why);
    TRunSetup Setup;
    test::WriteFile(Setup.Fields.InputPath, C.Input);
    Setup.Fields.TotalAngleText = C.Total;
    Setup.Fields.ClearanceText = C.Clearance;
    Setup.Fields.Header = "F100";
    Setup.Fields.Dialect = C.Dialect;
    test::TRecordingWindow Window;
    const TRunResult Result = ProfileRun(Setup.Fields, Window);
    if (C.Message.empty()) {
      EXPECT_NE(Result.Outcome, roRefused) << Result.Message;
      EXPECT_EQ(Setup.Folder.Entries(), (std::vector<std::string>{"in.nc", "out.nc"}));
      continue;
    }
    EXPECT_EQ(Result.Outcome, roRefused);
    EXPECT_EQ(Result.Message, C.Message);
    // Refused once read: the message, then the window unlocked; no file, not even a temporary one.
    ASSERT_GE(Window.Calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(Window.Calls.end() - 4, Window.Calls.end()),
              (std::vector<std::string>{"box:Warning:" + C.Message, "status:Conversion Aborted", "enabled:1",
                                        "refresh"}));
    EXPECT_EQ(Setup.Folder.Entries(), std::vector<std::string>{"in.nc"});
  }
}

} // namespace
