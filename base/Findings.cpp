/*
 * Turns findings into text for the user, either in full, one after the other, or as a one-line
 * tally by kind. The full list is FindingText repeated; the tally leaves out lines, words and
 * sentences and takes its names from FindingKindName. Two further functions build findings whose
 * wording is fixed here, ready for the same two outputs. No function here keeps state of its own
 * between calls.
 */
#include "base/Findings.h"

#include <utility>

#include "base/TextNumbers.h"

namespace tornaline {

std::string FindingText(const TFinding &Finding) {
  std::string Text;
  if (Finding.Line > 0) Text = std::to_string(Finding.Line) + ": ";
  if (!Finding.Words.empty()) Text += Finding.Words + ": ";
  return Text + Finding.Sentence;
}

// An empty list gives an empty text, not "No findings" as the tally does.
std::string FindingsText(const TFindings &Findings) {
  std::string Text;
  for (const TFinding &Finding : Findings) Text += FindingText(Finding) + "\n";
  return Text;
}

TFinding NoMovementFinding() {
  return TFinding{0, "", "no G0, G1, G2 or G3 moves in Y: there is no profile to cut, and the output holds no pass",
                  fkNoMovement};
}

// UnreadBytes includes the NUL itself: "G0", a NUL and two more bytes give 3, and a NUL as the
// very last byte gives 1, hence the singular.
TFinding NulByteFinding(std::size_t Line, std::uint64_t UnreadBytes) {
  return TFinding{Line, "",
                  "a NUL byte ends the text here: the rest of the file, " + std::to_string(UnreadBytes) +
                      (UnreadBytes == 1 ? " byte" : " bytes") + " from the NUL on, was not read",
                  fkStoppedAtNul};
}

const char *FindingKindName(TFindingKind Kind) {
  // There is no default case, so a compiler that checks switches over enums can point out a kind
  // added without a name.
  switch (Kind) {
  case fkAxisWordsPassedOver: return "axis words passed over";
  case fkWordsCutOff: return "words cut off by a blank or a tab";
  case fkBlankInWord: return "blank inside a word";
  case fkWordsRunTogether: return "word not read as written";
  case fkArcRadius: return "arc given by R";
  case fkLonePWord: return "P word no code takes";
  case fkAbsoluteCentres: return "arc centres read as absolute";
  case fkUnknownGCode: return "unknown G code";
  case fkUnknownMCode: return "unknown M code";
  case fkUnknownWords: return "unknown words";
  case fkProgramWord: return "O word";
  case fkToolChange: return "tool change";
  case fkWorkOffset: return "work offset";
  case fkRotation: return "rotation";
  case fkPlane: return "plane other than XY";
  case fkRotaryAxis: return "rotary axis words";
  case fkPercentLine: return "\"%\" line";
  case fkDollarLine: return "\"$\" line";
  case fkSemicolonComment: return "\";\" comment";
  case fkJoinedComment: return "comment joined to a word";
  case fkOutputFeed: return "no feed before the first feed move";
  case fkNoMovement: return "no movement";
  case fkLeftOutForController: return "lines left out for the controller";
  case fkArcWithoutCentre: return "arc without centre words";
  case fkZeroRadiusArc: return "arc of radius 0";
  case fkIncrementalStart: return "incremental start at X 0, Y 0";
  case fkLeadingArc: return "arc before the first move in Y";
  case fkStoppedAtNul: return "reading stopped at a NUL byte";
  case fkCutterCompensation: return "cutter compensation not followed";
  case fkArcRadii: return "arcs the controller refuses";
  case fkArcCentresRelative: return "arc centres that fit as relative";
  case fkArcCentresAbsolute: return "arc centres that fit as absolute";
  case fkToolCutsIn: return "the tool would cut into an outline";
  case fkMaterialLeft: return "outline the tool cannot reach";
  }
  // Reached only by a value that is none of the kinds above.
  return "other";
}

std::string FindingsTally(const TFindings &Findings) {
  if (Findings.empty()) return "No findings";
  // A plain list searched from the front keeps the kinds in the order they are first met, which a
  // sorted map would lose.
  std::vector<std::pair<TFindingKind, std::size_t>> Counts;
  for (const TFinding &Finding : Findings) {
    auto It = Counts.begin();
    while (It != Counts.end() && It->first != Finding.Kind) ++It;
    if (It == Counts.end()) Counts.emplace_back(Finding.Kind, Finding.Count);
    else It->second += Finding.Count;
  }
  // This number counts findings, while the brackets below add up their Count fields, so the two
  // can differ: two findings of one kind with counts 4 and 5 read "2 findings: " and then "(9)".
  std::string Text = GroupedText(Findings.size()) + (Findings.size() == 1 ? " finding: " : " findings: ");
  for (std::size_t I = 0; I < Counts.size(); ++I) {
    if (I > 0) Text += ", ";
    Text += std::string(FindingKindName(Counts[I].first)) + " (" + GroupedText(Counts[I].second) + ")";
  }
  return Text;
}

} // namespace tornaline
