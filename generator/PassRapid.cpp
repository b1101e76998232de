/*
 * Reduces a rapid item to its end point and direction, then writes it as up to three one-word
 * lines, so that no line moves X and Z together.
 */
#include "generator/PassRapid.h"

namespace tornaline {

namespace {

// One line of one word: "G0 Z50.0000".
void AddMove(const char *Code, const char *Word, double Value, TOutputLines &Lines, TPassLine &Line,
             TNonNumberLine &NonNumber, std::size_t InputLine) {
  Line.Set(Code);
  Line.AddFixed(Word, Value);
  Lines.Add(Line.Text());
  NonNumber.Note(Line, InputLine);
}

} // namespace

// Run backwards, an item from Z2 to Z5 ends at 2 and sets Lowers. Carried shifts the end only, not
// which axes count as moving.
TPassRapid ItemRapid(const TGCodeDefinition &Item, bool Forward, TOffsets Carried) {
  const double FromY = Forward ? Item.StartY : Item.EndY;
  const double ToX = Forward ? Item.EndX : Item.StartX, ToY = Forward ? Item.EndY : Item.StartY;
  return {Item.StartX != Item.EndX, Item.StartY != Item.EndY, ToY < FromY, ToX + Carried.X, ToY + Carried.Y};
}

void WritePassRapid(const TPassRapid &Rapid, double ClearanceZ, TOutputLines &Lines, TPassLine &Line,
                    TNonNumberLine &NonNumber, std::size_t InputLine) {
  if (!Rapid.MovesX && !Rapid.MovesZ) return;
  if (!Rapid.MovesX && !Rapid.Lowers) {
    AddMove("G0", " Z", Rapid.Z, Lines, Line, NonNumber, InputLine);
    return;
  }
  // Compared as written: an end that reads back as the plane is on it.
  if (WrittenValue(Rapid.Z) >= WrittenValue(ClearanceZ)) {
    if (Rapid.MovesZ) AddMove("G0", " Z", Rapid.Z, Lines, Line, NonNumber, InputLine);
    if (Rapid.MovesX) AddMove("G0", " X", Rapid.X, Lines, Line, NonNumber, InputLine);
    return;
  }
  AddMove("G0", " Z", ClearanceZ, Lines, Line, NonNumber, InputLine);
  if (Rapid.MovesX) AddMove("G0", " X", Rapid.X, Lines, Line, NonNumber, InputLine);
  // Needed even when MovesZ is false, as the first line left the tool on the plane: ending at X10
  // Z2 under a plane of 50 gives G0 Z50, G0 X10, G1 Z2.
  AddMove("G1", " Z", Rapid.Z, Lines, Line, NonNumber, InputLine);
}

} // namespace tornaline
