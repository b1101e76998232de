#pragma once
// Reads an input file the way a run would, without writing anything: the parsed program, the
// problems, the findings of the input check and the summary of the job the fields would give.
// The window's preview and `tornaline-cli --check` stand on it.
#include <optional>
#include <string>

#include "generator/JobSummary.h"
#include "reader/GCodeDefinition.h"
#include "run/ConversionRun.h"
#include "run/CutRun.h"
#include "base/Findings.h"
#include "base/ProblemReport.h"

namespace tornaline {

struct TInputPreview {
  std::optional<std::string> Refusal; // what a run would refuse, with its message: a field, the reading, the size, the passes
  std::optional<std::string> ReadingRefusal; // what the reading refuses (TRunRefusal), whatever the fields
  TParsedProgram Program; // read as the part's outline, the tool tip's path over it
  TParsedProgram Outline; // then the fragment as read; empty otherwise
  TProblemList Problems;
  TFindings Findings;
  TJobSummary Summary;
  TJobCut Cut; // the job's cut simulated, when nothing before it refuses the job
  std::optional<std::string> ScallopNote; // the step a scallop height gives (ScallopNote)
};

// Reads Fields.InputPath with the number fields, header and footer of Fields (its OutputPath is not used).
// The findings are the reader's, then where a NUL byte ended the text, then those about the
// job: no movement, no feed in force at the output's first feed move. Raises TRunError
// "Cannot open file <path>" when the input cannot be read, and the run's refusal when it is no
// plain file. A reading that refuses the file leaves the program empty and says why in
// ReadingRefusal.
TInputPreview PreviewInput(const TRunFields &Fields);

// The refusal a run with Fields would give the program Preview read with them (RunRefusal):
// that of the fields, else that of the reading, the output's size, the passes or the cut.
std::optional<std::string> PreviewRefusal(const TRunFields &Fields, const TInputPreview &Preview);

// The job's figures for Fields over the program Preview read: the step a scallop height gives,
// the summary, the simulated cut and the refusal, an STL asked for of a cut that leaves
// nothing among them (a window whose fields change asks it again of the same reading).
void SummariseInput(TInputPreview &Preview, const TRunFields &Fields);

// The job's field values as a run reads them for the program Preview read: the fields', with
// the step a scallop height gives.
TFieldJob PreviewJob(const TRunFields &Fields, const TInputPreview &Preview);

// The summary's text with the cut's line after it ("cut: ..."), when the cut was simulated.
std::string PreviewSummaryText(const TInputPreview &Preview);

} // namespace tornaline
