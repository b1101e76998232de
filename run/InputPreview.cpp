#include "run/InputPreview.h"

#include <utility>

#include "generator/Scaling.h"
#include "run/ToolPath.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "base/RunError.h"

namespace tornaline {

std::optional<std::string> PreviewRefusal(const TRunFields &Fields, const TInputPreview &Preview) {
  return RunRefusal(JobOfFields(Fields), Preview.ReadingRefusal, Preview.Summary.OutputBytes, Preview.Summary.Check);
}

TInputPreview PreviewInput(const TRunFields &Fields) {
  TInputPreview Preview;
  // A FIFO or a device is refused as a run would refuse it, never opened; a missing file is
  // left to the load, which cannot open it.
  if (FileExists(Fields.InputPath))
    if (const auto Refusal = InputFileRefusal(Fields.InputPath)) throw TRunError(*Refusal);
  TInputLines Lines;
  LoadLines(Fields.InputPath, Lines);
  TReaderState State;
  TSilentWindow Window;
  try {
    ReadProgram(Lines, Preview.Program, Preview.Problems, State, Window, Preview.Findings, Fields.Reading);
  } catch (const TRunRefusal &Refusal) {
    // What was read up to the refusal would show a profile the run never cuts.
    Preview.Program.clear();
    Preview.Problems.clear();
    Preview.Findings.clear();
    Preview.ReadingRefusal = Refusal.what();
  }
  // The scaled path is the one the passes cut, and the one to see.
  ApplyScaling(Preview.Program);
  if (Lines.NulLine() > 0) Preview.Findings.push_back(NulByteFinding(Lines.NulLine(), Lines.UnreadBytes()));
  const TFieldJob Job = JobOfFields(Fields);
  const TJobSettings &Settings = Job.Settings;
  // Read as the part's outline, the fragment gives way to the tool tip's path, as in the run.
  if (Settings.Outline) Preview.Outline = Preview.Program;
  for (TFinding &Finding : ApplyTool(Preview.Program, Settings, Fields.OutlineChoice))
    Preview.Findings.push_back(std::move(Finding));
  Preview.Summary = SummariseJob(Preview.Program, Settings);
  Preview.Refusal = RunRefusal(Job, Preview.ReadingRefusal, Preview.Summary.OutputBytes, Preview.Summary.Check);
  // Findings about the job as a whole come after those of the lines.
  for (TFinding &Finding : JobFindings(Preview.Program, Settings, Preview.Summary.Check))
    Preview.Findings.push_back(std::move(Finding));
  return Preview;
}

} // namespace tornaline
