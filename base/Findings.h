#pragma once
// What the reader passed over or read in a way the user may not expect. Gathered while the
// file is read, never changing what is read: the user sees it before the cutter turns.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tornaline {

// What a finding is about; the sentence says it to the user, the kind lets findings be counted.
enum TFindingKind : std::uint8_t {
  fkAxisWordsPassedOver, // X, Y, Z, I, J, K, A, B, C opening a group: no motion takes them
  fkWordsCutOff,         // argument words cut off from their word by a second blank or a tab
  fkBlankInWord,         // "G 1": a blank between a letter and its number
  fkWordsRunTogether,    // a value text that is no plain number: "G1X2", "G1<tab>X5", "X[1+2]"
  fkArcRadius,           // an R word on an arc line
  fkLonePWord,           // a P word no G4 takes: no controller takes it alone, so it is left out
  fkAbsoluteCentres,     // I and J read as absolute centres in a file that never says which
  fkUnknownGCode,
  fkUnknownMCode,
  fkUnknownWords,        // letters and signs no handler takes: D, H, Q, #, [ ...
  fkProgramWord,         // O words: program numbers, subprograms, loops, conditions
  fkToolChange,          // M6
  fkWorkOffset,          // G59
  fkRotation,            // G68
  fkPlane,               // G18, G19
  fkRotaryAxis,          // A, B, C words on a G0 or G1
  fkPercentLine,         // a line that starts with "%"
  fkDollarLine,          // a line that starts with "$"
  fkSemicolonComment,    // ";" and the text behind it, which the reader reads as words
  fkJoinedComment,       // a "(" inside a word: the comment is read as words
  fkOutputFeed,          // the output's first feed move comes before any F word
  fkNoMovement,          // no motion moves in Y: nothing to cut
  fkLeftOutForController, // lines of a kind the chosen controllers refuse, left out of the output
  fkArcWithoutCentre,     // an arc with no I, J, K or R (CAM reading): read as a straight move
  fkZeroRadiusArc,        // an arc whose centre is its start (CAM reading): read as a straight move
  fkIncrementalStart,     // incremental moves before any position (CAM reading): the fragment starts at X 0, Y 0
  fkLeadingArc,           // an arc before the first move in Y: the start point is the arc's start
  fkStoppedAtNul,         // a NUL byte ended the text: the rest of the file was not read
  fkCutterCompensation,   // G41, G42: the passes cut the path as programmed, not beside it
  fkArcRadii,             // arcs whose two radii differ by more than the controller takes: it refuses them
  fkArcCentresRelative,   // the same, but the centres fit when read as relative to each arc's start
  fkArcCentresAbsolute,   // the same, but the centres fit when read as absolute
  fkToolCutsIn,           // a tool and no outline reading: how deep the tool would cut into the profile as an outline
  fkMaterialLeft,         // read as an outline, a stretch the tool cannot reach, and the most material left there
};

struct TFinding {
  std::size_t Line = 0; // 1-based input line; 0 when it concerns the whole job
  std::string Words;    // the words concerned, as the file writes them
  std::string Sentence; // one plain sentence
  TFindingKind Kind = fkUnknownWords;
  std::size_t Count = 1; // the words it stands for, when it gathers several of one line
};

using TFindings = std::vector<TFinding>;

// "17: X0.3645 Y0.3782: no G0, G1, G2 or G3 on this line: ..." (without "17: " for line 0,
// and without the words when there are none).
std::string FindingText(const TFinding &Finding);

// One finding per line, each ended by a line break.
std::string FindingsText(const TFindings &Findings);

// The finding of a file none of whose motions moves in Y: no pass is written.
TFinding NoMovementFinding();

// The finding of a text that a NUL byte ended on Line, UnreadBytes before the file's end.
TFinding NulByteFinding(std::size_t Line, std::uint64_t UnreadBytes);

// A short name for a kind of finding, as a count reads it: "axis words passed over".
const char *FindingKindName(TFindingKind Kind);

// "No findings", "1 finding: unknown G code (1)" or "12 findings: axis words passed over (9),
// unknown G code (3)", kinds in the order they are first met, each counted by what its findings
// stand for (the words of a line gathered in one finding, the arcs of one job finding): the
// count a warning or the window's banner gives. One line, no line break.
std::string FindingsTally(const TFindings &Findings);

} // namespace tornaline
