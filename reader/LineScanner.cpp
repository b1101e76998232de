#include "reader/LineScanner.h"

#include <cstring>
#include <string>

#include "reader/WordHandlers.h"
#include "reader/WordValue.h"
#include "run/Truncation.h"

namespace tornaline {

namespace {

// A comment opens the group: it keeps the letter case it has at this point, which is the
// file's own unless a word earlier on the line has upper-cased the rest of it.
void ReadComment(TScanContext &Scan) {
  TWordCursor &Rest = Scan.Rest;
  TGCodeDefinition &Item = Scan.Program.emplace_back();
  Item.IsComment = true;
  const std::string_view Text = RealText(Rest);
  const void *Close = std::memchr(Text.data(), ')', Text.size());
  if (!Close) {
    // Unclosed: the rest of the line becomes the comment, closed here so that every comment
    // the output carries is closed; the line ends with it.
    Item.Text.reserve(Text.size() + 1);
    Item.Text.assign(Text);
    Item.Text.push_back(')');
    Rest.Pos = Rest.End;
    Rest.VirtualBlanks = 0;
    return;
  }
  const std::size_t Length = static_cast<const char *>(Close) - Text.data() + 1;
  Item.Text.assign(Text.substr(0, Length));
  Rest.Pos += Length;
  Trim(Rest);
}

void ReadFeedWord(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  const double Feed = Scan.WordValue * State.UnitScale();
  TGCodeDefinition &Item = Scan.Program.emplace_back();
  Item.Text = "F";
  Item.PriorFeed = State.ModalFeed;
  Item.Feed = Feed;
  State.ModalFeed = Feed;
  if (Feed > State.MaxFeed) State.MaxFeed = Feed;
}

void DispatchGWord(TScanContext &Scan) {
  const int Code = TruncateToInt(Scan.WordValue);
  switch (Code) {
  case 0: case 1: LinearMotion(Scan); break;
  case 2: case 3: ArcMotion(Scan); break;
  case 4: Dwell(Scan); break;
  case 17: case 18: case 19: PlaneSelection(Scan, Code); break;
  case 20: case 70: InchUnits(Scan); break;
  case 21: case 71: MillimetreUnits(Scan); break;
  case 40: case 49: PlainGItem(Scan); break;
  case 41: case 42: CutterCompensation(Scan); break;
  case 43: case 44: LengthCompensation(Scan); break;
  case 50: CancelScaling(Scan); break;
  case 51: Scaling(Scan); break;
  case 52: case 92: CoordinateOffset(Scan); break;
  case 59: WorkCoordinates(Scan); break;
  case 61: case 64: PathMode(Scan, Code); break;
  case 68: Rotation(Scan); break;
  case 69: case 90: AbsoluteMode(Scan); break;
  case 91: IncrementalMode(Scan); break;
  // Every other code, G53 and G54 included, is passed over: no item, no state, no problem.
  // Its argument words stay in Rest and are read as groups of their own.
  default: break;
  }
}

// Only these letters open a group that does something; the value of any other is never read.
bool HasHandler(int Letter) { return Letter > 0 && std::strchr("FGMNOPRST", Letter) != nullptr; }

// One group: a comment, or a word with the argument words its handler takes.
void ReadGroup(TScanContext &Scan) {
  TWordCursor &Rest = Scan.Rest;
  Trim(Rest);
  AppendBlank(Rest);
  if (FirstChar(Rest) == '(') {
    ReadComment(Scan);
    return;
  }
  UpperCase(Rest);
  const int Letter = FirstChar(Rest);
  DropFirstChar(Rest);
  // A letter with no number has the number 0; "G 1" still reads 1, but only the first blank
  // goes, so the 1 also stays behind to be read again as a group of its own.
  const std::string_view ValueText = CutFirstToken(Rest);
  if (!HasHandler(Letter)) return; // X, Y, digits ...: dropped without a trace
  Scan.WordValue = WordValueOf(ValueText);
  switch (Letter) {
  case 'F': ReadFeedWord(Scan); break;
  case 'G': DispatchGWord(Scan); break;
  case 'M': MWord(Scan); break;
  case 'N': NWord(Scan); break;
  case 'O': break; // program numbers make no item
  case 'P': PWord(Scan); break;
  case 'R': RWord(Scan); break;
  case 'S': SWord(Scan); break;
  case 'T': TWord(Scan); break;
  }
}

// Keeps room for the items still to come, projected from the items per line so far, so that
// a large program is laid out once instead of being copied at every doubling.
void MakeRoom(TParsedProgram &Program, std::size_t LinesRead, std::size_t LineCount) {
  const std::size_t Size = Program.size();
  if (Program.capacity() - Size >= 64) return;
  const double PerLine = LinesRead > 0 ? static_cast<double>(Size) / static_cast<double>(LinesRead) : 1.0;
  const double Projected = PerLine * static_cast<double>(LineCount - LinesRead) * 1.05 + 1024.0;
  std::size_t Wanted = Size + Size / 2 + 64;
  if (Projected < 1e12 && Size + static_cast<std::size_t>(Projected) > Wanted)
    Wanted = Size + static_cast<std::size_t>(Projected);
  Program.reserve(Wanted);
}

} // namespace

void ReadProgram(const TInputLines &Lines, TParsedProgram &Program, TProblemList &Problems,
                 TReaderState &State, TWindowOperations &Window) {
  // A first guess small enough for a file of blank lines; MakeRoom projects the rest.
  Program.reserve(Program.size() + (Lines.Count() < 65536 ? Lines.Count() : 65536));
  TScanContext Scan{Program, Problems, State, {}, 0.0};
  for (std::size_t LineIndex = 0; LineIndex < Lines.Count(); ++LineIndex) {
    if (LineIndex % 1000 == 0) {
      Window.SetStatus("Line " + std::to_string(LineIndex) + " of " + std::to_string(Lines.Count()));
      if (LineIndex % 10000 != 0) Window.RefreshStatus();
      else Window.RefreshWindow();
    }
    MakeRoom(Program, LineIndex, Lines.Count());
    StartLine(Scan.Rest, Lines[LineIndex]);
    while (!IsEmpty(Scan.Rest)) ReadGroup(Scan);
  }
}

} // namespace tornaline
