#include "generator/ReversePass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "generator/Dialect.h"
#include "generator/OffsetLine.h"
#include "generator/PassLine.h"
#include "generator/PassRapid.h"
#include "shape/Motion.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// Where a reversed motion goes and turns about, as what is added to the item's numbers. Start
// is added to its start: the forward tool started the item where the motion before it left
// the tool, with the offsets that motion was cut with. Centre is added to its centre, where
// the forward arc turned: as far from where the tool stood as the item's centre is from its
// start for grbl's relative centres, where the frame put it for LinuxCNC's absolute ones. End
// is added to its end, where the reversed motion starts (grbl: the offsets in force).
struct TReverseFrame {
  TOffsets Start;
  TOffsets Centre;
  TOffsets End;
};

// For each item of a forward pass, where the tool stands on the machine before it less the
// item's start, axis by axis: each axis is where the last motion that wrote it left it, with
// the offsets in force then (none for a G53 line); until a motion writes it, where the first
// motion starts, with the offsets that motion is cut with. Empty for a program without G52 or
// G92, where the tool always stands at the item's start.
std::vector<TOffsets> StartShifts(const TParsedProgram &Program) {
  std::vector<TOffsets> Shifts;
  if (!LastOffsetItem(Program)) return Shifts;
  Shifts.resize(Program.size());
  TOffsets InForce, At;
  bool Started = false;
  for (std::size_t Index = 0; Index < Program.size(); ++Index) {
    const TGCodeDefinition &Item = Program[Index];
    if (IsOffsetItem(Item)) InForce = {Item.EndX, Item.EndY};
    const TOffsets Now = InMachineFrame(Item) ? TOffsets{} : InForce;
    const int Code = Item.IsComment ? -1 : MotionCode(Item);
    if (Code >= 0 && !Started) {
      At = {Item.StartX + Now.X, Item.StartY + Now.Y};
      Started = true;
    }
    Shifts[Index] = {Started ? At.X - Item.StartX : Now.X, Started ? At.Y - Item.StartY : Now.Y};
    if (Code < 0) continue;
    const bool XDiffers = Item.StartX != Item.EndX, YDiffers = Item.StartY != Item.EndY;
    // An arc writes both axes; a rapid along X comes down to its end's Z again.
    if (XDiffers || Code >= 2) At.X = Item.EndX + Now.X;
    if (YDiffers || Code >= 2 || (Code == 0 && XDiffers)) At.Y = Item.EndY + Now.Y;
  }
  return Shifts;
}

// The line of a G item into Line, left empty when it writes none. True for a move at a feed
// of its own: the feed in force before it must be set again after it.
bool ReverseGLine(const TGCodeDefinition &Item, TDialect Dialect, TReverseFrame Frame, TPassLine &Line) {
  const bool XDiffers = Item.StartX != Item.EndX;
  const bool YDiffers = Item.StartY != Item.EndY;
  const bool FeedDiffers = Item.PriorFeed != Item.Feed;
  const TOffsets Motion = Frame.Start;
  const std::int32_t Code = TruncateToInt(Item.Number);
  switch (Code) {
  case 1:
    if (!XDiffers && !YDiffers) return false;
    Line.Set("G1");
    if (FeedDiffers) Line.AddFixed(" F", Item.Feed);
    if (XDiffers) Line.AddFixed(" X", Item.StartX + Motion.X);
    if (YDiffers) Line.AddFixed(" Z", Item.StartY + Motion.Y);
    if (Item.MachineCoords) Line.Add(" G53");
    return FeedDiffers;
  case 2:
  case 3:
    // Travelled backwards an arc turns the other way, and so does the XZ view: its code stays.
    Line.Set(Code == 2 ? "G2" : "G3");
    if (FeedDiffers) Line.AddFixed(" F", Item.Feed);
    Line.AddFixed(" X", Item.StartX + Motion.X);
    Line.AddFixed(" Z", Item.StartY + Motion.Y);
    // Backwards the arc starts at the item's end.
    // The centre stays where the forward arc had it on the machine.
    AppendCentre(Line, Dialect, Item.CentreX + Frame.Centre.X, Item.CentreY + Frame.Centre.Y, Item.EndX + Frame.End.X,
                 Item.EndY + Frame.End.Y);
    return FeedDiffers;
  case 4:
    Line.Set("G4");
    Line.AddFixed(" P", Item.StartX);
    return false;
  case 50:
  case 51:
    // Both restore the factors before the item, and factors of 1 mean no scaling at all.
    if (Item.StartX == 1.0 && Item.StartY == 1.0) {
      Line.Set("G50");
      return false;
    }
    Line.Set("G51");
    if (Item.StartX != 1.0) Line.AddFixed(" X", Item.StartX);
    if (Item.StartY != 1.0) Line.AddFixed(" Z", Item.StartY);
    return false;
  case 52:
  case 92:
    OffsetLine(Item.StartX, Item.StartY, XDiffers, YDiffers, Line);
    return false;
  case 61:
  case 64:
    Line.Set(TruncateToInt(Item.StartX) != 0 ? "G64" : "G61");
    return false;
  }
  return false;
}

