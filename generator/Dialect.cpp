#include "generator/Dialect.h"

#include <cmath>

#include "generator/PassLine.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The controllers a row applies to, one bit a dialect.
constexpr unsigned LinuxCnc = 1u << dlLinuxCnc;
constexpr unsigned AnyGrbl = (1u << dlGrbl) | (1u << dlGrblY);

const char *const GrblWordAlone = "grbl controllers refuse a word without a code that takes it; left out";
const char *const LinuxCncWordAlone = "LinuxCNC refuses a word without a code that takes it; left out";
const char *const GrblPathMode = "grbl controllers know no path modes; left out";
const char *const GrblScaling =
    "grbl controllers know no scaling; left out, the scale applied to the coordinates of the moves that follow "
    "instead";
const char *const LinuxCncScaling =
    "LinuxCNC knows no scaling; left out, the scale applied to the coordinates of the moves that follow instead";
const char *const GrblOffsets = "grbl controllers are not given offsets; left out, the offset added to the "
                                "coordinates of the moves that follow instead";
const char *const GrblUnknownCode = "grbl controllers do not know the code; left out";
const char *const StockGrblMist = "stock grbl 1.1 has no mist coolant in its default build; left out";

struct TLeftOutRow {
  char Letter;       // the item's letter
  int Code;          // the item's code truncated, for G and M items; -1 for a word on its own
  unsigned Dialects; // the controllers that are not given it
  const char *Reason;
};

// Every line a controller refuses that moves nothing: left out, and said so. LinuxCNC:
// "P word with no G2 G3 G4 ... to use it", "R word with no g code that uses it", "Unknown g
// code used" (G50, G51); grbl: error 20 (unsupported command), error 36 (unused words).
const TLeftOutRow LeftOutRows[] = {
    {'P', -1, AnyGrbl, GrblWordAlone},   {'R', -1, AnyGrbl, GrblWordAlone},
    {'P', -1, LinuxCnc, LinuxCncWordAlone}, {'R', -1, LinuxCnc, LinuxCncWordAlone},
    {'G', 61, AnyGrbl, GrblPathMode},    {'G', 64, AnyGrbl, GrblPathMode},
    {'G', 50, AnyGrbl, GrblScaling},     {'G', 51, AnyGrbl, GrblScaling},
    {'G', 50, LinuxCnc, LinuxCncScaling}, {'G', 51, LinuxCnc, LinuxCncScaling},
    {'G', 52, AnyGrbl, GrblOffsets},     {'G', 92, AnyGrbl, GrblOffsets},
    {'M', 48, AnyGrbl, GrblUnknownCode}, {'M', 49, AnyGrbl, GrblUnknownCode},
};

} // namespace

const char *LeftOutReason(const TGCodeDefinition &Item, TDialect Dialect) {
  const char Letter = ItemLetter(Item);
  int Code = -1;
  switch (Letter) {
  case 'P': case 'R': break;
  case 'G': case 'M':
    Code = TruncateToInt(Item.Number);
    // The moves and most codes, every pass line: no row to look through.
    if (Code < 48 || Code > 92) return nullptr;
    break;
  default: return nullptr;
  }
  for (const TLeftOutRow &Row : LeftOutRows)
    if (Row.Letter == Letter && Row.Code == Code && (Row.Dialects & (1u << Dialect)) != 0) return Row.Reason;
  return nullptr;
}

const char *MistCoolantReason() { return StockGrblMist; }

bool InMachineFrame(const TGCodeDefinition &Item) {
  return Item.MachineCoords && ItemLetter(Item) == 'G' && TruncateToInt(Item.Number) == 1;
}

bool ArcLosesMachineFrame(const TGCodeDefinition &Item) {
  if (!Item.MachineCoords || ItemLetter(Item) != 'G') return false;
  const std::int32_t Code = TruncateToInt(Item.Number);
  return Code == 2 || Code == 3;
}

bool ControllerTakesArc(TDialect Dialect, double StartRadius, double EndRadius) {
  // LinuxCNC's radius tolerance, 0.00005 inch; below it an arc has no radius.
  constexpr double LeastRadius = 0.00127;
  if (!(std::fmin(StartRadius, EndRadius) >= LeastRadius)) return false;
  const double Difference = std::fabs(StartRadius - EndRadius);
  if (IsGrbl(Dialect)) return !(Difference > 0.005) || (!(Difference > 0.5) && !(Difference > 0.001 * StartRadius));
  // Measured with rs274: 0.02 mm times the square root of 2, and a hundred times that whatever the radius.
  constexpr double LinuxCncTolerance = 0.0282842712;
  if (Difference > 100.0 * LinuxCncTolerance) return false;
  return !(Difference > LinuxCncTolerance && Difference / std::fmax(StartRadius, EndRadius) > 0.001);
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
