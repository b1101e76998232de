#include "run/ConversionRun.h"

#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <utility>

#include "generator/GenerateProfile.h"
#include "generator/OutputLayout.h"
#include "generator/JobSummary.h"
#include "run/CutRun.h"
#include "run/ToolPath.h"
#include "generator/Scaling.h"
#include "shape/PassAngles.h"
#include "reader/GCodeDefinition.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "base/OutputFile.h"
#include "base/OutputLines.h"
#include "base/ReadingWarnings.h"
#include "base/RunError.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

const char *const WarningCaption = "Warning";

std::string LowerCase(std::string Text) {
  for (char &C : Text)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Text;
}

// Unlocks the window whatever way the run ends.
class TWindowLock {
public:
  explicit TWindowLock(TWindowOperations &Window) : Window(Window) {
    Window.SetInputsEnabled(false);
    Window.RefreshWindow();
  }
  ~TWindowLock() {
    Window.SetInputsEnabled(true);
    Window.RefreshWindow();
  }
  TWindowLock(const TWindowLock &) = delete;
  TWindowLock &operator=(const TWindowLock &) = delete;

private:
  TWindowOperations &Window;
};

void ShowStage(TWindowOperations &Window, const char *Text) {
  Window.SetStatus(Text);
  Window.RefreshWindow();
}

// Shows a refusal; nothing is written.
TRunResult Refuse(TWindowOperations &Window, const std::string &Refusal) {
  Window.ShowMessageBox(Refusal, WarningCaption);
  Window.SetStatus("Conversion Aborted");
  return {roRefused, Refusal, {}, {}, {}};
}

} // namespace

bool FileExists(const std::string &Path) {
  struct stat Info {};
  return ::stat(Path.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode);
}

std::string DefaultOutputName(const std::string &InputPath) {
  const std::size_t Slash = InputPath.rfind('/');
  const std::size_t Dot = InputPath.rfind('.');
  const bool HasExtension = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  return (HasExtension ? InputPath.substr(0, Dot) : InputPath) + " Profile.nc";
}

std::optional<std::string> InputFileRefusal(const std::string &Path) {
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0 || S_ISDIR(Info.st_mode))
    return "The input file does not exist.\n\nPlease check";
  // A FIFO, a socket or a device: its read could wait for ever, or never end.
  if (!S_ISREG(Info.st_mode)) return "The input file is not a plain file\n\nPlease check";
  return std::nullopt;
}

