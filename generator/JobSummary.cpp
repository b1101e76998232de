#include "generator/JobSummary.h"

namespace tornaline {

// Placeholder until the summary is worked out: no motion, nothing to say.
TJobSummary SummariseJob(const TParsedProgram &, const TJobSettings &) { return {}; }

std::string SummaryText(const TJobSummary &) { return {}; }

} // namespace tornaline
