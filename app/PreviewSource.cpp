/*
 * Keeps a TPreviewSource in step with the window's fields while doing no more work than a change
 * calls for. FollowFields first settles whether there is a file at all, then compares its path,
 * time, reading and tool with those noted at the last reading. A match leads to FollowJobFields on
 * the program already held; anything else leads to Forget and a fresh read. FollowSpiral comes
 * last on both ways, because it builds on the program and shape just settled.
 */
#include "app/PreviewSource.h"

#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

#include "base/TextNumbers.h"

namespace tornaline {

namespace {

// Shape becomes an empty shape rather than null, so it can be dereferenced in any status.
// Summaries is counted up and not reset, which tells a view that what it kept is out of date.
void Forget(TPreviewSource &Source, TPreviewStatus Status) {
  ++Source.Summaries;
  Source.Status = Status;
  Source.Message.clear();
  Source.Input = {};
  Source.LineFindings.clear();
  Source.Shape = std::make_shared<const TPreviewShape>();
  Source.OutlineShape = nullptr;
  Source.Spiral = nullptr;
  Source.ReadPath.clear();
  Source.ReadTime = {};
  Source.ReadAs = rdExact;
  Source.ReadTool = {};
  Source.ReadOutline = false;
}

// The same figures and job findings as a reading with these fields would give.
void FollowJobFields(TPreviewSource &Source, const TRunFields &Fields) {
  TInputPreview &Input = Source.Input;
  SummariseInput(Input, Fields);
  ++Source.Summaries;
  const TJobSettings Settings = PreviewJob(Fields, Input).Settings;
  // Starting again from the line findings keeps the job findings of earlier fields from piling up.
  Input.Findings = Source.LineFindings;
  for (TFinding &Finding : JobFindings(Input.Program, Settings, Input.Summary.Check))
    Input.Findings.push_back(std::move(Finding));
}

// The tool's findings, and with the outline the program itself, come of the tool's fields.
bool SameTool(const TPreviewSource &Source, const TRunFields &Fields) {
  const TJobSettings Settings = JobOfFields(Fields).Settings;
  const TTool &Tool = Settings.Tool;
  return Tool.Shape == Source.ReadTool.Shape && Tool.Diameter == Source.ReadTool.Diameter &&
         Tool.Angle == Source.ReadTool.Angle && Settings.Outline == Source.ReadOutline;
}

// The helix the finishing's fields ask for, worked out again only when they change.
void FollowSpiral(TPreviewSource &Source, const TRunFields &Fields) {
  const TJobSettings Settings = JobOfFields(Fields).Settings;
  // Written as a negated comparison so that a pitch that is not a number is turned away too.
  if (Source.Status != psRead || Settings.Finish != fnSpiral || !(Settings.Pitch > 0.0) || !Settings.Stock.Given()) {
    Source.Spiral = nullptr;
    return;
  }
  // The program needs no comparing here: a new reading goes through Forget, which drops the old
  // spiral.
  if (Source.Spiral && Source.SpiralPitch == Settings.Pitch && Source.SpiralRadius == Settings.Stock.Radius()) return;
  Source.SpiralPitch = Settings.Pitch;
  Source.SpiralRadius = Settings.Stock.Radius();
  Source.Spiral = std::make_shared<const TSpiralPath>(SpiralPath(Source.Input.Program, Settings.Pitch,
                                                                 Source.Shape->Start.X, Settings.Stock.Radius(),
                                                                 HUGE_VAL, MostPreviewSpiralMoves));
}

} // namespace

bool FollowFields(TPreviewSource &Source, const TRunFields &Fields) {
  if (Fields.InputPath.empty()) {
    Forget(Source, psNoInput);
    return false;
  }
  if (!FileExists(Fields.InputPath)) {
    Forget(Source, psMissing);
    return false;
  }
  // Taken before the read: a file rewritten while it is read shows a newer time next time.
  std::error_code Error;
  const auto Time = std::filesystem::last_write_time(Fields.InputPath, Error);
  // If the time cannot be had, nothing counts as unchanged and the file is read again.
  if (Source.Status == psRead && !Error && Source.ReadPath == Fields.InputPath && Source.ReadTime == Time &&
      Source.ReadAs == Fields.Reading && SameTool(Source, Fields)) {
    FollowJobFields(Source, Fields);
    FollowSpiral(Source, Fields);
    return false;
  }
  Forget(Source, psUnreadable); // the old program goes before the new one is read
  ++Source.Summaries;
  try {
    Source.Input = Source.ReadInput(Fields);
    Source.Shape = std::make_shared<const TPreviewShape>(PreviewShape(Source.Input.Program));
    if (!Source.Input.Outline.empty())
      Source.OutlineShape = std::make_shared<const TPreviewShape>(PreviewShape(Source.Input.Outline));
    // Kept apart because FollowJobFields later replaces the job's findings and puts these back in
    // front.
    for (const TFinding &Finding : Source.Input.Findings)
      if (!IsJobFinding(Finding)) Source.LineFindings.push_back(Finding);
    Source.Status = psRead;
    Source.ReadPath = Fields.InputPath;
    Source.ReadTime = Time;
    Source.ReadAs = Fields.Reading;
    const TJobSettings Settings = JobOfFields(Fields).Settings;
    Source.ReadTool = Settings.Tool;
    Source.ReadOutline = Settings.Outline;
  } catch (const std::exception &Failure) {
    // Clears what a failure halfway left behind. The message is set afterwards, since Forget
    // empties it.
    Forget(Source, psUnreadable);
    Source.Message = Failure.what();
  }
  FollowSpiral(Source, Fields);
  // True after a failed reading as well.
  return true;
}

} // namespace tornaline
