// tornaline-cli: the conversion of the window, from the command line.
//   exit 0  written
//   exit 1  refused or failed (message on stderr, no output file)
//   exit 2  written, with problems (the problem report on stderr), or with lines the controller
//           refuses (an arc of two radii, a feed move before any feed: a "warning: " line each)
// A fragment not read as written (axis words passed over, R arcs, words run together in the
// exact reading) gets a "warning: " line a kind on stderr, whatever the exit status.
// With --check it reads the input only and writes no file: the findings of the input check and
// the summary of the job on stdout (what a run would refuse on stderr instead of the summary);
// exit 0 without findings, 2 with, 1 refused or failed.
// A usage error exits 1 with the parser's message; SIGINT, SIGTERM, SIGHUP and SIGQUIT end the
// process as they always do, the temporary output removed first.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "generator/JobSummary.h"
#include "run/ConversionRun.h"
#include "base/Findings.h"
#include "base/OutputFile.h"
#include "base/ReadingWarnings.h"
#include "run/CutRun.h"
#include "run/InputPreview.h"
#include "base/RunError.h"
#include "base/WindowOperations.h"

namespace {

using namespace tornaline;

// How the command line asks for the other reading: by its option.
const TReadingChoice CommandLineReadingChoice{"; this looks like CAM output: try --reading cam", "try --reading cam",
                                              "try --reading exact"};

// The window operations of a terminal: status texts on stderr with --verbose, otherwise a
// one-line progress indicator when stderr is a terminal.
class TTerminalWindow : public TWindowOperations {
public:
  TTerminalWindow(bool Verbose, bool Progress) : Verbose(Verbose), Progress(Progress) {}
  ~TTerminalWindow() override { ClearProgress(); }

  void ShowMessageBox(const std::string &, const std::string &) override {} // printed from the result
  void SetStatus(const std::string &Text) override {
    if (Verbose) {
      std::cerr << Text << '\n';
    } else if (Progress) {
      std::cerr << "\r\033[K" << Text << std::flush;
      Shown = true;
    }
  }
  void RefreshWindow() override {}
  void RefreshStatus() override {}
  void SetInputsEnabled(bool) override {}

