#include "run/ConversionRun.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "generator/GenerateProfile.h"
#include "generator/OutputLayout.h"
#include "generator/JobSummary.h"
#include "generator/PassAngles.h"
#include "reader/GCodeDefinition.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "base/OutputFile.h"
#include "base/OutputLines.h"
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
  return {roRefused, Refusal, {}, {}};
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

static_assert(MaxPasses == 1000000, "the refusal says a million");

std::optional<std::string> NumberFieldRefusal(const TRunFields &Fields) {
  if (Fields.TotalAngleText.empty()) return "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.";
  if (Fields.StepAngleText.empty() || TextToValue(Fields.StepAngleText, 0.0) == 0.0)
    return "Please enter a value for\nthe angle subtended by a segment around an arc\n\nConversion Aborted.";
  // The angle grows from 0 by the step until it reaches the total: a step of the wrong sign
  // would never get there, and a tiny one would write passes for ever.
  const double TotalAngle = TextToValue(Fields.TotalAngleText, 360.0);
  const double StepAngle = TextToValue(Fields.StepAngleText, 5.0);
  if (StepAngle < 0.0 && TotalAngle > 0.0)
    return "The angular step must be positive\nwhen the angle to be profiled is positive\n\nConversion Aborted.";
  if (CountPasses(TotalAngle, StepAngle, MaxPasses) > MaxPasses)
    return "The angular step is too small: it gives\nmore than a million passes\n\nConversion Aborted.";
  return std::nullopt;
}

std::optional<std::string> InputFileRefusal(const std::string &Path) {
  struct stat Info {};
  if (::stat(Path.c_str(), &Info) != 0 || S_ISDIR(Info.st_mode))
    return "The input file does not exist.\n\nPlease check";
  // A FIFO, a socket or a device: its read could wait for ever, or never end.
  if (!S_ISREG(Info.st_mode)) return "The input file is not a plain file\n\nPlease check";
  return std::nullopt;
}

std::optional<std::string> RefusalOf(const TRunFields &Fields) {
  if (Fields.InputPath.empty() || Fields.OutputPath.empty()) return "Need two file names\n\nConversion Aborted.";
  if (LowerCase(Fields.InputPath) == LowerCase(Fields.OutputPath)) return "Both file names the same\n\nConversion Aborted.";
  if (auto Refusal = NumberFieldRefusal(Fields)) return Refusal;
  // Each becomes one output line: a line break in it would slip in lines no check has seen.
  const auto HasBreak = [](const std::string &Line) { return Line.find_first_of("\r\n") != std::string::npos; };
  if (HasBreak(Fields.Header) || HasBreak(Fields.Footer))
    return "The G code header and the footer must each be one line\n\nConversion Aborted.";
  if (auto Refusal = InputFileRefusal(Fields.InputPath)) return Refusal;
  if (FileExists(Fields.OutputPath))
    return "An existing converted file will get overwritten.\n\nPlease delete file or change converted file name";
  return std::nullopt;
}

std::uint64_t OutputSizeBound(const TProfilePasses &Passes, const TJobSettings &Settings) {
  // The comment header, set-up block, start point and footer take under 4 KB besides the
  // user's two lines.
  return 4096 + Settings.Header.size() + Settings.Footer.size() +
         PassesBytesBound(Passes, Settings.TotalAngle, Settings.StepAngle);
}

std::optional<std::string> OutputSizeRefusal(const TParsedProgram &Program, const TProfilePasses &Passes,
                                             const TJobSettings &Settings) {
  // The bound first, so the exact size is only worked out for jobs that may come near the limit.
  if (OutputSizeBound(Passes, Settings) <= MaxOutputBytes) return std::nullopt;
  const std::uint64_t Bytes = SummariseJob(Program, Settings).OutputBytes;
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
  // The A axis turns with the tool on the clearance plane: below the part's top, it turns the
  // part into the tool.
  if (!Check.ClearsProfile)
    return "The clearance plane (Z " + FixedText(4, Check.ZAxisClearance) + ") is not above the highest point\n" +
           "of the profile (Z " + FixedText(4, Check.HighestCutZ) + "): the A axis would turn inside the part\n\n" +
           "Conversion Aborted.";
  return std::nullopt;
}

