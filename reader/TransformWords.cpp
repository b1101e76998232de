// Scaling, offsets, work coordinates and rotation. None of them is applied to a motion: the
// scaling and offset words become records that the output carries back, G59 is passed over
// and a rotation is reported.
#include <array>

#include "reader/ReadingCheck.h"
#include "reader/WordHandlers.h"
#include "reader/WordValue.h"

namespace tornaline {

namespace {

// The six axes in the order of the item's fields: A, B, C, X, Y, Z.
using TAxisValues = std::array<double, 6>;
constexpr std::string_view AxisLetters = "ABCXYZ";

TAxisValues Scales(const TReaderState &S) { return {S.ScaleA, S.ScaleB, S.ScaleC, S.ScaleX, S.ScaleY, S.ScaleZ}; }
TAxisValues Offsets(const TReaderState &S) {
  return {S.OffsetA, S.OffsetB, S.OffsetC, S.OffsetX, S.OffsetY, S.OffsetZ};
}

void SetScales(TReaderState &S, const TAxisValues &V) {
  S.ScaleA = V[0], S.ScaleB = V[1], S.ScaleC = V[2], S.ScaleX = V[3], S.ScaleY = V[4], S.ScaleZ = V[5];
}
void SetOffsets(TReaderState &S, const TAxisValues &V) {
  S.OffsetA = V[0], S.OffsetB = V[1], S.OffsetC = V[2], S.OffsetX = V[3], S.OffsetY = V[4], S.OffsetZ = V[5];
}

void AppendTransformItem(TScanContext &Scan, const TAxisValues &Before, const TAxisValues &After) {
  TGCodeDefinition &Item = AppendWordItem(Scan, 'G');
  Item.StartA = Before[0], Item.StartB = Before[1], Item.StartC = Before[2];
  Item.StartX = Before[3], Item.StartY = Before[4], Item.StartZ = Before[5];
  Item.EndA = After[0], Item.EndB = After[1], Item.EndC = After[2];
  Item.EndX = After[3], Item.EndY = After[4], Item.EndZ = After[5];
}

// Axis words give the new value of their axis as written: factors and offsets are never
// scaled to millimetres. No trimming, so two blanks end the words.
TAxisValues ReadAxisWords(TScanContext &Scan, TAxisValues Values, const char *CutOffConsequence) {
  TArgumentWord Word;
  for (std::size_t WordStart = Scan.Rest.Pos; TakeArgumentWord(Scan.Rest, AxisLetters, false, Word);
       WordStart = Scan.Rest.Pos) {
    if (Scan.Check) CheckArgumentWord(Scan, WordStart, Word);
    Values[AxisLetters.find(Word.Letter)] = WordValueOf(Word.ValueText);
  }
  if (Scan.Check) CheckCutOff(Scan, AxisLetters, CutOffConsequence);
  return Values;
}

} // namespace

void CancelScaling(TScanContext &Scan) {
  const TAxisValues Ones = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  AppendTransformItem(Scan, Scales(Scan.State), Ones);
  SetScales(Scan.State, Ones);
}

void Scaling(TScanContext &Scan) {
  const TAxisValues Before = Scales(Scan.State);
  const TAxisValues After = ReadAxisWords(Scan, Before, "the scaling does not take them, and they are passed over");
  AppendTransformItem(Scan, Before, After);
  SetScales(Scan.State, After);
}

// G52 and G92 share one set of offsets; G92.1 and G92.2 land here too and, without axis
// words, record offsets that do not change.
void CoordinateOffset(TScanContext &Scan) {
  const TAxisValues Before = Offsets(Scan.State);
  const TAxisValues After = ReadAxisWords(Scan, Before, "the offset does not take them, and they are passed over");
  AppendTransformItem(Scan, Before, After);
  SetOffsets(Scan.State, After);
}

void WorkCoordinates(TScanContext &Scan) {
  SkipArgumentWords(Scan.Rest, "P");
  if (Scan.Check) NoteGroup(Scan, fkWorkOffset, "a work offset: passed over; the profile is read in the coordinates the file writes");
}

// The profile is read as written; the rotation can only be reported.
void Rotation(TScanContext &Scan) {
  Scan.Problems.push_back(etRotation);
  SkipArgumentWords(Scan.Rest, "ABRI");
  if (Scan.Check) NoteGroup(Scan, fkRotation, "a coordinate rotation: not applied; the profile is read as the file writes it");
}

} // namespace tornaline
