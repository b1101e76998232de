#pragma once
// One conversion, from the field texts to the output file: the checks before the run, the
// locked window, the comment header, reading, generating, saving, the problem report; and the
// one road of its refusals, which the preview and the command line's --check take as well.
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
#include "run/JobFields.h"

namespace tornaline {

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
  std::string CutLine;   // the simulated cut's "cut: ..." line, when written and a pass cuts over the part
};

// The largest output a run writes: one byte less than 4 GiB (in a browser, 1 GiB).
constexpr std::uint64_t MaxOutputBytes = OutputFileLimit.Bytes;

// The refusal a run makes of a job, in the run's order: that of the fields (Job.Refusal), else
// that of the reading (a TRunRefusal's text), else an output of more than MaxOutputBytes, else
// one of the passes: a value that is no number, a profile that leaves the stock, roughing layers
// beyond the passes a run writes, a clearance plane not above everything they cut; else that of
// the simulated cut (CutRefusal: a rapid that would cut, run/CutRun), asked only of passes
// refused for nothing before it. The run asks it before it writes; the preview, --check and the
// page ask it of what they read. The paths are the run's own (two names, an input that is a
// plain file, an output that does not exist, an STL file that does not exist).
std::optional<std::string> RunRefusal(const TFieldJob &Job, const std::optional<std::string> &ReadingRefusal,
                                      std::uint64_t OutputBytes, const TPassCheck &Check,
                                      const std::optional<std::string> &CutRefusal = std::nullopt);

// Why the simulated part cannot be written to StlPath before anything is written: it exists,
// or it is named as the input or the output; nothing when it can (or none is asked for).
std::optional<std::string> StlFileRefusal(const TRunFields &Fields);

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
