#include "run/InputPreview.h"

#include <utility>

#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "base/TextNumbers.h"

namespace tornaline {

std::optional<std::string> PreviewRefusal(const TRunFields &Fields, const TJobSummary &Summary) {
  if (auto Refusal = NumberFieldRefusal(Fields)) return Refusal;
  return PassRefusal(Summary.Check);
}

TInputPreview PreviewInput(const TRunFields &Fields) {
  TInputPreview Preview;
  TInputLines Lines;
  LoadLines(Fields.InputPath, Lines);
  TReaderState State;
  TSilentWindow Window;
  ReadProgram(Lines, Preview.Program, Preview.Problems, State, Window, Preview.Findings, Fields.Reading);
  const TJobSettings Settings{TextToValue(Fields.TotalAngleText, 360.0), TextToValue(Fields.StepAngleText, 5.0),
                              TextToValue(Fields.ClearanceText, 0.0), Fields.Header, Fields.Footer, Fields.Dialect};
  Preview.Summary = SummariseJob(Preview.Program, Settings);
  Preview.Refusal = PreviewRefusal(Fields, Preview.Summary);
  // Findings about the job as a whole come after those of the lines.
  for (TFinding &Finding : JobFindings(Preview.Program, Settings)) Preview.Findings.push_back(std::move(Finding));
  return Preview;
}

} // namespace tornaline
