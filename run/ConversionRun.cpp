#include "run/ConversionRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "generator/GenerateProfile.h"
#include "generator/HeaderFeed.h"
#include "generator/OutputLayout.h"
#include "generator/JobSummary.h"
#include "shape/PassAngles.h"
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

namespace {

// A stock field's value; not a number (refused) when the text does not read as one.
double StockFieldValue(const std::string &Text) {
  const double Value = TextToValue(Text, std::numeric_limits<double>::quiet_NaN());
  return std::isfinite(Value) ? Value : std::numeric_limits<double>::quiet_NaN();
}

std::optional<std::string> StockFieldRefusal(const TRunFields &Fields) {
  const bool Stock = !Fields.StockDiameterText.empty();
  if (Stock && !(StockFieldValue(Fields.StockDiameterText) > 0.0))
    return "Please enter a value above 0 for\nthe stock diameter (mm)\n\nConversion Aborted.";
  if (!Fields.RoughingDepthText.empty()) {
    if (!(StockFieldValue(Fields.RoughingDepthText) >= 0.0))
      return "Please enter a value of 0 or more for\nthe roughing depth of a layer (mm)\n\nConversion Aborted.";
    if (!Stock && StockFieldValue(Fields.RoughingDepthText) > 0.0)
      return "Roughing layers need a stock diameter\n\nConversion Aborted.";
  }
  if (!Fields.StepoverText.empty()) {
    if (!(StockFieldValue(Fields.StepoverText) > 0.0))
      return "Please enter a value above 0 for\nthe stepover at the stock surface (mm)\n\nConversion Aborted.";
    if (!Stock) return "A stepover needs a stock diameter\n\nConversion Aborted.";
  }
  return std::nullopt;
}

} // namespace

TStock StockOf(const TRunFields &Fields) {
  TStock Stock;
  if (Fields.StockDiameterText.empty()) return Stock;
  const double Diameter = StockFieldValue(Fields.StockDiameterText);
  if (!(Diameter > 0.0)) return Stock;
  Stock.Diameter = Diameter;
  const double Depth = Fields.RoughingDepthText.empty() ? 0.0 : StockFieldValue(Fields.RoughingDepthText);
  Stock.LayerDepth = Depth > 0.0 ? Depth : 0.0;
  return Stock;
}

double StepAngleOf(const TRunFields &Fields) {
  const TStock Stock = StockOf(Fields);
  const double Stepover = Fields.StepoverText.empty() ? 0.0 : StockFieldValue(Fields.StepoverText);
  if (Stock.Given() && Stepover > 0.0) return 360.0 * Stepover / (std::numbers::pi * Stock.Diameter);
  return TextToValue(Fields.StepAngleText, 5.0);
}

TJobSettings JobSettingsOfFields(const TRunFields &Fields) {
  TJobSettings Settings{TextToValue(Fields.TotalAngleText, 360.0), StepAngleOf(Fields),
                        TextToValue(Fields.ClearanceText, 0.0), Fields.Header, Fields.Footer, Fields.Dialect};
  Settings.Rotary = Fields.Rotary;
  Settings.Stock = StockOf(Fields);
  if (Settings.Stock.Given() && !Fields.StepoverText.empty())
    Settings.Stepover = std::fmax(StockFieldValue(Fields.StepoverText), 0.0);
  return Settings;
}

std::optional<std::string> StepoverNote(const TRunFields &Fields) {
  if (Fields.StepoverText.empty() || StockFieldRefusal(Fields)) return std::nullopt;
  const TJobSettings Settings = JobSettingsOfFields(Fields);
  return "stepover " + FixedText(4, Settings.Stepover) + " mm on a " + FixedText(4, Settings.Stock.Diameter) +
         " mm stock: a step angle of " + FixedText(4, Settings.StepAngle) + " degrees";
}

