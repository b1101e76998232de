// G codes that set the machine up rather than move it: dwell, planes, units, compensation
// and path mode. The output program fixes its own plane, units and compensation, so little
// of these is kept.
#include "reader/ReadingCheck.h"
#include "reader/WordHandlers.h"
#include "reader/WordValue.h"

namespace tornaline {

void Dwell(TScanContext &Scan) {
  double Seconds = 0.0;
  TArgumentWord Word;
  // The last P counts. Trimming after each lets several blanks stand between P words.
  for (std::size_t WordStart = Scan.Rest.Pos; TakeArgumentWord(Scan.Rest, "P", false, Word);
       WordStart = Scan.Rest.Pos) {
    if (Scan.Check) CheckArgumentWord(Scan, WordStart, Word);
    Seconds = WordValueOf(Word.ValueText); // whatever unit P means, never scaled
    Trim(Scan.Rest);
  }
  if (Scan.Check) CheckCutOff(Scan, "P", "the dwell gets no time, and the P is left out of the output");
  AppendWordItem(Scan, 'G').StartX = Seconds;
}

void PlaneSelection(TScanContext &Scan, int Code) {
  // Any plane is read as XY; the other two can only be reported.
  if (Code == 17) AppendWordItem(Scan, 'G');
  else Scan.Problems.push_back(Code == 18 ? etXZPlane : etYZPlane);
}

void InchUnits(TScanContext &Scan) { Scan.State.Inches = true; }

void MillimetreUnits(TScanContext &Scan) {
  Scan.State.Inches = false;
  AppendWordItem(Scan, 'G');
}

void PlainGItem(TScanContext &Scan) { AppendWordItem(Scan, 'G'); }

// Compensation is never carried into the output: the path is cut as programmed.
void CutterCompensation(TScanContext &Scan) { SkipArgumentWords(Scan.Rest, "DP"); }

void LengthCompensation(TScanContext &Scan) { SkipArgumentWords(Scan.Rest, "H"); }

void PathMode(TScanContext &Scan, int Code) {
  TReaderState &State = Scan.State;
  const TPathMode NewMode = Code == 61 ? pmExactStop : pmContinuous;
  // CAM programs give G64 its tolerances; the output keeps its own path mode, so they are read
  // and not written back.
  if (Code == 64 && Scan.Reading == rdCam) SkipArgumentWords(Scan.Rest, "PQ");
  TGCodeDefinition &Item = AppendWordItem(Scan, 'G');
  Item.StartX = State.PathMode;
  Item.EndX = NewMode;
  State.PathMode = NewMode;
}

} // namespace tornaline