TRunResult ProfileRun(const TRunFields &Fields, TWindowOperations &Window) {
  if (const auto Refusal = RefusalOf(Fields)) return Refuse(Window, *Refusal);

  TRunResult Result;
  TWindowLock Lock(Window);
  try {
    auto InputLines = std::make_unique<TInputLines>();
    auto OutputLines = std::make_unique<TOutputLines>();
    const double TotalAngle = TextToValue(Fields.TotalAngleText, 360.0);
    const double StepAngle = TextToValue(Fields.StepAngleText, 5.0);
    const double ZAxisClearance = TextToValue(Fields.ClearanceText, 0.0);
    auto Program = std::make_unique<TParsedProgram>();

    ShowStage(Window, "Opening File");
    LoadLines(Fields.InputPath, *InputLines);
    ShowStage(Window, "Running through the file");
    auto State = std::make_unique<TReaderState>();
    TProblemList Problems;
    for (int Line = 1; Line <= 6; ++Line)
      OutputLines->Add(CommentHeaderLine(Line, TotalAngle, StepAngle, ZAxisClearance));

    try {
      if (Fields.CheckInput)
        ReadProgram(*InputLines, *Program, Problems, *State, Window, Result.Findings, Fields.Reading);
      else
        ReadProgram(*InputLines, *Program, Problems, *State, Window, Fields.Reading);
    } catch (const TRunRefusal &Refusal) {
      return Refuse(Window, Refusal.what()); // nothing is written yet
    }
    // A text cut short at a NUL is said whether or not the input check runs.
    if (InputLines->NulLine() > 0)
      Result.Findings.push_back(NulByteFinding(InputLines->NulLine(), InputLines->UnreadBytes()));
    // The text is read: its memory serves what is formatted next, already laid out, where
    // fresh memory can cost milliseconds a huge page.
    InputLines.reset();

    const TJobSettings Settings{TotalAngle, StepAngle, ZAxisClearance, Fields.Header, Fields.Footer, Fields.Dialect};
    // The passes are formatted, and checked, before the output file exists.
    const TProfilePasses Passes = FormatPasses(*Program, TotalAngle, StepAngle, ZAxisClearance, Fields.Dialect);
    if (const auto Refusal = OutputSizeRefusal(*Program, Passes, Settings)) return Refuse(Window, *Refusal);
    const TPassCheck Check = CheckPasses(*Program, Passes, TotalAngle, StepAngle, ZAxisClearance, Fields.Dialect);
    if (const auto Refusal = PassRefusal(Check)) return Refuse(Window, *Refusal);

    // The output streams into a temporary file beside the real one as it is generated.
    TOutputFile OutputFile(Fields.OutputPath);
    if (OutputFile.Create()) {
      OutputLines->StreamTo(OutputFile);
      GenerateProfile(*Program, Passes, Problems, *OutputLines, TotalAngle, StepAngle, ZAxisClearance, Fields.Header,
                      Fields.Footer, Fields.Dialect);
    }

    // What concerns the job as a whole follows the findings of the lines.
    if (Fields.CheckInput)
      for (TFinding &Finding : JobFindings(*Program, Settings)) Result.Findings.push_back(std::move(Finding));

    ShowStage(Window, "Saving File");
    OutputLines->Flush();
    OutputFile.Commit();

    ShowStage(Window, "Clearing Memory");
    OutputLines.reset();

    if (!Problems.empty()) {
      Window.SetStatus("Unknown Codes encountered, please check file");
      Result.Outcome = roFinishedWithProblems;
      Result.Message = ProblemReportText(Problems);
      Result.Problems = Problems;
      Window.ShowProblemReport(Result.Message, FindingsText(Result.Findings));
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
