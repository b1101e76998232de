/*
 * Picks the items grbl output drops and writes arc centres absolute or relative for the pass
 * lines.
 */
#include "generator/Dialect.h"

#include "generator/PassLine.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

bool GrblLeavesOut(const TGCodeDefinition &Item) {
  switch (ItemLetter(Item)) {
  case 'P': case 'R': return true;
  case 'G':
    switch (TruncateToInt(Item.Number)) {
    // Dropping G52 or G92 loses no shift: WriteForwardItem adds their offsets to later
    // coordinates.
    case 50: case 51: case 52: case 92: case 61: case 64: return true;
    }
    return false;
  case 'M': {
    const std::int32_t Code = TruncateToInt(Item.Number);
    return Code == 48 || Code == 49;
  }
  }
  return false;
}

void AppendCentre(TPassLine &Line, TDialect Dialect, double CentreX, double CentreY, double FromX, double FromY) {
  // Centre X 10 with start X 4 gives I 6 here, I 10 for LinuxCNC.
  if (IsGrbl(Dialect)) {
    Line.AddFixed(" I", WrittenValue(CentreX) - WrittenValue(FromX));
    Line.AddFixed(" K", WrittenValue(CentreY) - WrittenValue(FromY));
    return;
  }
  Line.AddFixed(" I", CentreX);
  Line.AddFixed(" K", CentreY);
}

} // namespace tornaline