std::optional<std::string> NumberFieldRefusal(const TRunFields &Fields) {
  if (Fields.TotalAngleText.empty()) return "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.";
  if (auto Refusal = StockFieldRefusal(Fields)) return Refusal;
  // The stepover stands in for the angular step: its field is then not used.
  if (Fields.StepoverText.empty() &&
      (Fields.StepAngleText.empty() || TextToValue(Fields.StepAngleText, 0.0) == 0.0))
    return "Please enter a value for\nthe angle subtended by a segment around an arc\n\nConversion Aborted.";
  // The angle grows from 0 by the step until it reaches the total: a step of the wrong sign
  // would never get there, and a tiny one would write passes for ever.
  const double TotalAngle = TextToValue(Fields.TotalAngleText, 360.0);
  const double StepAngle = StepAngleOf(Fields);
  if (StepAngle < 0.0 && TotalAngle > 0.0)
    return "The angular step must be positive\nwhen the angle to be profiled is positive\n\nConversion Aborted.";
  if (CountPasses(TotalAngle, StepAngle, MaxPasses) > MaxPasses)
    return "The angular step is too small: it gives\nmore than a million passes\n\nConversion Aborted.";
  // The A axis turns on the clearance plane: inside the stock it turns the stock into the tool.
  const TStock Stock = StockOf(Fields);
  const double ZAxisClearance = TextToValue(Fields.ClearanceText, 0.0);
  if (Stock.Given() && !(WrittenValue(ZAxisClearance) > WrittenValue(Stock.Radius())))
    return "The clearance plane (Z " + FixedText(4, ZAxisClearance) + ") is not above the stock\n(radius " +
           FixedText(4, Stock.Radius()) + "): the A axis would turn inside it\n\nConversion Aborted.";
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

std::optional<std::string> HeaderRotaryRefusal(const TRunFields &Fields) {
  // The header runs before the tool rises to the clearance plane: a Y word there would turn
  // the rotary wired to the Y port wherever the tool stands.
  if (Fields.Dialect != dlGrblY || !HeaderWord(Fields.Header, 'Y')) return std::nullopt;
  return "With the rotary on the Y port, the Y word of the G code header\nwould turn the rotary before the "
         "tool rises to the clearance plane\n\nConversion Aborted.";
}

std::optional<std::string> RefusalOf(const TRunFields &Fields) {
  if (Fields.InputPath.empty() || Fields.OutputPath.empty()) return "Need two file names\n\nConversion Aborted.";
  if (LowerCase(Fields.InputPath) == LowerCase(Fields.OutputPath)) return "Both file names the same\n\nConversion Aborted.";
  if (auto Refusal = NumberFieldRefusal(Fields)) return Refusal;
  // Each becomes one output line: a line break in it would slip in lines no check has seen.
  const auto HasBreak = [](const std::string &Line) { return Line.find_first_of("\r\n") != std::string::npos; };
  if (HasBreak(Fields.Header) || HasBreak(Fields.Footer))
    return "The G code header and the footer must each be one line\n\nConversion Aborted.";
  if (auto Refusal = HeaderRotaryRefusal(Fields)) return Refusal;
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
  case sfScaled:
    return "Line " + std::to_string(Check.Stock.Line) + " scales the profile (G51 " +
           FixedText(4, Check.Stock.Value) + "): the stock and\nthe roughing layers cannot follow a scaled cut\n\n" +
           "Conversion Aborted.";
  }
  if (Check.TooManyLayers)
    return "The roughing depth is too small: the layers give\nmore than a million passes\n\nConversion Aborted.";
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
    const TJobSettings Settings = JobSettingsOfFields(Fields);
    const double TotalAngle = Settings.TotalAngle;
    const double StepAngle = Settings.StepAngle;
    const double ZAxisClearance = Settings.ZAxisClearance;
    auto Program = std::make_unique<TParsedProgram>();

    ShowStage(Window, "Opening File");
    LoadLines(Fields.InputPath, *InputLines);
    ShowStage(Window, "Running through the file");
    auto State = std::make_unique<TReaderState>();
    TProblemList Problems;
    for (int Line = 1; Line <= 6; ++Line)
      OutputLines->Add(CommentHeaderLine(Line, TotalAngle, StepAngle, ZAxisClearance));
    for (const std::string &Line : StockHeaderLines(Settings.Stock, Settings.Stepover)) OutputLines->Add(Line);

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

    // The passes are formatted, and checked, before the output file exists.
    const TProfilePasses Passes =
        FormatPasses(*Program, TotalAngle, StepAngle, ZAxisClearance, Fields.Dialect, Settings.Stock);
    if (const auto Refusal = OutputSizeRefusal(*Program, Passes, Settings)) return Refuse(Window, *Refusal);
    const TPassCheck Check = CheckPasses(*Program, Passes, TotalAngle, StepAngle, ZAxisClearance, Fields.Dialect);
    if (const auto Refusal = PassRefusal(Check)) return Refuse(Window, *Refusal);

    // The output streams into a temporary file beside the real one as it is generated.
    TOutputFile OutputFile(Fields.OutputPath);
    if (OutputFile.Create()) {
      OutputLines->StreamTo(OutputFile);
      GenerateProfile(*Program, Passes, Problems, *OutputLines, TotalAngle, StepAngle, ZAxisClearance, Fields.Header,
                      Fields.Footer, Fields.Dialect, Fields.Rotary);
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
