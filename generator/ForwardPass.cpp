#include "generator/ForwardPass.h"

#include <string>

#include "generator/Dialect.h"
#include "generator/OffsetLine.h"
#include "generator/PassLine.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The line of a G item into Line, left empty when it writes none; a motion line moves
// ForwardEndZ. Offsets is what the motion's coordinates carry (grbl: the offsets in force).
void ForwardGLine(const TGCodeDefinition &Item, TDialect Dialect, TOffsets Offsets, double &ForwardEndZ,
                  std::string &Line) {
  const bool XDiffers = Item.StartX != Item.EndX;
  const bool YDiffers = Item.StartY != Item.EndY;
  const bool FeedDiffers = Item.PriorFeed != Item.Feed;
  // A G53 line is in the machine's frame, where no offset applies; a rapid never is one.
  const TOffsets Motion = Item.MachineCoords ? TOffsets{} : Offsets;
  switch (TruncateToInt(Item.Number)) {
  case 0:
    // A rapid carries no feed and no G53, whatever its input line held.
    if (!XDiffers && !YDiffers) return;
    Line = "G0";
    if (XDiffers) AppendFixed(Line, " X", Item.EndX + Offsets.X);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY + Offsets.Y);
    ForwardEndZ = Item.EndY;
    return;
  case 1:
    if (!XDiffers && !YDiffers) return;
    Line = "G1";
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    if (XDiffers) AppendFixed(Line, " X", Item.EndX + Motion.X);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY + Motion.Y);
    if (Item.MachineCoords) Line += " G53";
    ForwardEndZ = Item.EndY;
    return;
  case 2:
  case 3:
    // G18 views the XZ plane from +Y, a mirror image of the input's XY drawing: the turn swaps.
    Line = TruncateToInt(Item.Number) == 2 ? "G3" : "G2";
    if (FeedDiffers) AppendFixed(Line, " F", Item.Feed);
    AppendFixed(Line, " X", Item.EndX + Motion.X);
    AppendFixed(Line, " Z", Item.EndY + Motion.Y);
    AppendCentre(Line, Dialect, Item.CentreX + Motion.X, Item.CentreY + Motion.Y, Item.StartX + Motion.X,
                 Item.StartY + Motion.Y);
    if (Item.MachineCoords) Line += " G53";
    ForwardEndZ = Item.EndY;
    return;
  case 4:
    // Always with its P word: controllers refuse a G4 without one, even for no dwell at all.
    Line = "G4";
    AppendFixed(Line, " P", Item.StartX);
    return;
  case 50:
    Line = "G50";
    return;
  case 51:
    Line = "G51";
    if (XDiffers) AppendFixed(Line, " X", Item.EndX);
    if (YDiffers) AppendFixed(Line, " Z", Item.EndY);
    return;
  case 52:
  case 92:
    OffsetLine(Item.EndX, Item.EndY, XDiffers, YDiffers, Line);
    return;
  case 61:
    Line = "G61";
    return;
  case 64:
    Line = "G64";
    return;
  }
}

void ForwardMLine(const TGCodeDefinition &Item, std::string &Line) {
  switch (TruncateToInt(Item.Number)) {
  case 3: case 4: case 5: case 7: case 8: case 9: case 48: case 49:
    Line = "M" + GeneralText(Item.Number);
  }
}

// The line of any item other than a comment into Line, left empty when it writes none.
void ForwardLine(const TGCodeDefinition &Item, TDialect Dialect, TOffsets Offsets, double &ForwardEndZ,
                 std::string &Line) {
  const std::string &Letter = Item.Text;
  if (Letter == "F") AppendFixed(Line, "F", Item.Feed);
  else if (Letter == "G") ForwardGLine(Item, Dialect, Offsets, ForwardEndZ, Line);
  else if (Letter == "M") ForwardMLine(Item, Line);
  else if (Letter == "P" || Letter == "R" || Letter == "S" || Letter == "T") Line = Letter + GeneralText(Item.Number);
}

// The lines of one item (none for some); Line is a buffer kept from item to item. Offsets
// follows the G52 and G92 items for grbl, whose lines carry them.
void WriteForwardItem(const TGCodeDefinition &Item, TOutputLines &Lines, double &ForwardEndZ, TDialect Dialect,
                      TOffsets &Offsets, TNonNumberLine &NonNumber, std::string &Line) {
  if (Item.IsComment) {
    Lines.Add(Item.Text);
    return;
  }
  if (Dialect == dlGrbl && GrblLeavesOut(Item)) {
    if (IsOffsetItem(Item)) Offsets = {Item.EndX, Item.EndY};
    return;
  }
  Line.clear();
  ForwardLine(Item, Dialect, Offsets, ForwardEndZ, Line);
  if (Line.empty()) return;
  Lines.Add(Line);
  NonNumber.Note(Line, Item.Line);
}

} // namespace

void WriteForwardPass(const TParsedProgram &Program, TOutputLines &Lines, double &ForwardEndZ, TDialect Dialect,
                      TNonNumberLine *NonNumber) {
  std::string Line; // one buffer for every line of the pass
  TOffsets Offsets; // every forward pass starts with none in force
  TNonNumberLine Found;
  for (const TGCodeDefinition &Item : Program)
    WriteForwardItem(Item, Lines, ForwardEndZ, Dialect, Offsets, Found, Line);
  if (NonNumber) NonNumber->Take(Found);
}

} // namespace tornaline
