#pragma once
// One conversion, from the seven field texts to the output file: the checks before the run,
// the locked window, the comment header, reading, generating, saving, the problem report.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "generator/GenerateProfile.h"
#include "generator/JobSummary.h"
#include "generator/PassCheck.h"
#include "reader/GCodeDefinition.h"
#include "base/ConversionOptions.h"
#include "base/Findings.h"
#include "base/OutputFile.h"
#include "base/ProblemReport.h"
#include "base/WindowOperations.h"

namespace tornaline {

// The seven field texts, as typed.
struct TRunFields {
  std::string InputPath;
  std::string OutputPath;
  std::string TotalAngleText; // degrees
  std::string StepAngleText;  // degrees
  std::string ClearanceText;  // Z of the clearance plane, mm
  std::string Header;         // one line near the top of the output
  std::string Footer;         // one line at its end
  TReading Reading = rdExact;
  TDialect Dialect = dlLinuxCnc;
  TRotaryAxis Rotary = {}; // the rotary axis's letter, sense of turning and unwinding
  // Gather the input check's findings while reading (a problem report shows them, and the
  // command line's warnings count them). Off, the reading gathers nothing.
  bool CheckInput = true;
  // The stock, optional: empty texts give none, and the output of today.
  std::string StockDiameterText = {}; // mm; the output's Z 0 is then the rotary axis, the fragment's Y the radius
  std::string RoughingDepthText = {}; // mm a layer, 0 for none; needs a stock
  std::string StepoverText = {};      // mm at the stock surface, in place of the angular step; needs a stock
};

enum TRunOutcome : std::uint8_t {
  roRefused,              // a check failed; nothing was read or written
  roFinished,             // written, no problems
  roFinishedWithProblems, // written; Message holds the problem report (empty when the input had no
                          // problems but the controller refuses lines of the output)
};

struct TRunResult {
  TRunOutcome Outcome = roFinished;
  std::string Message;   // the refusal, or the problem report
  TProblemList Problems; // what the report lists
  TFindings Findings;    // what the input check found while reading
};

// The largest output a run writes: one byte less than 4 GiB (in a browser, 1 GiB).
constexpr std::uint64_t MaxOutputBytes = OutputFileLimit.Bytes;

// The first check that refuses the fields, with its message; nothing when all pass.
std::optional<std::string> RefusalOf(const TRunFields &Fields);

// The refusal of a header that turns the rotary wired to the Y port; nothing for the other
// controllers, or a header without a Y word.
std::optional<std::string> HeaderRotaryRefusal(const TRunFields &Fields);

// The checks of the number fields alone (total, the stock's three, step, the step's sign, the
// number of passes, the clearance plane against the stock).
std::optional<std::string> NumberFieldRefusal(const TRunFields &Fields);

// The stock the fields give (none when its diameter is not given).
TStock StockOf(const TRunFields &Fields);

// The angle between passes: from the stepover at the stock surface when one is given
// (360 * s / (pi * D)), else from the angular step field.
double StepAngleOf(const TRunFields &Fields);

// The values a run takes from the fields (an empty clearance field counts as 0).
TJobSettings JobSettingsOfFields(const TRunFields &Fields);

// What the stepover makes of the step angle, for the user to see before a run: "stepover
// 2 mm on a 40 mm stock: a step angle of 5.7296 degrees"; nothing without a stepover or
// with fields a run refuses.
std::optional<std::string> StepoverNote(const TRunFields &Fields);

// The bytes a job writes at most, from its pass blocks.
std::uint64_t OutputSizeBound(const TProfilePasses &Passes, const TJobSettings &Settings);

// A refusal when the job would write more than MaxOutputBytes.
std::optional<std::string> OutputSizeRefusal(const TParsedProgram &Program, const TProfilePasses &Passes,
                                             const TJobSettings &Settings);

// The refusal of passes that hold a value that is no number, of a profile that leaves the stock,
// of roughing layers beyond the passes a run writes, or of passes whose clearance plane is not
// above everything they cut; nothing when the check finds none, or no pass is written.
std::optional<std::string> PassRefusal(const TPassCheck &Check);

// Runs one conversion. A refusal shows its message and returns, also one the reading finds
// (TRunRefusal). A file or memory failure raises TRunError after the window has been
// unlocked, and leaves no output file behind.
TRunResult ProfileRun(const TRunFields &Fields, TWindowOperations &Window);

// Why Path cannot be read as the input, found without opening it: it does not exist (a folder
// counts as missing), or it is no plain file; nothing when it can.
std::optional<std::string> InputFileRefusal(const std::string &Path);

// True when Path names an existing file (a folder does not count).
bool FileExists(const std::string &Path);

// The output name offered for an input: its extension (from the last "." after the last "/")
// replaced by " Profile.nc", or " Profile.nc" appended when it has none.
std::string DefaultOutputName(const std::string &InputPath);

} // namespace tornaline
