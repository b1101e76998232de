// What the job summary and the job's findings make of the grbl dialect: the size of the file a
// run writes, the same cut as LinuxCNC's, and one finding for each code left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/JobSummary.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"
#include "base/TextNumbers.h"
#include "support/ReadText.h"
#include "support/TestSupport.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// Holds the job summary and the left-out findings against three things: the file a run really
// writes, the same fragment in the LinuxCNC dialect, and sentences fixed word for word. A fragment
// comes from a fixture or from inline text, is parsed by ReadText and goes with a set of job
// settings to SummariseJob or LeftOutFindings. Where a real conversion is needed, the input is put
// in a scratch folder and one TRunFields serves both the run and the summary or preview compared
// with it, so the two sides start from the same settings.
std::string Fixture(const std::string &Name) { return ReadFile(std::string(TORNALINE_FIXTURES) + "/" + Name); }

// One fixture with the job to convert it by. The settings are listed as total angle, step angle,
// clearance, header, footer and dialect; a row that names no reading is read exactly.
struct TSizeCase {
  const char *Fixture;
  TJobSettings Settings;
  TReading Reading = rdExact;
};

// The summary reckons its sizes from the parsed fragment without seeing the output file, so they
// must match the run's bytes exactly, with no tolerance.
TEST(GrblJob, OutputSizeIsThatOfTheFileARunWrites) {
  const TSizeCase Cases[] = {
      {"golden/every-dialect-line.nc", {20, 10, 30, "F100", "M2", dlGrbl}},
      {"interpreter/arcs-both-ways.nc", {360, 5, 20, "F300", "M2", dlGrbl}},
      {"interpreter/offsets-in-y.nc", {12, 5, 60, "G21 F100", "", dlGrbl}},
      {"interpreter/spindle-coolant-dwell-offsets.nc", {0.5, 5, 60, "F300", "M30", dlGrbl}}, // one pass
      {"cam/r-arcs-modal.nc", {360, 7.5, 20, "F100", "M2", dlGrbl}, rdCam},
      {"cam/inch-relative-ij.nc", {90, 5, 25.4, "F100", "M30", dlGrbl}, rdCam},
  };
  for (const TSizeCase &Case : Cases) {
    SCOPED_TRACE(Case.Fixture);
    TScratchFolder Folder;
    WriteFile(Folder.Path("in.nc"), Fixture(Case.Fixture));
    const TJobSettings &S = Case.Settings;
    // The run takes its numbers as text, so the row's are written out here. The summary below gets
    // its settings back from these same fields through JobOfFields, not from the row.
    TRunFields Fields{Folder.Path("in.nc"), Folder.Path("out.nc"), GeneralText(S.TotalAngle),
                      GeneralText(S.StepAngle), GeneralText(S.ZAxisClearance), S.Header, S.Footer};
    // Set here for every row: the dialect in a row's settings is not carried over to the run.
    Fields.Dialect = dlGrbl;
    Fields.Reading = Case.Reading;
    TRecordingWindow Window;
    // Only a refusal stops the test; a run that ends in another way is still measured. A failed
    // ASSERT leaves the whole test, so the rows after it are not tried.
    ASSERT_NE(ProfileRun(Fields, Window).Outcome, roRefused);
    const std::string Written = ReadFile(Fields.OutputPath);
    // Shows that the file is a grbl one before its size is compared: G91.1 stands in that
    // dialect's set-up line.
    ASSERT_NE(Written.find("G91.1"), std::string::npos);
    // The fixture must be parsed with the same reading as the run used, or the two would measure
    // different programs.
    const TJobSummary Summary = SummariseJob(ReadText(Fixture(Case.Fixture), Case.Reading), JobOfFields(Fields).Settings);
    EXPECT_EQ(Summary.OutputBytes, Written.size());
    // Counts line ends, so a CR LF pair counts as one line.
    EXPECT_EQ(Summary.OutputLines, static_cast<std::uint64_t>(std::count(Written.begin(), Written.end(), '\n')));
  }
}

// An offset case needs the wider tolerance because rounding comes at different points: 0.00004 +
// 0.00004 is written as 0.0001 when summed first, but as 0.0000 and 0.0000 when each is written
// alone, 0.0001 mm apart.
struct TSamePathCase {
  const char *Fixture;
  double Tolerance; // mm: with offsets, the four-decimal text of a sum against the sum of two
};

