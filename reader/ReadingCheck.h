#pragma once
// The input check, gathered in the same pass as the reading: what the reader passes over or
// reads in a way the user may not expect. It only looks: nothing here changes an item, the
// reader state or the unread rest of a line. The scanner and the handlers call it only when
// someone asks for findings (TScanContext::Check is set).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/WordHandlers.h"
#include "base/Findings.h"

namespace tornaline {

// A word of the line with its column (its byte position in the line).
struct TPlacedWord {
  std::size_t Column;
  std::string_view Text;
};

struct TReadingCheck {
  explicit TReadingCheck(TFindings &Findings) : Findings(Findings) {}
  TFindings &Findings;

  // The line being read.
  std::string_view Line;
  std::size_t LineNumber = 0;                                  // 1-based
  std::vector<std::pair<std::size_t, TFinding>> LineFindings; // with their columns
  std::vector<TPlacedWord> AxisWords;      // axis words passed over
  std::vector<TPlacedWord> UnknownWords;   // words of letters or signs no handler takes
  std::vector<TPlacedWord> UnknownGCodes;
  std::vector<TPlacedWord> RotaryWords;    // A, B, C on G0 or G1
  std::string_view AxisTaker; // G10, G28 or G30: an unknown code that takes the line's axis words
  std::size_t MotionColumn = std::string_view::npos; // the first G0, G1, G2 or G3
  std::size_t ArcColumn = std::string_view::npos;    // the latest G2 or G3
  bool ArcHasCentre = false;                         // that arc took an I or J
  std::size_t ExplainedTo = 0; // words passed over before this column have a finding already
  std::size_t QuietFrom = std::string_view::npos; // the line from here on has one finding as a whole

  // The group being read.
  std::string_view GroupWord;  // its opening word as the file writes it ("G01", "g1")
  std::string_view GroupValue; // the value text of that word
  bool GroupExplained = false; // a finding already says what became of it

  // The whole file.
  bool CamReading = false;     // the CAM reading: motions carry over, centres are relative
  bool WordByWord = false;     // plain moves too go word by word (tests compare the two ways)
  bool SaysCentreMode = false; // a G90.1 or G91.1 was read
  TFinding FirstCentreArc;     // the first arc with I or J (Line 0 while there is none)
  bool ProfileStarts = false;  // a motion has moved in Y: the passes start with it
  TFinding LeadingArc;         // the first arc before that motion (Line 0 while there is none)
  std::size_t LeadingArcColumn = 0;
};

void BeginLineCheck(TReadingCheck &Check, std::string_view Line, std::size_t LineIndex);
// A line that opens with "%" or "$", or holds a ";" outside parentheses: the rest of the line
// from there is explained by one finding. Before any word of a line that is read word by word
// (a plain move holds none of them).
void CheckWholeLine(TReadingCheck &Check);
void EndLineCheck(TReadingCheck &Check);
// Decides what only the whole file can tell (I and J without G90.1 or G91.1).
void EndReadingCheck(TReadingCheck &Check);

// A group other than a comment, once its opening word is cut off (Scan.GroupStart is set).
void CheckGroup(TScanContext &Scan, int Letter, std::string_view ValueText);
// A G or M group, once its code is known.
void CheckGWord(TScanContext &Scan, int Code);
void CheckMWord(TScanContext &Scan, int Code);
// An argument word whose value the handler reads; WordStart is the column of its letter.
void CheckArgumentWord(TScanContext &Scan, std::size_t WordStart, const TArgumentWord &Word);
// The same for a plain number right behind its letter (IsPlainNumber), all there is to note.
void NotePlainArgumentWord(TScanContext &Scan, char Letter);
// An A, B or C word of a G0 or G1, which is reported and not applied.
void NoteRotaryWord(TScanContext &Scan, std::size_t WordStart, const TArgumentWord &Word);
// After a handler's argument words: words of Letters that a second blank or a tab cut off
// from it. Consequence says what that does to the handler's word.
void CheckCutOff(TScanContext &Scan, std::string_view Letters, const char *Consequence);
// After an arc's argument words.
void NoteArcEnd(TScanContext &Scan);
// An arc given by R in the CAM reading whose R does not reach half its chord (HalfChord mm;
// 0 when the arc ends where it starts).
void NoteRadiusTooSmall(TScanContext &Scan, double HalfChord);
// An arc with no I, J, K or R in the CAM reading, read as a straight move.
void NoteArcWithoutCentre(TScanContext &Scan, bool EndsAtStart);
// An arc whose I, J and K put its centre on its start, in the CAM reading: read as a straight move.
void NoteZeroRadiusArc(TScanContext &Scan, bool EndsAtStart);
// The CAM reading's incremental fragment, started at X 0, Y 0 at this motion.
void NoteIncrementalStart(TScanContext &Scan);
// A motion item, once made: an arc before the first move in Y moves the start point.
void NoteMotionItem(TScanContext &Scan, const TGCodeDefinition &Item);
// A G90.1 or G91.1.
void NoteCentreMode(TScanContext &Scan);
// The group from its opening word to the end of its argument words makes one finding.
void NoteGroup(TScanContext &Scan, TFindingKind Kind, const std::string &Sentence);

} // namespace tornaline
