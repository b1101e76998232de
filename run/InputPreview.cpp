#include "run/InputPreview.h"

#include <utility>

#include "generator/Scaling.h"
#include "run/ToolPath.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "base/InputLines.h"
#include "base/RunError.h"

namespace tornaline {

TFieldJob PreviewJob(const TRunFields &Fields, const TInputPreview &Preview) {
  TFieldJob Job = JobOfFields(Fields);
  if (!Preview.ReadingRefusal) ApplyScallop(Job, Preview.Program, Preview.Outline);
  return Job;
}

std::optional<std::string> PreviewRefusal(const TRunFields &Fields, const TInputPreview &Preview) {
  return RunRefusal(PreviewJob(Fields, Preview), Preview.ReadingRefusal, Preview.Summary.OutputBytes,
                    Preview.Summary.Check, Preview.Cut.Refusal);
}

void SummariseInput(TInputPreview &Preview, const TRunFields &Fields) {
  const TFieldJob Job = PreviewJob(Fields, Preview);
  const TJobSettings &Settings = Job.Settings;
  Preview.ScallopNote = Job.Refusal ? std::nullopt : ScallopNote(Settings, Preview.Program, Preview.Outline);
  Preview.Summary = SummariseJob(Preview.Program, Settings);
  Preview.Cut = {};
  Preview.Refusal = RunRefusal(Job, Preview.ReadingRefusal, Preview.Summary.OutputBytes, Preview.Summary.Check);
  if (Preview.Refusal) return;
  if (Preview.Summary.HasMotion && SimulatesCut(Settings)) {
    Preview.Cut = CutOfJob(Preview.Program, Settings.Outline ? Preview.Outline : TParsedProgram{}, Settings);
    Preview.Refusal = Preview.Cut.Refusal;
  }
  // An STL asked for of a cut that leaves nothing is refused as the run refuses it.
  if (!Preview.Refusal && !Fields.StlPath.empty() && Preview.Cut.Cut.Surface.Empty()) Preview.Refusal = NoStlRefusal();
}

std::string PreviewSummaryText(const TInputPreview &Preview) {
  std::string Text = SummaryText(Preview.Summary);
  if (Preview.Cut.Line.empty()) return Text;
  if (!Text.empty() && Text.back() != '\n') Text += '\n';
  return Text + Preview.Cut.Line;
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
  SummariseInput(Preview, Fields);
  // Findings about the job as a whole come after those of the lines.
  for (TFinding &Finding : JobFindings(Preview.Program, PreviewJob(Fields, Preview).Settings, Preview.Summary.Check))
    Preview.Findings.push_back(std::move(Finding));
  return Preview;
}

} // namespace tornaline
