#pragma once
// The word handlers: one free function per word or G code family. The scanner has already
// cut the opening word off Rest and read its number into WordValue; a handler may take its
// own argument words from the front of Rest and leaves the remainder to the scanner.
#include <cstdint>
#include <string_view>
#include <utility>

#include "reader/GCodeDefinition.h"
#include "reader/ReaderState.h"
#include "reader/WordCursor.h"
#include "base/ConversionOptions.h"
#include "base/ProblemReport.h"

namespace tornaline {

struct TReadingCheck;

// What the scanner shares with the handlers while it reads one group.
struct TScanContext {
  TParsedProgram &Program;
  TProblemList &Problems;
  TReaderState &State;
  std::size_t LineCount = 0; // the number of input lines
  std::size_t LineIndex = 0; // the line being read, from 0
  TWordCursor Rest;          // the unread rest of that line
  double WordValue = 0.0;    // the number written after the opening letter
  std::size_t GroupStart = 0;     // the column where the current group's opening word starts
  TReadingCheck *Check = nullptr; // set when findings are asked for (reader/ReadingCheck.h)
  TReading Reading = rdExact;
};

// Makes room for the items still to come (once, for most programs).
void ReserveItems(TScanContext &Scan);

// Appends Made (by default an item with every field at its initial value), on the line being
// read. Inline: nearly every line makes one.
inline TGCodeDefinition &AppendItem(TScanContext &Scan, TGCodeDefinition &&Made = {}) {
  if (Scan.Program.size() == Scan.Program.capacity()) [[unlikely]] ReserveItems(Scan);
  TGCodeDefinition &Item = Scan.Program.emplace_back(std::move(Made));
  // Four bytes that fit where the item had padding: line numbers past them would need a file
  // of over four billion lines, and its items more memory than any machine has.
  constexpr std::size_t LastLine = UINT32_MAX;
  Item.Line = static_cast<std::uint32_t>(Scan.LineIndex < LastLine ? Scan.LineIndex + 1 : LastLine);
  return Item;
}

// Appends a new item with Text = Letter and Number = WordValue.
inline TGCodeDefinition &AppendWordItem(TScanContext &Scan, char Letter) {
  TGCodeDefinition &Item = AppendItem(Scan);
  Item.Text.push_back(Letter); // to an empty text, within its own buffer: no call
  Item.Number = Scan.WordValue;
  return Item;
}

// One argument word taken off the front of Rest: its letter ('G' for a "G53") and value text.
struct TArgumentWord {
  char Letter = 0;
  std::string_view ValueText;
};

// The argument-word step shared by every handler: when Rest opens with one of Letters (or
// with "G53" when WithG53 is set), drops that letter, appends a blank, cuts off the value
// text and returns true; otherwise leaves Rest as it is and returns false. No trimming here:
// the handlers that trim do so themselves.
bool TakeArgumentWord(TWordCursor &Rest, std::string_view Letters, bool WithG53, TArgumentWord &Word);

// Takes the argument words of Letters without reading their values, so no value text of
// theirs can matter. Without trimming, two blanks end the words; the rest is read as groups.
void SkipArgumentWords(TWordCursor &Rest, std::string_view Letters);

// Motion words.
void LinearMotion(TScanContext &Scan);  // G0, G1

// The seven quantities of a motion while its words are read.
struct TMotionPoint {
  double A = 0.0, B = 0.0, C = 0.0, X = 0.0, Y = 0.0, Z = 0.0;
};

// A G0 or G1 in steps, for a reader that has its words already (reader/PlainMove.h):
// BeginLinearMotion with the G word's value in WordValue, TakeLinearWord for each X, Y, Z and
// F word in line order, EndLinearMotion. LinearMotion takes the same steps.
struct TLinearMotion {
  TMotionPoint End;
  double FromX = 0.0, FromY = 0.0; // what incremental X and Y words add to
  double MoveFeed = 0.0;
  double UnitScale = 1.0;
  bool FeedGiven = false, G53Given = false;
  bool PlaneWord = false;  // an X or Y word was taken
  bool FromOrigin = false; // the CAM reading's incremental move before any position: from X 0, Y 0
};
TLinearMotion BeginLinearMotion(const TScanContext &Scan);
void TakeLinearWord(const TScanContext &Scan, TLinearMotion &Motion, char Letter, double Value);
void EndLinearMotion(TScanContext &Scan, const TLinearMotion &Motion);
void ArcMotion(TScanContext &Scan);     // G2, G3

// A G2 or G3 in the same steps: BeginArcMotion with the G word's value in WordValue,
// TakeArcWord for each argument word in line order (G53 sets G53Given), EndArcMotion once
// they are read. ArcMotion takes the same steps.
struct TArcMotion {
  TMotionPoint End;
  double CentreX = 0.0, CentreY = 0.0, CentreZ = 0.0;
  double MoveFeed = 0.0;
  double UnitScale = 1.0;
  double Radius = 0.0;
  bool FeedGiven = false, G53Given = false, RadiusGiven = false, CentreGiven = false;
  bool PlaneWord = false; // an X or Y word was taken
};
TArcMotion BeginArcMotion(TScanContext &Scan);
void TakeArcWord(const TScanContext &Scan, TArcMotion &Motion, char Letter, double Value);
void EndArcMotion(TScanContext &Scan, const TArcMotion &Motion);

// Set-up words.
void Dwell(TScanContext &Scan);               // G4
void PlaneSelection(TScanContext &Scan, int Code); // G17, G18, G19
void InchUnits(TScanContext &Scan);           // G20, G70
void MillimetreUnits(TScanContext &Scan);     // G21, G71
void PlainGItem(TScanContext &Scan);          // G40, G49
void CutterCompensation(TScanContext &Scan);  // G41, G42
void LengthCompensation(TScanContext &Scan);  // G43, G44
void PathMode(TScanContext &Scan, int Code);  // G61, G64

// Coordinate transforms.
void CancelScaling(TScanContext &Scan);       // G50
void Scaling(TScanContext &Scan);             // G51
void CoordinateOffset(TScanContext &Scan);    // G52, G92
void WorkCoordinates(TScanContext &Scan);     // G59
void Rotation(TScanContext &Scan);            // G68

// Distance modes and the other letters.
void AbsoluteMode(TScanContext &Scan);        // G90, G90.1, G69
void IncrementalMode(TScanContext &Scan);     // G91, G91.1
void MWord(TScanContext &Scan);
// The letters of the words a controller takes with an M code on its line (M66 P0 L3 Q5, M190
// P1); empty for a code that takes none.
std::string_view MCodeWordLetters(int Code);
void NWord(TScanContext &Scan);
void PWord(TScanContext &Scan);
void RWord(TScanContext &Scan);
void SWord(TScanContext &Scan);
void TWord(TScanContext &Scan);

} // namespace tornaline