namespace {

std::uint64_t OutputSizeBound(const TProfilePasses &Passes, const TJobSettings &Settings) {
  // The comment header, set-up block, start point and footer take under 4 KB besides the
  // user's two lines.
  return 4096 + Settings.Header.size() + Settings.Footer.size() +
         PassesBytesBound(Passes, Settings.TotalAngle, Settings.StepAngle);
}

// The bytes a job's output holds where that decides a refusal: the bound while it is within the
// limit, so the exact size is only worked out for jobs that may come near it.
std::uint64_t OutputBytesToCheck(const TParsedProgram &Program, const TProfilePasses &Passes,
                                 const TJobSettings &Settings) {
  const std::uint64_t Bound = OutputSizeBound(Passes, Settings);
  return Bound <= MaxOutputBytes ? Bound : CountProgram(Program, Passes, Settings).Bytes();
}

std::optional<std::string> OutputSizeRefusal(std::uint64_t Bytes) {
  if (Bytes <= MaxOutputBytes) return std::nullopt;
  char Size[32];
  std::snprintf(Size, sizeof Size, "%.1f GB", static_cast<double>(Bytes) / 1e9);
  return std::string("The output would hold ") + Size + ", more than\n" + OutputFileLimit.Reason + "\n\n" +
         "Conversion Aborted.";
}

std::optional<std::string> PassRefusal(const TPassCheck &Check) {
  if (!Check.Passes) return std::nullopt;
  if (Check.NonNumber.Found)
    return "Line " + std::to_string(Check.NonNumber.Line) + " holds a number too large to be written\n\n" +
           "Conversion Aborted.";
  switch (Check.Stock.Fault) {
  case sfNone: break;
  case sfBelowAxis:
    return "Line " + std::to_string(Check.Stock.Line) + " goes to Z " + FixedText(4, Check.Stock.Value) +
           ", below the rotary axis: with a stock\nthe profile's Y is its radius and stays at 0 or above\n\n" +
           "Conversion Aborted.";
  case sfOutside:
    return "Line " + std::to_string(Check.Stock.Line) + " goes to Z " + FixedText(4, Check.Stock.Value) +
           ", outside the stock\n(radius " + FixedText(4, Check.Stock.Radius) +
           "): the profile must lie inside it\n\nConversion Aborted.";
  }
  if (Check.TooManyLayers)
    return "The roughing depth is too small: the layers give\nmore than a million passes\n\nConversion Aborted.";
  if (Check.SpiralOffsetLine != 0)
    return "Line " + std::to_string(Check.SpiralOffsetLine) +
           " sets an offset (G52, G92): spiral finishing follows\nthe profile on the machine and takes no offset\n\n"
           "Conversion Aborted.";
  if (Check.SpiralFeedTooSmall)
    return "The feed of the spiral (F" + GeneralText(Check.SpiralFeed) +
           ") is too small: a move would take\nso long that its inverse-time F is written 0\n\nConversion Aborted.";
  if (Check.SpiralTooManyMoves)
    return "The pitch is too small: the spiral would take\nmore than " + GroupedText(MostHelixMoves) +
           " moves\n\nConversion Aborted.";
  // The A axis turns with the tool on the clearance plane: below the part's top, it turns the
  // part into the tool.
  if (!Check.ClearsProfile)
    return "The clearance plane (Z " + FixedText(4, Check.ZAxisClearance) + ") is not above the highest point\n" +
           "of the profile (Z " + FixedText(4, Check.HighestCutZ) + "): the A axis would turn inside the part\n\n" +
           "Conversion Aborted.";
  return std::nullopt;
}

// What a run refuses before anything is read: the paths' checks around those of the fields.
std::optional<std::string> RefusalBeforeReading(const TRunFields &Fields, const TFieldJob &Job) {
  if (Fields.InputPath.empty() || Fields.OutputPath.empty()) return "Need two file names\n\nConversion Aborted.";
  if (LowerCase(Fields.InputPath) == LowerCase(Fields.OutputPath)) return "Both file names the same\n\nConversion Aborted.";
  if (Job.Refusal) return Job.Refusal;
  if (auto Refusal = InputFileRefusal(Fields.InputPath)) return Refusal;
  if (FileExists(Fields.OutputPath))
    return "An existing converted file will get overwritten.\n\nPlease delete file or change converted file name";
  return StlFileRefusal(Fields);
}

} // namespace

std::optional<std::string> RunRefusal(const TFieldJob &Job, const std::optional<std::string> &ReadingRefusal,
                                      std::uint64_t OutputBytes, const TPassCheck &Check,
                                      const std::optional<std::string> &CutRefusal) {
  if (Job.Refusal) return Job.Refusal;
  if (ReadingRefusal) return ReadingRefusal;
  if (auto Refusal = OutputSizeRefusal(OutputBytes)) return Refusal;
  if (auto Refusal = PassRefusal(Check)) return Refusal;
  return CutRefusal;
}

std::optional<std::string> StlFileRefusal(const TRunFields &Fields) {
  if (Fields.StlPath.empty()) return std::nullopt;
  if (LowerCase(Fields.StlPath) == LowerCase(Fields.InputPath) ||
      (!Fields.OutputPath.empty() && LowerCase(Fields.StlPath) == LowerCase(Fields.OutputPath)))
    return "The STL file must have a name of its own\n\nConversion Aborted.";
  if (FileExists(Fields.StlPath))
    return "An existing STL file will get overwritten.\n\nPlease delete file or change STL file name";
  return std::nullopt;
}