// Both programs cut the same path: the time and the extent followed through relative centres
// and offsets carried by the coordinates must equal those followed through absolute centres
// and G52 lines.
TEST(GrblJob, SameTimeAndExtentAsLinuxCnc) {
  const TSamePathCase Cases[] = {
      {"interpreter/arcs-both-ways.nc", 1e-9},
      {"interpreter/incremental.nc", 1e-9},
      {"interpreter/inch.nc", 1e-9},
      {"interpreter/offsets-in-y.nc", 1e-4},
      {"interpreter/offsets-in-x-and-y.nc", 1e-4},
      {"interpreter/spindle-coolant-dwell-offsets.nc", 1e-4},
  };
  for (const TSamePathCase &Case : Cases) {
    SCOPED_TRACE(Case.Fixture);
    const TParsedProgram Program = ReadText(Fixture(Case.Fixture));
    const TJobSummary LinuxCnc = SummariseJob(Program, {30, 5, 60, "F200", "M2", dlLinuxCnc});
    const TJobSummary Grbl = SummariseJob(Program, {30, 5, 60, "F200", "M2", dlGrbl});
    // Two summaries that followed no movement would agree at zero, so the time must first be shown
    // to be real.
    EXPECT_GT(Grbl.MachineSeconds, 0.0);
    // The tolerance in mm is scaled down to one in seconds: 1e-4 mm allows about 1e-6 s, and the
    // 1e-9 added covers floating-point noise.
    EXPECT_NEAR(Grbl.MachineSeconds, LinuxCnc.MachineSeconds, 1e-9 + Case.Tolerance * 1e-2);
    EXPECT_NEAR(Grbl.MinX, LinuxCnc.MinX, Case.Tolerance);
    EXPECT_NEAR(Grbl.MaxX, LinuxCnc.MaxX, Case.Tolerance);
    EXPECT_NEAR(Grbl.MinZ, LinuxCnc.MinZ, Case.Tolerance);
    EXPECT_NEAR(Grbl.MaxZ, LinuxCnc.MaxZ, Case.Tolerance);
  }
}

// A fragment and the sentences expected in each dialect, in the order they must come. An empty
// list means that nothing may be reported.
struct TFindingCase {
  const char *Name;
  std::string Input;
  double TotalAngle;
  std::vector<std::string> LinuxCnc;
  std::vector<std::string> Grbl;
  std::vector<std::string> GrblY; // stock grbl 1.1: those of grbl, and its own after them
};

// The part of the sentence after the count and code, shared by the G51 and G50 findings.
const char *const GrblScaling = "grbl controllers know no scaling; left out, the scale applied to the coordinates of "
                                "the moves that follow instead";
const char *const LinuxCncScaling = "LinuxCNC knows no scaling; left out, the scale applied to the coordinates of the "
                                    "moves that follow instead";

