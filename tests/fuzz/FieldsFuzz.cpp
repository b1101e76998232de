// Fuzzes the field texts as the page hands them over (any text a user types or a stored page
// setting holds; web/Binding.cpp copies them into the run's fields as they are) and what the
// engine reads them into: JobOfFields, StepoverNote, DefaultOutputName, then the job summary,
// the run's refusal and the preview's stock for a small profile with those settings.
//
// The input: each of the ten text fields in the binding's order, as a length byte and that many
// bytes, then one byte for the choices. What holds: a job the fields do not refuse has angles,
// a clearance and a stock that are numbers a controller reads, a header and a footer of one line
// each, and no more passes than a run writes; the default output name ends in " Profile.nc".
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shape/PreviewGeometry.h"
#include "generator/PreviewStock.h"
#include "generator/JobSummary.h"
#include "shape/PassAngles.h"
#include "generator/PassLine.h"
#include "run/ConversionRun.h"
#include "run/JobFields.h"
#include "support/ThreeLineProfile.h"

using namespace tornaline;

namespace {

[[noreturn]] void Fail(const std::string &What, const TRunFields &Fields) {
  std::fprintf(stderr, "%s\ntotal '%s' step '%s' clearance '%s' stock '%s' depth '%s' stepover '%s'\n", What.c_str(),
               Fields.TotalAngleText.c_str(), Fields.StepAngleText.c_str(), Fields.ClearanceText.c_str(),
               Fields.StockDiameterText.c_str(), Fields.RoughingDepthText.c_str(), Fields.StepoverText.c_str());
  std::abort();
}

// The text fields in the order of the binding's table.
std::string TRunFields::*const TextFields[] = {
    &TRunFields::InputPath,         &TRunFields::OutputPath,        &TRunFields::TotalAngleText,
    &TRunFields::StepAngleText,     &TRunFields::ClearanceText,     &TRunFields::Header,
    &TRunFields::Footer,            &TRunFields::StockDiameterText, &TRunFields::RoughingDepthText,
    &TRunFields::StepoverText,
};

bool Readable(double Value) { return std::isfinite(Value) && IsFixedForm(Value); }

void ExpectASoundJob(const TRunFields &Fields, const TFieldJob &Job) {
  const TJobSettings &Settings = Job.Settings;
  if (Job.Refusal) {
    if (Job.Refusal->empty()) Fail("an empty refusal", Fields);
    return;
  }
  if (!(Settings.TotalAngle > 0.0) || !Readable(Settings.TotalAngle)) Fail("a total angle that is no use", Fields);
  if (!(Settings.StepAngle > 0.0) || !std::isfinite(Settings.StepAngle)) Fail("a step that is no use", Fields);
  const std::uint64_t Passes = CountPasses(Settings.TotalAngle, Settings.StepAngle, MaxPasses);
  if (Passes == 0 || Passes > MaxPasses) Fail("passes a run does not write", Fields);
  if (!Readable(Settings.ZAxisClearance)) Fail("a clearance no controller reads", Fields);
  if (Settings.Header.find_first_of("\r\n") != std::string::npos ||
      Settings.Footer.find_first_of("\r\n") != std::string::npos)
    Fail("a header or footer of more than one line", Fields);
  const TStock &Stock = Settings.Stock;
  if (Stock.Given()) {
    if (!Readable(Stock.Diameter) || !(Stock.LayerDepth >= 0.0) || !Readable(Stock.LayerDepth))
      Fail("a stock no controller reads", Fields);
    if (!(WrittenValue(Settings.ZAxisClearance) > WrittenValue(Stock.Radius())))
      Fail("a clearance plane inside the stock", Fields);
  } else if (Stock.LayerDepth != 0.0 || Settings.Stepover != 0.0) {
    Fail("layers or a stepover without a stock", Fields);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  TRunFields Fields;
  Fields.ReversedChoice = "tick Reversed";
  std::size_t At = 0;
  for (std::string TRunFields::*const Field : TextFields) {
    if (At >= Size) break;
    const std::size_t Wanted = Data[At++];
    const std::size_t Length = std::min(Wanted, Size - At);
    Fields.*Field = std::string(reinterpret_cast<const char *>(Data + At), Length);
    At += Length;
  }
  const std::uint8_t Choices = At < Size ? Data[At] : 0;
  const TDialect Dialects[] = {dlLinuxCnc, dlGrbl, dlGrblY, dlLinuxCnc};
  Fields.Reading = Choices & 1 ? rdCam : rdExact;
  Fields.Dialect = Dialects[(Choices >> 1) & 3];
  Fields.Rotary = {Choices & 8 ? rlB : rlA, (Choices & 16) != 0, (Choices & 32) != 0};

  const std::string Name = DefaultOutputName(Fields.InputPath);
  if (Name.size() < 11 || Name.compare(Name.size() - 11, 11, " Profile.nc") != 0) Fail("output name " + Name, Fields);
  (void)StepoverNote(Fields);
  const TFieldJob Job = JobOfFields(Fields);
  ExpectASoundJob(Fields, Job);

  // The settings drive the passes: a small profile summed up and checked as the preview does,
  // while its passes are few enough to be counted quickly (a count goes pass by pass, through
  // lines that are the same in every pass but for the angle).
  const TStock &Stock = Job.Settings.Stock;
  const double Layers = Stock.LayerDepth > 0.0 ? std::ceil(Stock.Radius() / Stock.LayerDepth) : 0.0;
  const std::size_t Passes = CountPasses(Job.Settings.TotalAngle, Job.Settings.StepAngle, MaxPasses);
  if (!(static_cast<double>(Passes) * (Layers + 1.0) <= 10000.0)) return 0;
  const TParsedProgram &Program = test::ThreeLineProfile;
  const TJobSummary Summary = SummariseJob(Program, Job.Settings);
  (void)SummaryText(Summary);
  (void)RunRefusal(Job, std::nullopt, Summary.OutputBytes, Summary.Check);
  (void)JobFindings(Program, Job.Settings, Summary.Check);
  if (PreviewStock(Program, Stock).Levels.size() > MostPreviewLayers) Fail("more layer lines than a view draws", Fields);
  return 0;
}