TRunResult ProfileRun(const TRunFields &Fields, TWindowOperations &Window) {
  TFieldJob Job = JobOfFields(Fields);
  if (const auto Refusal = RefusalBeforeReading(Fields, Job)) return Refuse(Window, *Refusal);

  TRunResult Result;
  TWindowLock Lock(Window);
  try {
    auto InputLines = std::make_unique<TInputLines>();
    auto OutputLines = std::make_unique<TOutputLines>();
    const TJobSettings &Settings = Job.Settings;
    auto Program = std::make_unique<TParsedProgram>();

    ShowStage(Window, "Opening File");
    LoadLines(Fields.InputPath, *InputLines);
    ShowStage(Window, "Running through the file");
    auto State = std::make_unique<TReaderState>();
    TProblemList Problems;

    try {
      if (Fields.CheckInput)
        ReadProgram(*InputLines, *Program, Problems, *State, Window, Result.Findings, Fields.Reading);
      else
        ReadProgram(*InputLines, *Program, Problems, *State, Window, Fields.Reading);
    } catch (const TRunRefusal &Refusal) {
      return Refuse(Window, *RunRefusal(Job, Refusal.what(), 0, {})); // nothing is written yet
    }
    // No controller is given G51: its factors go into the coordinates, for every account of the passes.
    ApplyScaling(*Program);
    // Read as the part's outline, the fragment gives way to the tool tip's path over it; the
    // fragment as read stays the part the cut is measured against.
    TParsedProgram Outline;
    if (Settings.Outline) Outline = *Program;
    TFindings ToolFindings = ApplyTool(*Program, Settings, Fields.OutlineChoice);
    // A scallop height sets the step for the part's largest radius.
    ApplyScallop(Job, *Program, Outline);
    if (Job.Refusal) return Refuse(Window, *Job.Refusal);
    const double TotalAngle = Settings.TotalAngle;
    const double StepAngle = Settings.StepAngle;
    const double ZAxisClearance = Settings.ZAxisClearance;
    // A text cut short at a NUL is said whether or not the input check runs.
    if (InputLines->NulLine() > 0)
      Result.Findings.push_back(NulByteFinding(InputLines->NulLine(), InputLines->UnreadBytes()));
    // The text is read: its memory serves what is formatted next, already laid out, where
    // fresh memory can cost milliseconds a huge page.
    InputLines.reset();

    // The passes are formatted, and checked, before the output file exists.
    const TProfilePasses Passes = FormatPasses(*Program, Settings);
    const std::uint64_t OutputBytes = OutputBytesToCheck(*Program, Passes, Settings);
    const TPassCheck Check = CheckPasses(*Program, Passes, TotalAngle, StepAngle, ZAxisClearance, Settings.Dialect);
    if (const auto Refusal = RunRefusal(Job, std::nullopt, OutputBytes, Check)) return Refuse(Window, *Refusal);
    // The cut the program makes, simulated as it is written, before anything is written: a
    // rapid that would cut refuses the run.
    TJobCut Cut = SimulatesCut(Settings) ? CutOfJob(*Program, Outline, Passes, Settings) : TJobCut{};
    if (const auto Refusal = RunRefusal(Job, std::nullopt, OutputBytes, Check, Cut.Refusal))
      return Refuse(Window, *Refusal);
    if (!Fields.StlPath.empty() && Cut.Cut.Surface.Empty()) return Refuse(Window, NoStlRefusal());
    Outline.clear();
    Result.CutLine = Cut.Line;
    // The grid is kept through the writing only for the STL.
    if (Fields.StlPath.empty()) Cut = {};

    // The output streams into a temporary file beside the real one as it is generated.
    TOutputFile OutputFile(Fields.OutputPath);
    if (OutputFile.Create()) {
      OutputLines->StreamTo(OutputFile);
      WriteProgram(*Program, Passes, Settings, Problems, *OutputLines);
    }

    // What concerns the job as a whole follows the findings of the lines; what the controller
    // refuses of the output is gathered whatever was asked for: it decides the outcome.
    if (Fields.CheckInput)
      for (TFinding &Finding : ToolFindings) Result.Findings.push_back(std::move(Finding));
    for (TFinding &Finding : Fields.CheckInput ? JobFindings(*Program, Settings, Check)
                                               : ControllerFindings(*Program, Settings, Check))
      Result.Findings.push_back(std::move(Finding));

    ShowStage(Window, "Saving File");
    OutputLines->Flush();
    OutputFile.Commit();
    if (!Fields.StlPath.empty()) {
      ShowStage(Window, "Saving STL File");
      WriteStl(Cut.Cut, Fields.StlPath);
    }
    Cut = {};

    ShowStage(Window, "Clearing Memory");
    OutputLines.reset();

    // The report shows, after the problems of the input, the lines the controller would refuse.
    const std::string Refused = RefusedLinesReport(Result.Findings, Fields.Reading, Fields.ReadingChoice);
    if (!Problems.empty() || !Refused.empty()) {
      Window.SetStatus(Problems.empty() ? "The controller refuses lines of the output, please check"
                                        : "Unknown Codes encountered, please check file");
      Result.Outcome = roFinishedWithProblems;
      if (!Problems.empty()) Result.Message = ProblemReportText(Problems);
      Result.Problems = Problems;
      Window.ShowProblemReport(Result.Message + Refused, FindingsText(Result.Findings));
      Problems.clear();
    } else {
      Window.SetStatus("Finished");
    }
    Program.reset();
    Window.RefreshWindow();
  } catch (const std::bad_alloc &) {
    throw TRunError("Out of memory");
  }
  return Result;
}

} // namespace tornaline
