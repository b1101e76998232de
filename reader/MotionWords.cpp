// G0 and G1 as linear motions, G2 and G3 as arcs. Every argument value is scaled to
// millimetres; a motion's items hold absolute positions whatever the distance mode.
#include "reader/ArcRadius.h"
#include "reader/ReadingCheck.h"
#include "reader/WordHandlers.h"
#include "reader/WordValue.h"
#include "base/Truncation.h"

#include <cmath>

namespace tornaline {

namespace {

TMotionPoint CurrentPoint(const TReaderState &State) {
  return {State.CurrentA, State.CurrentB, State.CurrentC, State.CurrentX, State.CurrentY, State.CurrentZ};
}

void MoveTo(TReaderState &State, const TMotionPoint &Point) {
  State.CurrentA = Point.A;
  State.CurrentB = Point.B;
  State.CurrentC = Point.C;
  State.CurrentX = Point.X;
  State.CurrentY = Point.Y;
  State.CurrentZ = Point.Z;
}

// An incremental word is relative to the position before the line, so on one line the last
// word of an axis decides (G91 G1 X1 X2 from 10 ends at 12).
double AxisValue(const TReaderState &State, double Value, double Current) {
  return State.Incremental ? Value + Current : Value;
}

TGCodeDefinition &AppendMotionItem(TScanContext &Scan, const TMotionPoint &End, double Feed, bool G53Given) {
  const TReaderState &State = Scan.State;
  // Made whole and moved in: most items are motions, and an item set to its initial values
  // first is written twice, the first time by the slow string instruction a block that size
  // takes.
  return AppendItem(Scan, {.StartA = State.CurrentA,
                           .StartB = State.CurrentB,
                           .StartC = State.CurrentC,
                           .StartX = State.CurrentX,
                           .StartY = State.CurrentY,
                           .StartZ = State.CurrentZ,
                           .PriorFeed = State.ModalFeed,
                           .EndA = End.A,
                           .EndB = End.B,
                           .EndC = End.C,
                           .EndX = End.X,
                           .EndY = End.Y,
                           .EndZ = End.Z,
                           .Feed = Feed,
                           .Text = std::string(1, 'G'),
                           .Number = Scan.WordValue,
                           .MachineCoords = G53Given});
}

// An incremental fragment that moves before saying where it is means its moves from the work
// origin, where the controller it was written for stands: the CAM reading starts it at X 0, Y 0.
bool StartsFromOrigin(const TScanContext &Scan) {
  return Scan.Reading == rdCam && Scan.State.Incremental && !Scan.State.PositionKnown;
}

void StartAtOrigin(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  State.CurrentX = 0.0;
  State.CurrentY = 0.0;
  State.FirstMove = false; // the start is known now: the first move is cut from it
  State.PositionKnown = true;
  if (Scan.Check) NoteIncrementalStart(Scan);
}

} // namespace

TLinearMotion BeginLinearMotion(const TScanContext &Scan) {
  const TReaderState &State = Scan.State;
  TLinearMotion Motion;
  Motion.UnitScale = State.UnitScale();
  // G0 runs at the highest feed met so far; G1 and G0.5 alike at the modal feed.
  Motion.MoveFeed = Scan.WordValue == 0.0 ? State.MaxFeed : State.ModalFeed;
  Motion.End = CurrentPoint(State);
  Motion.FromX = State.CurrentX;
  Motion.FromY = State.CurrentY;
  if (StartsFromOrigin(Scan)) {
    Motion.FromOrigin = true;
    Motion.FromX = Motion.FromY = Motion.End.X = Motion.End.Y = 0.0;
  }
  return Motion;
}

void TakeLinearWord(const TScanContext &Scan, TLinearMotion &Motion, char Letter, double Value) {
  const TReaderState &State = Scan.State;
  Value *= Motion.UnitScale;
  if (Letter == 'X') {
    Motion.End.X = AxisValue(State, Value, Motion.FromX);
    Motion.PlaneWord = true;
  } else if (Letter == 'Y') {
    Motion.End.Y = AxisValue(State, Value, Motion.FromY);
    Motion.PlaneWord = true;
  } else if (Letter == 'Z') {
    Motion.End.Z = AxisValue(State, Value, State.CurrentZ);
  } else {
    Motion.MoveFeed = Value;
    Motion.FeedGiven = true;
  }
}

void EndLinearMotion(TScanContext &Scan, const TLinearMotion &Motion) {
  TReaderState &State = Scan.State;
  TMotionPoint End = Motion.End;
  if (Motion.FromOrigin) {
    if (Motion.PlaneWord) {
      StartAtOrigin(Scan);
    } else { // a move in Z alone says nothing of where the fragment starts
      End.X = State.CurrentX;
      End.Y = State.CurrentY;
    }
  } else if (Motion.PlaneWord && !State.Incremental) {
    State.PositionKnown = true;
  }
  if (End.X != State.CurrentX || End.Y != State.CurrentY) {
    // The machine's position before the first move is unknown: that move starts where it ends.
    if (State.FirstMove) {
      State.FirstMove = false;
      State.CurrentX = End.X;
      State.CurrentY = End.Y;
    }
    const TGCodeDefinition &Item = AppendMotionItem(Scan, End, Motion.MoveFeed, Motion.G53Given);
    if (Scan.Check) NoteMotionItem(Scan, Item);
  }
  MoveTo(State, End); // a move in Z alone still moves the Z of later items
  // An F on a G0 line is that rapid's feed alone; only G1 exactly makes it modal.
  if (Scan.WordValue == 1.0 && Motion.FeedGiven) State.ModalFeed = Motion.MoveFeed;
  if (Motion.MoveFeed > State.MaxFeed) State.MaxFeed = Motion.MoveFeed;
}

void LinearMotion(TScanContext &Scan) {
  TLinearMotion Motion = BeginLinearMotion(Scan);
  TArgumentWord Word;
  for (std::size_t WordStart = Scan.Rest.Pos; TakeArgumentWord(Scan.Rest, "ABCXYZF", true, Word);
       WordStart = Scan.Rest.Pos) {
    if (Scan.Check) {
      if (Word.Letter == 'A' || Word.Letter == 'B' || Word.Letter == 'C') NoteRotaryWord(Scan, WordStart, Word);
      else CheckArgumentWord(Scan, WordStart, Word);
    }
    switch (Word.Letter) {
    // Rotary words cannot be carried around the A axis: reported, never applied.
    case 'A': Scan.Problems.push_back(etAAxis); break;
    case 'B': Scan.Problems.push_back(etBAxis); break;
    case 'C': Scan.Problems.push_back(etCAxis); break;
    case 'G': Motion.G53Given = true; break;
    default: TakeLinearWord(Scan, Motion, Word.Letter, WordValueOf(Word.ValueText));
    }
    // Trimming here lets several blanks stand between argument words, though not between the
    // motion word and its first argument (the scanner does not trim there).
    Trim(Scan.Rest);
  }
  if (Scan.Check) CheckCutOff(Scan, "XYZABC", "the move does not take them, and they are passed over");
  EndLinearMotion(Scan, Motion);
}

TArcMotion BeginArcMotion(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  if (StartsFromOrigin(Scan)) StartAtOrigin(Scan);
  TArcMotion Motion;
  Motion.UnitScale = State.UnitScale();
  Motion.MoveFeed = State.ModalFeed;
  Motion.End = CurrentPoint(State);
  Motion.CentreX = State.CurrentX;
  Motion.CentreY = State.CurrentY;
  Motion.CentreZ = State.CurrentZ;
  return Motion;
}

void TakeArcWord(const TScanContext &Scan, TArcMotion &Motion, char Letter, double Value) {
  const TReaderState &State = Scan.State;
  Value *= Motion.UnitScale;
  const bool Centres = State.IncrementalCentres;
  Motion.CentreGiven = Motion.CentreGiven || Letter == 'I' || Letter == 'J' || Letter == 'K';
  Motion.PlaneWord = Motion.PlaneWord || Letter == 'X' || Letter == 'Y';
  TMotionPoint &End = Motion.End;
  switch (Letter) {
  case 'A': End.A = AxisValue(State, Value, State.CurrentA); break;
  case 'B': End.B = AxisValue(State, Value, State.CurrentB); break;
  case 'C': End.C = AxisValue(State, Value, State.CurrentC); break;
  case 'X': End.X = AxisValue(State, Value, State.CurrentX); break;
  case 'Y': End.Y = AxisValue(State, Value, State.CurrentY); break;
  case 'Z': End.Z = AxisValue(State, Value, State.CurrentZ); break;
  // Incremental centres add up on one line, from the arc's start point.
  case 'I': Motion.CentreX = Centres ? Value + Motion.CentreX : Value; break;
  case 'J': Motion.CentreY = Centres ? Value + Motion.CentreY : Value; break;
  case 'K': Motion.CentreZ = Centres ? Value + Motion.CentreZ : Value; break;
  case 'F': Motion.MoveFeed = Value; Motion.FeedGiven = true; break;
  case 'R': Motion.Radius = Value; Motion.RadiusGiven = true; break;
  }
}

void EndArcMotion(TScanContext &Scan, const TArcMotion &Motion) {
  TReaderState &State = Scan.State;
  if (Scan.Check) NoteArcEnd(Scan);
  const TMotionPoint &End = Motion.End;
  double CentreX = Motion.CentreX, CentreY = Motion.CentreY;
  const bool EndsAtStart = End.X == State.CurrentX && End.Y == State.CurrentY;
  if (Motion.RadiusGiven) {
    const bool Clockwise = TruncateToInt(Scan.WordValue) == 2;
    if (const auto Centre = CentreFromRadius(State.CurrentX, State.CurrentY, End.X, End.Y, Motion.Radius, Clockwise,
                                             Motion.UnitScale)) {
      CentreX = Centre->X;
      CentreY = Centre->Y;
    } else {
      // No arc of that radius joins the points: centred on its start, as an arc without
      // centre words is.
      CentreX = State.CurrentX;
      CentreY = State.CurrentY;
      if (Scan.Check) NoteRadiusTooSmall(Scan, std::hypot(End.X - State.CurrentX, End.Y - State.CurrentY) / 2.0);
    }
  }

  // The CAM reading turns an arc centred on its start, which has no radius to turn on, into a
  // straight move to its end (none when it ends where it starts), as controllers would cut
  // it, if at all. The exact reading stores every arc as it comes.
  const bool Straight = Scan.Reading == rdCam && CentreX == State.CurrentX && CentreY == State.CurrentY;
  if (Scan.Check && Scan.Reading == rdCam) {
    if (!Motion.RadiusGiven && !Motion.CentreGiven) NoteArcWithoutCentre(Scan, EndsAtStart);
    else if (Straight && !Motion.RadiusGiven) NoteZeroRadiusArc(Scan, EndsAtStart);
  }

  if (!Straight) {
    TGCodeDefinition &Item = AppendMotionItem(Scan, End, Motion.MoveFeed, Motion.G53Given);
    Item.CentreX = CentreX;
    Item.CentreY = CentreY;
    Item.CentreZ = Motion.CentreZ;
    if (Scan.Check) NoteMotionItem(Scan, Item);
  } else if (!EndsAtStart) {
    TGCodeDefinition &Item = AppendMotionItem(Scan, End, Motion.MoveFeed, Motion.G53Given);
    Item.Number = 1.0;
    if (Scan.Check) NoteMotionItem(Scan, Item);
  }
  if (Motion.FeedGiven) State.ModalFeed = Motion.MoveFeed;
  if (Motion.PlaneWord && !State.Incremental) State.PositionKnown = true;
  MoveTo(State, End); // an arc leaves FirstMove and MaxFeed alone
}

void ArcMotion(TScanContext &Scan) {
  TArcMotion Motion = BeginArcMotion(Scan);
  // The exact reading has no radius form, so an R ends the arc's words and becomes an R item
  // of its own behind the arc; the CAM reading takes it. I, J, K are X, Y, Z whatever the plane.
  const std::string_view Letters = Scan.Reading == rdCam ? "ABCXYZFIJKR" : "ABCXYZFIJK";
  TArgumentWord Word;
  for (std::size_t WordStart = Scan.Rest.Pos; TakeArgumentWord(Scan.Rest, Letters, true, Word);
       WordStart = Scan.Rest.Pos) {
    if (Scan.Check) CheckArgumentWord(Scan, WordStart, Word);
    if (Word.Letter == 'G') Motion.G53Given = true;
    else TakeArcWord(Scan, Motion, Word.Letter, WordValueOf(Word.ValueText));
    Trim(Scan.Rest);
  }
  if (Scan.Check) CheckCutOff(Scan, "XYZABCIJK", "the arc does not take them, and they are passed over");
  EndArcMotion(Scan, Motion);
}

} // namespace tornaline
