#pragma once
// One conversion, from the seven field texts to the output file: the checks before the run,
// the locked window, the comment header, reading, generating, saving, the problem report.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "run/ConversionOptions.h"
#include "run/InputCheck.h"
#include "run/ProblemReport.h"
#include "run/WindowOperations.h"

namespace tornaline {

// The seven field texts, as typed.
struct TRunFields {
  std::string Edit1;  // input file
  std::string Edit2;  // output file
  std::string Edit3;  // total angle, degrees
  std::string Edit4;  // angular step, degrees
  std::string Edit5;  // Z of the clearance plane, mm
  std::string Header; // one line near the top of the output
  std::string Footer; // one line at its end
  TReading Reading = rdExact;
  TDialect Dialect = dlLinuxCnc;
};

enum class TRunOutcome : std::uint8_t {
  Refused,               // a check failed; nothing was read or written
  Finished,              // written, no problems
  FinishedWithProblems,  // written; Message holds the problem report
};

struct TRunResult {
  TRunOutcome Outcome = TRunOutcome::Finished;
  std::string Message;   // the refusal, or the problem report
  TProblemList Problems; // what the report lists
  TFindings Findings;    // what the input check found while reading
};

// More passes than any real job needs (a step of 0.01 degree all the way round).
constexpr std::size_t MaxPasses = 36000;

// The first check that refuses the fields, with its message; nothing when all pass.
std::optional<std::string> RefusalOf(const TRunFields &Fields);

// The checks of the angle fields alone (total, step, the step's sign, the number of passes).
std::optional<std::string> NumberFieldRefusal(const TRunFields &Fields);

// The six comment lines at the top of every output.
std::string CommentHeaderLine(int Number, double TotalAngle, double StepAngle, double ZAxisClearance);

// Runs one conversion. A refusal shows its message and returns. A file or memory failure
// raises TRunError after the window has been unlocked, and leaves no output file behind.
TRunResult ProfileRun(const TRunFields &Fields, TWindowOperations &Window);

// True when Path names an existing file (a folder does not count).
bool FileExists(const std::string &Path);

// The output name offered for an input: its extension (from the last "." after the last "/")
// replaced by " Profile.nc", or " Profile.nc" appended when it has none.
std::string DefaultOutputName(const std::string &InputPath);

} // namespace tornaline
