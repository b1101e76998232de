// Distance and arc-centre modes, M codes and the N, P, R, S and T words. None of these takes
// argument words: each uses its own number alone.
#include "reader/ReadingCheck.h"
#include "reader/WordHandlers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

// The code that would select a mode, kept in StartX so the reverse pass can restore it.
double DistanceModeCode(bool Incremental) { return Incremental ? 91.0 : 90.0; }
double CentreModeCode(bool IncrementalCentres) { return IncrementalCentres ? 91.1 : 90.1; }

} // namespace

std::string_view MCodeWordLetters(int Code) {
  if (Code == 19) return "PQR"; // spindle orientation
  // Digital and analog inputs and outputs, the motion-synchronised outputs, the tool number
  // set, and the user's own M100 to M199.
  if ((Code >= 50 && Code <= 53) || (Code >= 61 && Code <= 68) || (Code >= 100 && Code <= 199)) return "ELPQ";
  return {};
}

// G90.1 is told apart by exact equality, so G90.10 is G90.1 and G90.11 is plain G90. G69 has
// no rotation to cancel and acts as G90.
void AbsoluteMode(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  TGCodeDefinition &Item = AppendWordItem(Scan, 'G');
  if (Scan.WordValue == 90.1) {
    Item.StartX = CentreModeCode(State.IncrementalCentres);
    State.IncrementalCentres = false;
    if (Scan.Check) NoteCentreMode(Scan);
  } else {
    Item.StartX = DistanceModeCode(State.Incremental);
    State.Incremental = false;
  }
}

void IncrementalMode(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  TGCodeDefinition &Item = AppendWordItem(Scan, 'G');
  if (Scan.WordValue == 91.1) {
    Item.StartX = CentreModeCode(State.IncrementalCentres);
    State.IncrementalCentres = true;
    if (Scan.Check) NoteCentreMode(Scan);
  } else {
    Item.StartX = DistanceModeCode(State.Incremental);
    State.Incremental = true;
  }
}

void MWord(TScanContext &Scan) {
  TReaderState &State = Scan.State;
  const int Code = TruncateToInt(Scan.WordValue);
  // Controllers give the words behind some M codes to the code; the CAM reading takes them with
  // it, so none is read as a word of its own (a P no code takes, which the output leaves out).
  if (Scan.Reading == rdCam) SkipArgumentWords(Scan.Rest, MCodeWordLetters(Code));
  if (Scan.Check) CheckMWord(Scan, Code);
  switch (Code) {
  case 0: case 1: case 2: case 30: case 47: case 48: case 49: case 60:
    AppendWordItem(Scan, 'M');
    break;
  case 3: case 4: case 5:
    AppendWordItem(Scan, 'M').StartX = State.SpindleState;
    State.SpindleState = static_cast<TSpindleState>(Code - 3);
    break;
  case 6: // a tool change leaves no trace: the output keeps one tool
    break;
  case 7: case 8: case 9:
    AppendWordItem(Scan, 'M').StartX = State.CoolantState;
    State.CoolantState = static_cast<TCoolantState>(Code - 7);
    break;
  default:
    Scan.Problems.push_back(etUnknownMCode);
    break;
  }
}

// Line numbers make items that the output never writes.
void NWord(TScanContext &Scan) { AppendWordItem(Scan, 'N'); }

// A P that opens a group (not taken by G4, G41, G42 or G59): an item the output leaves out, as no
// controller takes it alone; the finding says so.
void PWord(TScanContext &Scan) { AppendWordItem(Scan, 'P'); }

// R, S and T keep the value before them in StartX for the reverse pass. None is scaled.
void RWord(TScanContext &Scan) {
  AppendWordItem(Scan, 'R').StartX = Scan.State.ModalR;
  Scan.State.ModalR = Scan.WordValue;
}

void SWord(TScanContext &Scan) {
  AppendWordItem(Scan, 'S').StartX = Scan.State.SpindleSpeed;
  Scan.State.SpindleSpeed = Scan.WordValue;
}

void TWord(TScanContext &Scan) {
  const std::int32_t Tool = TruncateToInt(Scan.WordValue); // before the item: a failure leaves none
  AppendWordItem(Scan, 'T').StartX = Scan.State.ToolNumber;
  Scan.State.ToolNumber = Tool;
}

} // namespace tornaline