// The state before the item (0, 1 or 2) as one of three codes; nothing for any other value.
void StateLine(double State, const char *Code0, const char *Code1, const char *Code2, TPassLine &Line) {
  switch (TruncateToInt(State)) {
  case 0: Line.Set(Code0); break;
  case 1: Line.Set(Code1); break;
  case 2: Line.Set(Code2); break;
  }
}

void ReverseMLine(const TGCodeDefinition &Item, TDialect Dialect, TPassLine &Line) {
  const std::int32_t Code = TruncateToInt(Item.Number);
  if (Code == 3 || Code == 4 || Code == 5) StateLine(Item.StartX, "M3", "M4", "M5", Line);
  else if (Code == 7 || Code == 8 || Code == 9) {
    StateLine(Item.StartX, "M7", "M8", "M9", Line);
    // Mist coolant set back where the controller has none: the line is left out.
    if (!TakesMistCoolant(Dialect) && Line.Text() == "M7") Line.Clear();
  }
  else if (Code == 48 || Code == 49) {
    Line.Set("M");
    Line.AddGeneral(Item.Number);
  }
}

// The line of any item other than a comment into Line; true when a feed line must follow.
bool ReverseLine(const TGCodeDefinition &Item, TDialect Dialect, TReverseFrame Frame, TPassLine &Line) {
  switch (const char Letter = ItemLetter(Item)) {
  case 'F': Line.AddFixed("F", Item.PriorFeed); break;
  case 'G': return ReverseGLine(Item, Dialect, Frame, Line);
  case 'M': ReverseMLine(Item, Dialect, Line); break;
  case 'P':
    Line.Set("P");
    Line.AddGeneral(Item.Number);
    break;
  case 'R': case 'S': case 'T':
    Line.Set({&Letter, 1});
    Line.AddGeneral(Item.StartX);
    break;
  }
  return false;
}

// The lines of one item (none for some); Line is a buffer kept from item to item. InForce
// follows the G52 and G92 items backwards (grbl's lines carry the offsets, LinuxCNC's frame
// has them): before an offset item, the offsets before it are in force. Shift is where the
// forward tool stood before the item less the item's start, on the machine.
void WriteReverseItem(const TGCodeDefinition &Item, double ZAxisClearance, TOutputLines &Lines, TDialect Dialect,
                      TOffsets &InForce, TOffsets Shift, TNonNumberLine &NonNumber, TPassLine &Line) {
  Lines.WritingFor(Item.Line);
  if (Item.IsComment) {
    Lines.Add(Item.Text);
    return;
  }
  if (IsOffsetItem(Item)) InForce = {Item.StartX, Item.StartY};
  if (LeavesOut(Item, Dialect)) return;
  const TOffsets Carried = IsGrbl(Dialect) ? InForce : TOffsets{};
  // grbl's words are the machine's; LinuxCNC's frame holds the offsets in force, a G53 line's none.
  const TOffsets Frame = IsGrbl(Dialect) || InMachineFrame(Item) ? TOffsets{} : InForce;
  const TOffsets Start{Shift.X - Frame.X, Shift.Y - Frame.Y};
  const TReverseFrame Reverse{Start, IsGrbl(Dialect) ? Start : Carried, Carried};
  if (MotionCode(Item) == 0) {
    TPassRapid Rapid = ItemRapid(Item, false, Reverse.Start);
    // Where the offsets changed since the forward tool started it, it may go down where its item
    // goes up: the plane it then goes by keeps it clear of the part.
    if (Reverse.Start.Y != Carried.Y) Rapid.Lowers = Rapid.Z < Item.EndY + Carried.Y;
    WritePassRapid(Rapid, ClearanceInFrame(ZAxisClearance, Dialect, InForce), Lines, Line, NonNumber, Item.Line);
    return;
  }
  Line.Clear();
  const bool RestoreFeed = ReverseLine(Item, Dialect, Reverse, Line);
  if (!Line.Empty()) {
    Lines.Add(Line.Text());
    NonNumber.Note(Line, Item.Line);
  }
  // The items written next ran at the feed before this move.
  if (RestoreFeed) {
    Line.Clear();
    Line.AddFixed("F", Item.PriorFeed);
    Lines.Add(Line.Text());
    NonNumber.Note(Line, Item.Line);
  }
}

} // namespace

void WriteReversePass(const TParsedProgram &Program, double ZAxisClearance, TOutputLines &Lines, TDialect Dialect,
                      TNonNumberLine *NonNumber) {
  TPassLine Line; // one buffer for every line of the pass
  // A reverse pass starts with the offsets the forward pass left in force.
  TOffsets InForce = EndOffsets(Program);
  TNonNumberLine Found;
  const std::vector<TOffsets> Shifts = StartShifts(Program);
  for (std::size_t Index = Program.size(); Index-- > 0;)
    WriteReverseItem(Program[Index], ZAxisClearance, Lines, Dialect, InForce,
                     Shifts.empty() ? TOffsets{} : Shifts[Index], Found, Line);
  Lines.WritingFor(0);
  if (NonNumber) NonNumber->Take(Found);
}

} // namespace tornaline
