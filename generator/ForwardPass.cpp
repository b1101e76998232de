#include "generator/ForwardPass.h"

#include <string>

#include "generator/Dialect.h"
#include "generator/OffsetLine.h"
#include "generator/PassLine.h"
#include "generator/PassRapid.h"
#include "shape/Motion.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The line of a G item into Line, left empty when it writes none; a motion line moves
// ForwardEndZ. Offsets is what the motion's coordinates carry (grbl: the offsets in force).
void ForwardGLine(const TGCodeDefinition &Item, TDialect Dialect, TOffsets Offsets, double &ForwardEndZ,
                  TPassLine &Line) {
  const bool XDiffers = Item.StartX != Item.EndX;
  const bool YDiffers = Item.StartY != Item.EndY;
  const bool FeedDiffers = Item.PriorFeed != Item.Feed;
  // A G53 line is in the machine's frame, where no offset applies; only a G1 is one.
  const TOffsets Motion = InMachineFrame(Item) ? TOffsets{} : Offsets;
  switch (TruncateToInt(Item.Number)) {
  case 1:
    if (!XDiffers && !YDiffers) return;
    Line.Set("G1");
    if (FeedDiffers) Line.AddFixed(" F", Item.Feed);
    if (XDiffers) Line.AddFixed(" X", Item.EndX + Motion.X);
    if (YDiffers) Line.AddFixed(" Z", Item.EndY + Motion.Y);
    if (Item.MachineCoords) Line.Add(" G53");
    ForwardEndZ = Item.EndY;
    return;
  case 2:
  case 3:
    // G18 views the XZ plane from +Y, a mirror image of the input's XY drawing: the turn swaps.
    Line.Set(TruncateToInt(Item.Number) == 2 ? "G3" : "G2");
    if (FeedDiffers) Line.AddFixed(" F", Item.Feed);
    Line.AddFixed(" X", Item.EndX + Motion.X);
    Line.AddFixed(" Z", Item.EndY + Motion.Y);
    AppendCentre(Line, Dialect, Item.CentreX + Motion.X, Item.CentreY + Motion.Y, Item.StartX + Motion.X,
                 Item.StartY + Motion.Y);
    ForwardEndZ = Item.EndY;
    return;
  case 4:
    // Always with its P word: controllers refuse a G4 without one, even for no dwell at all.
    Line.Set("G4");
    Line.AddFixed(" P", Item.StartX);
    return;
  case 50:
    Line.Set("G50");
    return;
  case 51:
    Line.Set("G51");
    if (XDiffers) Line.AddFixed(" X", Item.EndX);
    if (YDiffers) Line.AddFixed(" Z", Item.EndY);
    return;
  case 52:
  case 92:
    OffsetLine(Item.EndX, Item.EndY, XDiffers, YDiffers, Line);
    return;
  case 61:
    Line.Set("G61");
    return;
  case 64:
    Line.Set("G64");
    return;
  }
}

void ForwardMLine(const TGCodeDefinition &Item, TDialect Dialect, TPassLine &Line) {
  switch (TruncateToInt(Item.Number)) {
  case 7:
    if (!TakesMistCoolant(Dialect)) return;
    [[fallthrough]];
  case 3: case 4: case 5: case 8: case 9: case 48: case 49:
    Line.Set("M");
    Line.AddGeneral(Item.Number);
  }
}

// The line of any item other than a comment into Line, left empty when it writes none.
void ForwardLine(const TGCodeDefinition &Item, TDialect Dialect, TOffsets Offsets, double &ForwardEndZ,
                 TPassLine &Line) {
  switch (const char Letter = ItemLetter(Item)) {
  case 'F': Line.AddFixed("F", Item.Feed); break;
  case 'G': ForwardGLine(Item, Dialect, Offsets, ForwardEndZ, Line); break;
  case 'M': ForwardMLine(Item, Dialect, Line); break;
  case 'P': case 'R': case 'S': case 'T':
    Line.Set({&Letter, 1});
    Line.AddGeneral(Item.Number);
    break;
  }
}

// The lines of one item (none for some); Line is a buffer kept from item to item. InForce
// follows the G52 and G92 items: grbl's lines carry the offsets, LinuxCNC's frame has them.
void WriteForwardItem(const TGCodeDefinition &Item, double ZAxisClearance, TOutputLines &Lines,
                      double &ForwardEndZ, TDialect Dialect, TOffsets &InForce, TNonNumberLine &NonNumber,
                      TPassLine &Line) {
  Lines.WritingFor(Item.Line);
  if (Item.IsComment) {
    Lines.Add(Item.Text);
    return;
  }
  if (IsOffsetItem(Item)) InForce = {Item.EndX, Item.EndY};
  if (LeavesOut(Item, Dialect)) return;
  const TOffsets Carried = IsGrbl(Dialect) ? InForce : TOffsets{};
  if (MotionCode(Item) == 0) {
    // A rapid carries no feed and no G53, whatever its input line held.
    const TPassRapid Rapid = ItemRapid(Item, true, Carried);
    WritePassRapid(Rapid, ClearanceInFrame(ZAxisClearance, Dialect, InForce), Lines, Line, NonNumber, Item.Line);
    if (Rapid.MovesX || Rapid.MovesZ) ForwardEndZ = Item.EndY;
    return;
  }
  Line.Clear();
  ForwardLine(Item, Dialect, Carried, ForwardEndZ, Line);
  if (Line.Empty()) return;
  Lines.Add(Line.Text());
  NonNumber.Note(Line, Item.Line);
}

} // namespace

void WriteForwardPass(const TParsedProgram &Program, double ZAxisClearance, TOutputLines &Lines, double &ForwardEndZ,
                      TDialect Dialect, TNonNumberLine *NonNumber) {
  TPassLine Line; // one buffer for every line of the pass
  TOffsets InForce; // every forward pass starts with none in force
  TNonNumberLine Found;
  for (const TGCodeDefinition &Item : Program)
    WriteForwardItem(Item, ZAxisClearance, Lines, ForwardEndZ, Dialect, InForce, Found, Line);
  Lines.WritingFor(0);
  if (NonNumber) NonNumber->Take(Found);
}

} // namespace tornaline
