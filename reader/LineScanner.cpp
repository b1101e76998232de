#include "reader/LineScanner.h"

#include <string_view>
#include <string>

#include "reader/CamLine.h"
#include "reader/PlainMove.h"
#include "reader/ReadingCheck.h"
#include "reader/WordHandlers.h"
#include "reader/WordValue.h"
#include "base/RunError.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// A value worked out from parameters or expressions may be anything: rather than cut with a
// guess, the CAM reading refuses the run.
std::string ParametersRefusal(std::size_t LineNumber) {
  return "Line " + std::to_string(LineNumber) +
         " uses parameters or expressions, which are not followed:\nwrite the fragment with plain numbers\n\n"
         "Conversion Aborted.";
}

// A comment opens the group: it keeps the letter case it has at this point, which is the
// file's own unless a word earlier on the line has upper-cased the rest of it.
void ReadComment(TScanContext &Scan) {
  TWordCursor &Rest = Scan.Rest;
  TGCodeDefinition &Item = AppendItem(Scan);
  Item.IsComment = true;
  const std::size_t Close = Rest.Line.substr(0, Rest.End).find(')', Rest.Pos);
  const std::size_t Stop = Close == std::string_view::npos ? Rest.End : Close + 1;
  Item.Text.reserve(Stop - Rest.Pos + (Close == std::string_view::npos ? 1 : 0)); // room for a closing bracket
  for (std::size_t I = Rest.Pos; I < Stop; ++I) Item.Text.push_back(CharAt(Rest, I));
  if (Close == std::string_view::npos) {
    // Unclosed: the rest of the line becomes the comment, closed here so that every comment
    // the output carries is closed; the line ends with it.
    Item.Text.push_back(')');
    Rest.Pos = Rest.End;
    Rest.VirtualBlanks = 0;
    return;
  }
  Rest.Pos = Stop;
  Trim(Rest);
}

void ReadFeedWord(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  const double Feed = Scan.WordValue * State.UnitScale();
  TGCodeDefinition &Item = AppendItem(Scan);
  Item.Text = "F";
  Item.PriorFeed = State.ModalFeed;
  Item.Feed = Feed;
  State.ModalFeed = Feed;
  if (Feed > State.MaxFeed) State.MaxFeed = Feed;
}

void DispatchGWord(TScanContext &Scan) {
  const int Code = TruncateToInt(Scan.WordValue);
  if (Scan.Check) CheckGWord(Scan, Code);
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
bool HasHandler(int Letter) {
  switch (Letter) {
  case 'F': case 'G': case 'M': case 'N': case 'O': case 'P': case 'R': case 'S': case 'T': return true;
  default: return false;
  }
}

// One group: a comment, or a word with the argument words its handler takes.
void ReadGroup(TScanContext &Scan) {
  TWordCursor &Rest = Scan.Rest;
  Trim(Rest);
  AppendBlank(Rest);
  Scan.GroupStart = Rest.Pos;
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
  if (!HasHandler(Letter)) { // X, Y, digits ...: dropped without a trace
    if (Scan.Check) CheckGroup(Scan, Letter, ValueText);
    return;
  }
  Scan.WordValue = WordValueOf(ValueText);
  if (Scan.Check) CheckGroup(Scan, Letter, ValueText);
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

void ReadLines(const TInputLines &Lines, TScanContext &Scan, TWindowOperations &Window) {
  TCamLine Cam;
  for (std::size_t &LineIndex = Scan.LineIndex; LineIndex < Lines.Count(); ++LineIndex) {
    if (LineIndex % 1000 == 0) {
      Window.SetStatus("Line " + std::to_string(LineIndex) + " of " + std::to_string(Lines.Count()));
      if (LineIndex % 10000 != 0) Window.RefreshStatus();
      else Window.RefreshWindow();
    }
    std::string_view Line = Lines[LineIndex];
    if (Scan.Reading == rdCam) {
      const TCamLineKind Kind = RewriteCamLine(Line, Cam);
      if (Kind == clParameters) throw TRunRefusal(ParametersRefusal(LineIndex + 1));
      if (Kind != clWords) {
        // "%" lines are what CAM programs frame a file with; a "$" command deserves a word.
        if (Kind == clDollar && Scan.Check) {
          BeginLineCheck(*Scan.Check, Line, LineIndex);
          CheckWholeLine(*Scan.Check);
          EndLineCheck(*Scan.Check);
        }
        continue;
      }
      Line = Cam.Text;
    }
    if (!Scan.Check) {
      if (ReadPlainMove(Scan, Line)) continue;
      StartLine(Scan.Rest, Line);
      while (!IsEmpty(Scan.Rest)) ReadGroup(Scan);
      continue;
    }
    // A plain move of plain numbers gives the check nothing to say of its words: it goes in
    // one walk here too, unless a test asks for every line word by word.
    BeginLineCheck(*Scan.Check, Line, LineIndex);
    if (Scan.Check->WordByWord || !ReadPlainMove(Scan, Line)) {
      CheckWholeLine(*Scan.Check);
      StartLine(Scan.Rest, Line);
      while (!IsEmpty(Scan.Rest)) ReadGroup(Scan);
    }
    EndLineCheck(*Scan.Check);
  }
}

void StartReading(TScanContext &Scan, TReading Reading) {
  Scan.Reading = Reading;
  // CAM programs mean I, J and K relative to the arc's start unless they say G90.1.
  if (Reading == rdCam) Scan.State.IncrementalCentres = true;
}

} // namespace

void ReadProgram(const TInputLines &Lines, TParsedProgram &Program, TProblemList &Problems,
                 TReaderState &State, TWindowOperations &Window, TReading Reading) {
  TScanContext Scan{Program, Problems, State, Lines.Count(), 0, {}, 0.0};
  StartReading(Scan, Reading);
  ReadLines(Lines, Scan, Window);
}

void ReadProgram(const TInputLines &Lines, TParsedProgram &Program, TProblemList &Problems,
                 TReaderState &State, TWindowOperations &Window, TFindings &Findings, TReading Reading,
                 bool WordByWord) {
  TReadingCheck Check(Findings);
  Check.CamReading = Reading == rdCam;
  Check.WordByWord = WordByWord;
  TScanContext Scan{Program, Problems, State, Lines.Count(), 0, {}, 0.0};
  StartReading(Scan, Reading);
  Scan.Check = &Check;
  ReadLines(Lines, Scan, Window);
  EndReadingCheck(Check);
}

} // namespace tornaline