// Lines are counted by code as written: G64 before and after a G61 makes one finding of 2, while
// G64.5 has its own. A G53 on a G1 is not counted, so the arc case with two G53 words reports 1.
TEST(GrblJob, OneFindingForEachCodeLeftOutWithItsCount) {
  // Put before most inputs so that there is a movement to make passes from; without one, as the
  // last case shows, nothing is reported.
  const std::string Profile = "G0 X0 Y10\nG1 X20 Y5 F250\n";
  const TFindingCase Cases[] = {
      {"nothing left out", Profile + "G4 P1\nM3\nS100\nM8\n", 10, {}, {}, {}},
      {"codes in the order first met, fractions as written",
       "G64\n" + Profile + "G61\nG64\nG64.5\nG92.1\nG52 X1\nG52 X2\nM48\n", 10, {},
       {"2 G64 lines: grbl controllers know no path modes; left out",
        "1 G61 line: grbl controllers know no path modes; left out",
        "1 G64.5 line: grbl controllers know no path modes; left out",
        "2 G52 lines: grbl controllers are not given offsets; left out, the offset added to the coordinates of the "
        "moves that follow instead",
        "1 M48 line: grbl controllers do not know the code; left out"},
       {}},
      // A G92.1 with no offset in force changes nothing: no line for any controller.
      {"an offset item that changes nothing is no loss", Profile + "G92.1\nG51 X2\nG50\n", 10,
       {std::string("1 G51 line: ") + LinuxCncScaling, std::string("1 G50 line: ") + LinuxCncScaling},
       {std::string("1 G51 line: ") + GrblScaling, std::string("1 G50 line: ") + GrblScaling}, {}},
      {"P and R words alone", Profile + "P2\nR5\nP3\n", 10,
       {"2 P lines: LinuxCNC refuses a word without a code that takes it; left out",
        "1 R line: LinuxCNC refuses a word without a code that takes it; left out"},
       {"2 P lines: grbl controllers refuse a word without a code that takes it; left out",
        "1 R line: grbl controllers refuse a word without a code that takes it; left out"},
       {}},
      {"G53 on an arc", Profile + "G2 X30 Y5 I25 J5 G53\nG1 X40 Y5 G53\n", 10,
       {"1 arc with G53: controllers take G53 on G0 and G1 only; the G53 left out, the arc cut in the program's frame"},
       {"1 arc with G53: controllers take G53 on G0 and G1 only; the G53 left out, the arc cut in the program's frame"},
       {}},
      // The M9 after the M7 sets mist coolant back in the reverse pass: a second M7 line.
      {"mist coolant for stock grbl 1.1", Profile + "M7\nG1 X30 Y5\nM9\n", 10, {}, {},
       {"2 M7 lines: stock grbl 1.1 has no mist coolant in its default build; left out"}},
      {"no pass written: nothing is left out of one", Profile + "G64\nP2\n", 0, {}, {}, {}},
      {"no movement: nothing is left out of one", "G0 X0 Y10\nG64\nP2\n", 10, {}, {}, {}},
  };
  for (const TFindingCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TParsedProgram Program = ReadText(Case.Input);
    // Starts from the grbl sentences, so a row lists only what stock grbl 1.1 adds, and those must
    // come last.
    std::vector<std::string> GrblY = Case.Grbl;
    GrblY.insert(GrblY.end(), Case.GrblY.begin(), Case.GrblY.end());
    const std::pair<TDialect, const std::vector<std::string> *> Dialects[] = {
        {dlLinuxCnc, &Case.LinuxCnc}, {dlGrbl, &Case.Grbl}, {dlGrblY, &GrblY}};
    for (const auto &[Dialect, Expected] : Dialects) {
      std::vector<std::string> Sentences;
      for (const TFinding &Finding : LeftOutFindings(Program, {Case.TotalAngle, 5, 10, "F100", "M2", Dialect})) {
        EXPECT_EQ(Finding.Line, 0u);
        EXPECT_EQ(Finding.Words, "");
        EXPECT_EQ(Finding.Kind, fkLeftOutForController);
        Sentences.push_back(Finding.Sentence);
      }
      // Compares the whole list, so a missing, extra or reordered sentence fails too.
      EXPECT_EQ(Sentences, *Expected) << Dialect;
    }
  }
}

// The run, the reading without writing and --check (which stands on it) tell the same.
TEST(GrblJob, RunAndPreviewGiveTheSameFindingsAfterThoseOfTheLines) {
  TScratchFolder Folder;
  WriteFile(Folder.Path("in.nc"), "G0 X0 Y10\nG64\nG1 X20 Y5 F250\nG54\n");
  TRunFields Fields{Folder.Path("in.nc"), Folder.Path("out.nc"), "10", "5", "20", "", "M2"};
  Fields.Dialect = dlGrbl;
  TRecordingWindow Window;
  const TRunResult Run = ProfileRun(Fields, Window);
  const TInputPreview Preview = PreviewInput(Fields);
  std::vector<std::string> Texts;
  for (const TFinding &Finding : Run.Findings) Texts.push_back(FindingText(Finding));
  // Must hold before the fixed indexes below are used; the size check on the preview guards the
  // loop in the same way.
  ASSERT_EQ(Texts.size(), 3u);
  // Only the start is compared, which leaves the rest of the sentence free to change.
  EXPECT_EQ(Texts[0].rfind("4: G54: ", 0), 0u) << Texts[0];
  EXPECT_EQ(Texts[1].rfind("G1 Z10.0000: the output's first feed move", 0), 0u) << Texts[1];
  EXPECT_EQ(Texts[2], "1 G64 line: grbl controllers know no path modes; left out");
  ASSERT_EQ(Preview.Findings.size(), Run.Findings.size());
  for (std::size_t I = 0; I < Texts.size(); ++I) EXPECT_EQ(FindingText(Preview.Findings[I]), Texts[I]);
}

} // namespace
