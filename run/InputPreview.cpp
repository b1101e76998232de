#include "run/InputPreview.h"

#include <utility>

#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "base/TextNumbers.h"

namespace tornaline {

namespace {

class TNoWindow : public TWindowOperations {
public:
  void ShowMessageBox(const std::string &, const std::string &) override {}
  void SetStatus(const std::string &) override {}
  void RefreshWindow() override {}
  void RefreshStatus() override {}
  void SetInputsEnabled(bool) override {}
};

} // namespace

TInputPreview PreviewInput(const TRunFields &Fields) {
  TInputPreview Preview;
  Preview.Refusal = NumberFieldRefusal(Fields);
  TInputLines Lines;
  LoadLines(Fields.Edit1, Lines);
  TReaderState State;
  TNoWindow Window;
  ReadProgram(Lines, Preview.Program, Preview.Problems, State, Window, Preview.Findings, Fields.Reading);
  const TJobSettings Settings{TextToValue(Fields.Edit3, 360.0), TextToValue(Fields.Edit4, 5.0),
                              TextToValue(Fields.Edit5, 0.0), Fields.Header, Fields.Footer, Fields.Dialect};
  Preview.Summary = SummariseJob(Preview.Program, Settings);
  // Findings about the job as a whole come after those of the lines.
  for (TFinding &Finding : JobFindings(Preview.Program, Settings)) Preview.Findings.push_back(std::move(Finding));
  return Preview;
}

} // namespace tornaline