  void ClearProgress() {
    if (Shown) std::cerr << "\r\033[K" << std::flush;
    Shown = false;
  }

private:
  bool Verbose;
  bool Progress;
  bool Shown = false;
};

// Reads the input as a run would and prints what it found, without writing anything.
int CheckInput(const TRunFields &Fields) {
  if (const auto Refusal = JobOfFields(Fields).Refusal) {
    std::cerr << *Refusal << '\n';
    return 1;
  }
  if (const auto Refusal = InputFileRefusal(Fields.InputPath)) {
    std::cerr << *Refusal << '\n';
    return 1;
  }
  if (const auto Refusal = StlFileRefusal(Fields)) {
    std::cerr << *Refusal << '\n';
    return 1;
  }
  try {
    const TInputPreview Preview = PreviewInput(Fields);
    if (Preview.ReadingRefusal) {
      std::cerr << *Preview.ReadingRefusal << '\n';
      return 1;
    }
    std::cout << FindingsText(Preview.Findings) << FindingsTally(Preview.Findings) << '\n';
    // What a run would refuse stands in place of the summary of a job that is not written.
    if (Preview.Refusal) {
      std::cout << std::flush;
      std::cerr << *Preview.Refusal << '\n';
      return 1;
    }
    // The simulated part, the one file --check writes.
    if (!Fields.StlPath.empty()) WriteStl(Preview.Cut.Cut, Fields.StlPath);
    if (const auto Note = StepoverNote(Fields)) std::cout << *Note << '\n';
    if (Preview.ScallopNote) std::cout << *Preview.ScallopNote << '\n';
    const std::string Summary = PreviewSummaryText(Preview);
    if (!Summary.empty()) std::cout << Summary << (Summary.back() == '\n' ? "" : "\n");
    return Preview.Findings.empty() ? 0 : 2;
  } catch (const std::exception &Error) {
    std::cerr << StandardErrorText(Error.what()) << '\n';
    return 1;
  }
}

// Converts as the window's Profile button does, and says how it went.
int Convert(TRunFields Fields, bool Verbose) {
  // The findings are printed with --verbose; the warnings drawn from them always, and but for
  // the NUL stop (found by the load) they concern the exact reading alone.
  Fields.CheckInput = Verbose || Fields.Reading == rdExact;
  // Past a file size limit a write should fail like a full disk, not kill the process
  // before it can clean up and say why.
  std::signal(SIGXFSZ, SIG_IGN);
  RemoveTemporaryOutputOnEndingSignals();

  TTerminalWindow Window(Verbose, ::isatty(STDERR_FILENO) == 1);
  try {
    const TRunResult Result = ProfileRun(Fields, Window);
    Window.ClearProgress();
    switch (Result.Outcome) {
    case roRefused:
      std::cerr << Result.Message << '\n';
      return 1;
    case roFinishedWithProblems:
      if (!Result.CutLine.empty()) std::cout << Result.CutLine << '\n' << std::flush;
      std::cerr << Result.Message;
      if (Verbose) std::cerr << FindingsText(Result.Findings);
      std::cerr << WarningLines(Result.Findings, Fields.Reading, CommandLineReadingChoice);
      return 2;
    case roFinished:
      if (!Result.CutLine.empty()) std::cout << Result.CutLine << '\n' << std::flush;
      if (Verbose) std::cerr << FindingsText(Result.Findings);
      std::cerr << WarningLines(Result.Findings, Fields.Reading, CommandLineReadingChoice);
      return 0;
    }
  } catch (const std::exception &Error) {
    Window.ClearProgress();
    std::cerr << StandardErrorText(Error.what()) << '\n';
    return 1;
  }
  return 0;
}

// What the arguments ask for: the fields and choices of a run, and how to go about it.
struct TCommand {
  TRunFields Fields{"", "", "360", "5", "10.0", "", "M2"};
  bool Verbose = false;
  bool Check = false;
};

// The choices as the parser takes them: words, checked against their lists, turned into the
// fields' enumerations after parsing (the help and the parser's messages then show them as words).
struct TChoiceWords {
  std::string Reading = "exact";
  std::string Dialect = "linuxcnc";
  std::string RotaryAxis = "A";
  std::string ToolShape = "none";
  std::string Finish = "indexed";
  bool RotaryAxisGiven = false;
  bool OutputGiven = false;
  bool PitchGiven = false;
};

// The parsed choices into Command's fields, with the command line's own words for its hints; an
// exit status for a combination no run takes, nothing otherwise.
std::optional<int> TakeChoices(const TChoiceWords &Words, TCommand &Command) {
  TRunFields &Fields = Command.Fields;
  Fields.Reading = Words.Reading == "cam" ? rdCam : rdExact;
  Fields.Dialect = Words.Dialect == "grbl" ? dlGrbl : Words.Dialect == "grbl-y" ? dlGrblY : dlLinuxCnc;
  Fields.Rotary.Letter = Words.RotaryAxis == "B" ? rlB : rlA;
  // Stock grbl has no rotary axis of its own: a B asked for is a machine set up otherwise.
  if (Fields.Dialect == dlGrblY && Words.RotaryAxisGiven && Fields.Rotary.Letter == rlB) {
    std::cerr << "--rotary-axis B does not apply to --dialect grbl-y, which turns the rotary with Y words\n"
              << "Run with --help for more information.\n";
    return 1;
  }
  Fields.Finish = Words.Finish == "spiral" ? fnSpiral : fnIndexed;
  // A pitch with indexed finishing would be dropped without a word.
  if (Fields.Finish != fnSpiral && Words.PitchGiven) {
    std::cerr << "--pitch applies to --finish spiral\n"
              << "Run with --help for more information.\n";
    return 1;
  }
  Fields.ReversedChoice = "use --reverse-rotary";
  Fields.ToolShape = Words.ToolShape == "flat"   ? tsFlat
                     : Words.ToolShape == "ball" ? tsBall
                     : Words.ToolShape == "v"    ? tsVee
                                                 : tsNone;
  Fields.OutlineChoice = "see --outline";
  Fields.ReadingChoice = CommandLineReadingChoice;
  // Only a missing OUTPUT gets the default name: one given empty is refused as the window's empty field is.
  if (!Command.Check && !Words.OutputGiven) Fields.OutputPath = DefaultOutputName(Fields.InputPath);
  return std::nullopt;
}

// Parses the arguments into Command; an exit status when there is nothing to run (a usage
// error is 1, --help and --version 0), nothing otherwise.
std::optional<int> ParseArguments(int argc, char **argv, TCommand &Command) {
  TRunFields &Fields = Command.Fields;
  TChoiceWords Words;

  CLI::App App{"Tornaline: turns a 2D profile fragment into a G-code program that cuts it again and again\n"
               "around a rotary A axis (input X -> output X, input Y -> output Z).",
               "tornaline-cli"};
  App.set_version_flag("--version", std::string("tornaline-cli ") + TORNALINE_VERSION);
  App.add_option("--total-angle", Fields.TotalAngleText, "Total angle to be profiled, degrees")->capture_default_str();
  auto *StepAngleOption =
      App.add_option("--step-angle", Fields.StepAngleText, "Angle between passes, degrees")->capture_default_str();
  App.add_option("--clearance", Fields.ClearanceText, "Z of the clearance plane, mm")->capture_default_str();
  App.add_option("--header", Fields.Header, "One G-code line near the top of the output (for example F300)");
  App.add_option("--footer", Fields.Footer, "One G-code line at the end of the output")->capture_default_str();
  App.add_option("--reading", Words.Reading,
                 "How INPUT is read: exact (the narrow dialect: one blank between words, no modal motion, absolute "
                 "I J) or cam (as controllers read CAM output: modal motion, words run together, relative I J, R "
                 "arcs, \";\" comments)")
      ->transform(CLI::IsMember(std::vector<std::string>{"exact", "cam"}, CLI::ignore_case).description(""))
      ->type_name("exact|cam")
      ->capture_default_str();
  App.add_option("--dialect", Words.Dialect,
                 "The controllers the output is written for: linuxcnc (LinuxCNC, Mach: absolute arc centres, G64), "
                 "grbl (grblHAL, FluidNC: relative arc centres, G52 and G92 offsets added to the coordinates; "
                 "G61, G64, G50 to G52, G92, M48, M49 and lone P and R lines left out) or grbl-y (stock grbl 1.1 "
                 "with the rotary wired to the Y port: as grbl, every angle written as a Y word in degrees)")
      ->transform(
          CLI::IsMember(std::vector<std::string>{"linuxcnc", "grbl", "grbl-y"}, CLI::ignore_case).description(""))
      ->type_name("linuxcnc|grbl|grbl-y")
      ->capture_default_str();
  auto *RotaryAxisOption =
      App.add_option("--rotary-axis", Words.RotaryAxis, "The rotary axis's letter for linuxcnc and grbl (grbl-y writes Y)")
          ->transform(CLI::IsMember(std::vector<std::string>{"A", "B"}, CLI::ignore_case).description(""))
          ->type_name("A|B")
          ->capture_default_str();
  App.add_flag("--reverse-rotary", Fields.Rotary.Reversed,
               "Write every angle negated, for a rotary axis that turns the other way");
  App.add_flag("--unwind", Fields.Rotary.Unwind,
               "Turn the rotary axis back to angle 0 at the clearance plane after the last pass (after a "
               "spiral, back through all its turns)");
  App.add_option("--stock-diameter", Fields.StockDiameterText,
                 "Diameter of the stock, mm: the output's Z 0 is then the rotary axis and the fragment's Y the "
                 "part's radius; a profile outside the stock is refused");
  App.add_option("--roughing-depth", Fields.RoughingDepthText,
                 "Depth of each roughing layer, mm (0: none), cut from the stock down to the profile before the "
                 "finishing passes; needs --stock-diameter");
  // The stepover sets the step angle: both given, one of them would be dropped without a word.
  App.add_option("--stepover", Fields.StepoverText,
                 "Distance between passes at the stock surface, mm, in place of --step-angle "
                 "(step angle = 360 * stepover / (pi * diameter)); needs --stock-diameter")
      ->excludes(StepAngleOption);
  App.add_option("--scallop", Fields.ScallopText,
                 "The highest ridge left between passes, mm, in place of --step-angle: the largest step angle "
                 "whose scallop stays at or under it for the tool on the part's largest radius; needs --tool")
      ->excludes(StepAngleOption)
      ->excludes("--stepover");
  App.add_option("--stl", Fields.StlPath,
                 "Also write the simulated part as a binary STL file, mm (with --check, the only file written); "
                 "an existing file is never overwritten");
  App.add_option("--tool", Words.ToolShape,
                 "The cutter: none (the fragment is the tool tip's path), flat (flat end mill), ball (ball end "
                 "mill) or v (V-bit)")
      ->transform(CLI::IsMember(std::vector<std::string>{"none", "flat", "ball", "v"}, CLI::ignore_case).description(""))
      ->type_name("none|flat|ball|v")
      ->capture_default_str();
  App.add_option("--tool-diameter", Fields.ToolDiameterText, "Diameter of the cutter, mm; needs --tool");
  App.add_option("--tool-angle", Fields.ToolAngleText, "Included angle of the V-bit, degrees (default 90)");
  App.add_flag("--outline", Fields.Outline,
               "The fragment draws the part's outline (X along the axis, Y the radius): the tool's tip follows "
               "the path that keeps the tool on or above it; needs --tool");
  App.add_option("--finish", Words.Finish,
                 "How the part is finished after the roughing layers: indexed (forward and reverse passes over the "
                 "angles) or spiral (one continuous helix: the rotary turns while X advances --pitch a turn and Z "
                 "follows the profile, every move in inverse time, G93, at the feed along the surface); spiral "
                 "needs --stock-diameter")
      ->transform(CLI::IsMember(std::vector<std::string>{"indexed", "spiral"}, CLI::ignore_case).description(""))
      ->type_name("indexed|spiral")
      ->capture_default_str();
  auto *PitchOption =
      App.add_option("--pitch", Fields.PitchText, "Distance along X a turn of the spiral, mm; needs --finish spiral");
  App.add_flag("--verbose", Command.Verbose, "Print the status texts, and what the input check found, on stderr");
  auto *CheckFlag = App.add_flag("--check", Command.Check,
                                 "Read INPUT only and write no file: print what the reader passed over or read in a "
                                 "way you may not expect, then a summary of the job");
  App.add_option("INPUT", Fields.InputPath, "The G-code fragment that traces the profile")->required();
  auto *OutputOption =
      App.add_option("OUTPUT", Fields.OutputPath, "The program to write (default: INPUT with \" Profile.nc\")");
  CheckFlag->excludes(OutputOption);
  try {
    App.parse(argc, argv);
  } catch (const CLI::ParseError &Error) {
    // The parser's message and its pointer to --help; every usage error is status 1.
    return App.exit(Error) == 0 ? 0 : 1;
  }
  Words.RotaryAxisGiven = RotaryAxisOption->count() > 0;
  Words.OutputGiven = OutputOption->count() > 0;
  Words.PitchGiven = PitchOption->count() > 0;
  return TakeChoices(Words, Command);
}

} // namespace

int main(int argc, char **argv) {
  TCommand Command;
  if (const auto Status = ParseArguments(argc, argv, Command)) return *Status;
  return Command.Check ? CheckInput(Command.Fields) : Convert(Command.Fields, Command.Verbose);
}
