#include "reader/ReadingCheck.h"

#include <algorithm>
#include <cstring>

#include "reader/WordValue.h"
#include "base/TextNumbers.h"
#include "base/Truncation.h"

namespace tornaline {

namespace {

constexpr std::size_t NoColumn = std::string_view::npos;
// Words longer than this are cut short in a finding, so one line stays one line.
constexpr std::size_t MaxWordsLength = 60;

bool IsSpace(char C) { return static_cast<unsigned char>(C) <= 32; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && IsSpace(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && IsSpace(Text.back())) Text.remove_suffix(1);
  return Text;
}

// The words as the file writes them, one blank between them.
std::string JoinedWords(const std::vector<std::string_view> &Words) {
  std::string Text;
  for (std::string_view Word : Words) {
    if (!Text.empty()) Text += ' ';
    Text.append(Word);
  }
  return Text;
}

// Line[From, To) cut at its blanks into words; no further than a finding shows of them, so a
// long line costs no more than a short one.
std::string SpanWords(std::string_view Line, std::size_t From, std::size_t To) {
  To = std::min(To, Line.size());
  std::vector<std::string_view> Words;
  std::size_t P = std::min(From, To), Length = 0;
  while (P < To && Length <= MaxWordsLength) {
    while (P < To && IsSpace(Line[P])) ++P;
    std::size_t End = P;
    while (End < To && Line[End] != ' ') ++End;
    const std::string_view Word = Trimmed(Line.substr(P, End - P));
    if (!Word.empty()) Words.push_back(Word);
    Length += Word.size() + 1;
    P = End;
  }
  return JoinedWords(Words);
}

// A word from its letter at Start to the end of its value text (the letter alone without one).
std::string_view WordAt(std::string_view Line, std::size_t Start, std::string_view Value) {
  if (Start >= Line.size()) return {};
  std::size_t End = Start + 1;
  if (!Value.empty() && Value.data() >= Line.data() && Value.data() <= Line.data() + Line.size())
    End = static_cast<std::size_t>(Value.data() - Line.data()) + Value.size();
  return Line.substr(Start, End - Start);
}

// Why a value text is not the plain number it looks like.
const char *OddValueReason(std::string_view Text) {
  if (Text.find('\t') != std::string_view::npos) return "a tab does not separate words";
  if (!Text.empty() && (Text.front() == '[' || Text.front() == '#'))
    return "the reader works out no expressions or parameters";
  if (Text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
    return "words run together are read as one word";
  return "not a number";
}

bool IsKnownGCode(int Code) {
  switch (Code) {
  case 0: case 1: case 2: case 3: case 4: case 17: case 18: case 19: case 20: case 21:
  case 40: case 41: case 42: case 43: case 44: case 49: case 50: case 51: case 52: case 59:
  case 61: case 64: case 68: case 69: case 70: case 71: case 90: case 91: case 92:
    return true;
  default:
    return false;
  }
}

// The G codes whose handler takes argument words.
bool TakesWords(int Code) {
  return (Code >= 0 && Code <= 4) || (Code >= 41 && Code <= 44) || Code == 51 || Code == 52 || Code == 59 ||
         Code == 68 || Code == 92;
}

bool IsAxisLetter(int Letter) { return Letter > 0 && std::strchr("XYZIJKABC", Letter) != nullptr; }

// A finding of the line being read; very long words are cut short, so one finding stays one line.
TFinding LineFinding(const TReadingCheck &Check, TFindingKind Kind, std::string Words, std::string Sentence) {
  if (Words.size() > MaxWordsLength) Words = Words.substr(0, MaxWordsLength - 3) + "...";
  return TFinding{Check.LineNumber, std::move(Words), std::move(Sentence), Kind};
}

void AddFinding(TReadingCheck &Check, std::size_t Column, TFindingKind Kind, std::string Words, std::string Sentence) {
  Check.LineFindings.push_back({Column, LineFinding(Check, Kind, std::move(Words), std::move(Sentence))});
}

// The words of one kind gathered over the line make one finding, at the first of them.
void AddGathered(TReadingCheck &Check, const std::vector<TPlacedWord> &Placed, TFindingKind Kind,
                 const std::string &Sentence) {
  std::vector<std::string_view> Words;
  for (const TPlacedWord &Word : Placed)
    if (Word.Column < Check.QuietFrom) Words.push_back(Word.Text);
  if (Words.empty()) return;
  AddFinding(Check, Placed.front().Column, Kind, JoinedWords(Words), Sentence);
  Check.LineFindings.back().second.Count = Words.size();
}

std::string AxisWordsSentence(const TReadingCheck &Check) {
  if (Check.CamReading && !Check.AxisTaker.empty())
    return "the words of " + std::string(Check.AxisTaker) + ", passed over with it";
  if (Check.CamReading)
    return "no G0, G1, G2 or G3 is in force here (none yet, or a cycle or G80 since): no motion takes them";
  if (Check.MotionColumn == NoColumn)
    return "no G0, G1, G2 or G3 on this line: the reader does not carry a motion over from an earlier line";
  if (Check.AxisWords.front().Column < Check.MotionColumn)
    return "these stand before the G0, G1, G2 or G3 word: a motion takes only the words behind it";
  return "another word stands between these and the G0, G1, G2 or G3 word: a motion takes only the axis words "
         "right behind it";
}

// The findings that explain the rest of a line from their own column on.
bool IsWholeLineKind(TFindingKind Kind) {
  return Kind == fkPercentLine || Kind == fkDollarLine || Kind == fkSemicolonComment;
}

const char *const GluedProblem = "the comment joined to its number is read as part of it";

// What became of a word whose value text is not the plain number it looks like, and of a
// comment joined to it, in one finding; true when there is one. Letter is 0 for a word whose
// value is not read; Clause follows "read as G12" (", a G code the reader does not know").
bool CheckWordText(TReadingCheck &Check, std::size_t Start, std::string_view Word, char Letter,
                   std::string_view Value, double ReadValue, const char *Clause = "") {
  if (IsPlainNumber(Value)) return false; // nearly every word: nothing to read twice
  if (Start >= Check.QuietFrom) return true; // the finding of the whole rest of the line says it
  const std::string_view Line = Check.Line;
  // A "(" inside a word never opens a comment; when the comment goes on past the word, the
  // reader reads its text as words.
  const std::size_t Paren = Value.find('(');
  const bool CommentGoesOn = Paren != std::string_view::npos && Value.find(')', Paren) == std::string_view::npos &&
                             Value.data() >= Line.data();
  std::string Problem;
  double Number = ReadValue;
  if (Letter != 0) {
    // A ";" comment glued to the number has a finding of its own, and so does a "(": the
    // number is fine when it reads the same with the comment as without.
    const std::size_t Comment = Value.find_first_of("(;");
    std::string_view Before = Value.substr(0, Comment);
    while (!Before.empty() && IsSpace(Before.back())) Before.remove_suffix(1); // a tab behind a number changes nothing
    if (TryReadNumber(Before, Number)) {
      if (Comment != std::string_view::npos && Number != ReadValue) Problem = GluedProblem;
    } else if (!Before.empty() || Comment != std::string_view::npos) {
      Problem = OddValueReason(Before);
    }
  }
  if (Problem.empty() && !CommentGoesOn) return false;
  std::string Sentence;
  if (!Problem.empty()) Sentence = "read as " + std::string(1, Letter) + GeneralText(ReadValue) + Clause + ": " + Problem;
  if (CommentGoesOn) {
    const bool Tab = Value.substr(0, Paren).find('\t') != std::string_view::npos;
    const std::string Joined =
        Tab ? "a tab joins the comment to the word before it" : "the comment is joined to the word before it";
    if (Sentence.empty()) Sentence = Joined + ": the reader reads the comment's text as words";
    else if (Number == ReadValue || Problem != GluedProblem) Sentence += "; " + Joined + ", and its text is read as words";
    else Sentence += ", and the rest of the comment as words";
    const std::size_t Column = static_cast<std::size_t>(Value.data() - Line.data()) + Paren;
    Check.QuietFrom = std::min(Check.QuietFrom, Column + 1);
  }
  if (Paren != std::string_view::npos) Sentence += "; put a blank before the \"(\"";
  AddFinding(Check, Start, Paren != std::string_view::npos ? fkJoinedComment : fkWordsRunTogether,
             CommentGoesOn ? SpanWords(Line, Start, Line.size()) : std::string(Word), Sentence);
  return true;
}

} // namespace

void CheckWholeLine(TReadingCheck &Check) {
  const std::string_view Line = Check.Line;
  std::size_t First = 0;
  while (First < Line.size() && IsSpace(Line[First])) ++First;
  if (First == Line.size()) return;
  if (Line[First] == '%' || Line[First] == '$') {
    const bool Percent = Line[First] == '%';
    AddFinding(Check, First, Percent ? fkPercentLine : fkDollarLine, SpanWords(Line, First, Line.size()),
               Percent ? "a line that starts with \"%\": passed over"
                       : "a controller command (\"$\"): the reader passes it over");
    Check.QuietFrom = First;
    return;
  }
  if (std::memchr(Line.data(), ';', Line.size()) == nullptr) return;
  for (std::size_t P = First; P < Line.size(); ++P) {
    if (Line[P] == '(') {
      const std::size_t Close = Line.find(')', P);
      if (Close == std::string_view::npos) return;
      P = Close;
    } else if (Line[P] == ';') {
      AddFinding(Check, P, fkSemicolonComment, SpanWords(Line, P, Line.size()),
                 "the reader does not take \";\" as the start of a comment: it reads the text behind it as "
                 "words; put comments in parentheses");
      Check.QuietFrom = P;
      return;
    }
  }
}

void BeginLineCheck(TReadingCheck &Check, std::string_view Line, std::size_t LineIndex) {
  Check.Line = Line;
  Check.LineNumber = LineIndex + 1;
  Check.LineFindings.clear();
  Check.AxisWords.clear();
  Check.UnknownWords.clear();
  Check.UnknownGCodes.clear();
  Check.RotaryWords.clear();
  Check.AxisTaker = {};
  Check.MotionColumn = NoColumn;
  Check.ArcColumn = NoColumn;
  Check.ArcHasCentre = false;
  Check.ExplainedTo = 0;
  Check.QuietFrom = NoColumn;
}

void EndLineCheck(TReadingCheck &Check) {
  if (!Check.AxisWords.empty())
    AddGathered(Check, Check.AxisWords, fkAxisWordsPassedOver, AxisWordsSentence(Check));
  if (!Check.UnknownGCodes.empty())
    AddGathered(Check, Check.UnknownGCodes, fkUnknownGCode,
                Check.UnknownGCodes.size() == 1 ? "a G code the reader does not know: passed over"
                                                : "G codes the reader does not know: passed over");
  if (!Check.UnknownWords.empty())
    AddGathered(Check, Check.UnknownWords, fkUnknownWords, "words the reader does not know: passed over");
  if (!Check.RotaryWords.empty())
    AddGathered(Check, Check.RotaryWords, fkRotaryAxis,
                "rotary axis words on a G0 or G1: not applied; the output turns the A axis itself");
  if (Check.LineFindings.empty()) return;
  std::stable_sort(Check.LineFindings.begin(), Check.LineFindings.end(),
                   [](const auto &A, const auto &B) { return A.first < B.first; });
  for (auto &[Column, Finding] : Check.LineFindings)
    if (Column < Check.QuietFrom || (Column == Check.QuietFrom && IsWholeLineKind(Finding.Kind)))
      Check.Findings.push_back(std::move(Finding));
}

void EndReadingCheck(TReadingCheck &Check) {
  if (Check.CamReading || Check.SaysCentreMode || Check.FirstCentreArc.Line == 0) return;
  const auto At = std::upper_bound(Check.Findings.begin(), Check.Findings.end(), Check.FirstCentreArc.Line,
                                   [](std::size_t Line, const TFinding &F) { return Line < F.Line; });
  Check.Findings.insert(At, Check.FirstCentreArc);
}

void CheckGroup(TScanContext &Scan, int Letter, std::string_view ValueText) {
  TReadingCheck &Check = *Scan.Check;
  const std::size_t Start = Scan.GroupStart;
  const std::string_view Word = WordAt(Check.Line, Start, ValueText);
  Check.GroupWord = Word;
  Check.GroupValue = ValueText;
  Check.GroupExplained = false;
  if (Letter <= ' ' || Start >= Check.Line.size()) return;
  const char Upper = static_cast<char>(Letter);
  switch (Letter) {
  case 'G': case 'M': // checked once their code is known
    return;
  case 'R':
    if (Check.ArcColumn != NoColumn)
      AddFinding(Check, Start, fkArcRadius, std::string(Word),
                 Check.ArcHasCentre
                     ? "the reader takes no R on an arc: the R is left out of the output, where no controller "
                       "takes it alone"
                     : "an arc given by its radius: the reader takes no R on an arc, so the arc's centre becomes "
                       "its start point and the R is left out of the output, where no controller takes it alone");
    [[fallthrough]];
  case 'F': case 'N': case 'S': case 'T':
    CheckWordText(Check, Start, Word, Upper, ValueText, Scan.WordValue);
    return;
  case 'P':
    // "G64 P0.01": a P that opens a group is a word no code takes, left out of the output.
    if (!CheckWordText(Check, Start, Word, Upper, ValueText, Scan.WordValue) && Start >= Check.ExplainedTo)
      AddFinding(Check, Start, fkLonePWord, std::string(Word),
                 "a P word that no G4 takes: it is left out of the output, where no controller takes it alone");
    return;
  case 'O': {
    // Behind an O word stand words such as "sub", "call" or "if", read as words of their own.
    const bool CommentGoesOn = CheckWordText(Check, Start, Word, 0, ValueText, 0.0);
    const std::string_view Behind = Trimmed(Check.Line.substr(Start + Word.size()));
    const bool Alone = CommentGoesOn || Behind.empty() || Behind.front() == '(';
    AddFinding(Check, Start, fkProgramWord, Alone ? std::string(Word) : SpanWords(Check.Line, Start, Check.Line.size()),
               Alone ? "a program name or number: passed over"
                     : "a subprogram, loop or condition: the reader follows none of them and reads the words "
                       "behind the O word as they stand");
    if (!Alone) Check.QuietFrom = std::min(Check.QuietFrom, Start + 1);
    return;
  }
  default:
    break;
  }
  if (Start < Check.ExplainedTo || Start >= Check.QuietFrom) return;
  // The 5 of "M 5" or "X 5", read once more as a group of its own: it does nothing.
  if (Start >= 2 && Check.Line[Start - 1] == ' ' && IsLetter(Check.Line[Start - 2]) && !IsLetter(Check.Line[Start]))
    return;
  // "X 5" or "? (status)": the letter stands alone, and what follows is a group of its own.
  const char Next = Start + 1 < Check.Line.size() ? Check.Line[Start + 1] : ' ';
  if (Next != ' ' && CheckWordText(Check, Start, Word, 0, ValueText, 0.0)) return;
  const std::string_view Shown = Next == ' ' ? Word.substr(0, 1) : Word;
  const bool NumberBehind = IsDigit(Next) || Next == '.' || Next == '-' || Next == '+';
  if (IsAxisLetter(Letter) && NumberBehind) Check.AxisWords.push_back({Start, Shown});
  else Check.UnknownWords.push_back({Start, Shown});
}

void CheckGWord(TScanContext &Scan, int Code) {
  TReadingCheck &Check = *Scan.Check;
  const std::size_t Start = Scan.GroupStart;
  const bool Known = IsKnownGCode(Code);
  if (CheckWordText(Check, Start, Check.GroupWord, 'G', Check.GroupValue, Scan.WordValue,
                    Known ? "" : ", a G code the reader does not know")) {
    Check.GroupExplained = true;
  } else if (Code == 53) {
    AddFinding(Check, Start, fkUnknownGCode, std::string(Check.GroupWord),
               "G53 counts only behind a G0, G1, G2 or G3 word: here it is passed over");
  } else if (!Known) {
    Check.UnknownGCodes.push_back({Start, Check.GroupWord});
  }
  if (Code == 10 || Code == 28 || Code == 30) Check.AxisTaker = Check.GroupWord;
  if (Code >= 0 && Code <= 3) {
    Check.MotionColumn = std::min(Check.MotionColumn, Start);
    if (Code >= 2) {
      Check.ArcColumn = Start;
      Check.ArcHasCentre = false;
    }
  }
  // The fragment traces the part's outline and asks for the tool beside it: the passes put the
  // tool's centre on the outline itself.
  if (Code == 41 || Code == 42)
    AddFinding(Check, Start, fkCutterCompensation, std::string(Check.GroupWord),
               "cutter compensation is not followed: the passes cut the path as programmed, the tool's centre on "
               "it, a tool's radius off the outline the fragment asks for");
  if (Code == 18 || Code == 19)
    AddFinding(Check, Start, fkPlane, std::string(Check.GroupWord),
               std::string(Code == 18 ? "the XZ plane" : "the YZ plane") +
                   (Check.CamReading ? ": an arc in it is read as a straight move to its end, as it looks from above"
                                     : ": the reader reads every arc in the XY plane all the same"));
  // "G 1": the number is cut off with the first blank and read again where the words begin.
  if (TakesWords(Code) && Start + 1 < Check.Line.size() && Check.Line[Start + 1] == ' ' && !Check.GroupValue.empty()) {
    AddFinding(Check, Start, fkBlankInWord, std::string(Check.GroupWord),
               "a blank between G and its number: the number is read again as a word of its own, and the words "
               "behind it are passed over");
    Check.ExplainedTo = Check.Line.size();
  }
}

void CheckMWord(TScanContext &Scan, int Code) {
  TReadingCheck &Check = *Scan.Check;
  const std::size_t Start = Scan.GroupStart;
  const bool Known = (Code >= 0 && Code <= 9) || Code == 30 || Code == 47 || Code == 48 || Code == 49 || Code == 60;
  if (CheckWordText(Check, Start, Check.GroupWord, 'M', Check.GroupValue, Scan.WordValue,
                    Known ? "" : ", an M code the reader does not know")) {
    Check.GroupExplained = true;
  } else if (!Known) {
    // In the CAM reading the code's own words, already taken, go with it.
    const std::size_t WordsEnd = Scan.Rest.Pos;
    const bool WithWords = WordsEnd > Start + Check.GroupWord.size() + 1;
    AddFinding(Check, Start, fkUnknownMCode,
               WithWords ? SpanWords(Check.Line, Start, WordsEnd) : std::string(Check.GroupWord),
               WithWords ? "an M code the reader does not know: passed over with its words"
                         : "an M code the reader does not know: passed over");
  } else if (Code == 6) {
    AddFinding(Check, Start, fkToolChange, std::string(Check.GroupWord),
               "a tool change: passed over; the output is cut with one tool");
  }
}

void NotePlainArgumentWord(TScanContext &Scan, char Letter) {
  if (Letter == 'I' || Letter == 'J') Scan.Check->ArcHasCentre = true;
}

void CheckArgumentWord(TScanContext &Scan, std::size_t WordStart, const TArgumentWord &Word) {
  if (Word.Letter == 'G') return; // G53, whose number is not read
  TReadingCheck &Check = *Scan.Check;
  NotePlainArgumentWord(Scan, Word.Letter);
  const std::string_view Line = Check.Line;
  const bool BlankBehindLetter = WordStart + 1 < Line.size() && Line[WordStart + 1] == ' ';
  const bool Plain = IsPlainNumber(Word.ValueText);
  if (Plain && !BlankBehindLetter) return; // nearly every word
  const std::string_view Text = WordAt(Line, WordStart, Word.ValueText);
  if (!Plain) CheckWordText(Check, WordStart, Text, Word.Letter, Word.ValueText, WordValueOf(Word.ValueText));
  // "X 5": the 5 is read, and read again where the next argument word should begin.
  if (BlankBehindLetter && !Word.ValueText.empty() && !Trimmed(Line.substr(WordStart + Text.size())).empty()) {
    AddFinding(Check, WordStart, fkBlankInWord, std::string(Text),
               "a blank between a letter and its number: the number is read again as a word of its own, and the "
               "words behind it are passed over");
    Check.ExplainedTo = Line.size();
  }
}

void NoteRotaryWord(TScanContext &Scan, std::size_t WordStart, const TArgumentWord &Word) {
  TReadingCheck &Check = *Scan.Check;
  const std::string_view Text = WordAt(Check.Line, WordStart, Word.ValueText);
  if (!CheckWordText(Check, WordStart, Text, 0, Word.ValueText, 0.0)) Check.RotaryWords.push_back({WordStart, Text});
}

void CheckCutOff(TScanContext &Scan, std::string_view Letters, const char *Consequence) {
  TReadingCheck &Check = *Scan.Check;
  const TWordCursor &Rest = Scan.Rest;
  const std::string_view Line = Check.Line;
  std::size_t P = Rest.Pos;
  if (P >= Rest.End || !IsSpace(Line[P])) return;
  bool Tab = false;
  for (; P < Rest.End && IsSpace(Line[P]); ++P) Tab = Tab || Line[P] == '\t';
  // The words the handler would have taken, had one blank stood before them.
  const std::size_t First = P;
  std::size_t To = P;
  std::vector<std::string_view> Words;
  while (P < Rest.End && Letters.find(UpperLetter(Line[P])) != std::string_view::npos) {
    std::size_t End = P;
    while (End < Rest.End && Line[End] != ' ') ++End;
    Words.push_back(Trimmed(Line.substr(P, End - P)));
    To = End;
    for (P = End; P < Rest.End && IsSpace(Line[P]);) ++P;
  }
  if (Words.empty()) return;
  AddFinding(Check, First, fkWordsCutOff, JoinedWords(Words),
             "cut off from " + std::string(Check.GroupWord) + (Tab ? " by a tab: " : " by a second blank: ") + Consequence);
  Check.ExplainedTo = std::max(Check.ExplainedTo, To);
}

void NoteArcEnd(TScanContext &Scan) {
  TReadingCheck &Check = *Scan.Check;
  if (!Check.ArcHasCentre || Check.FirstCentreArc.Line != 0) return;
  Check.FirstCentreArc = LineFinding(
      Check, fkAbsoluteCentres, SpanWords(Check.Line, Scan.GroupStart, Scan.Rest.Pos),
      "this file never says G90.1 or G91.1: I and J are read as absolute centres, while most CAM programs mean them "
      "relative to the arc's start; if yours does, put G91.1 before the first arc");
}

void NoteRadiusTooSmall(TScanContext &Scan, double HalfChord) {
  TReadingCheck &Check = *Scan.Check;
  AddFinding(Check, Scan.GroupStart, fkArcRadius, SpanWords(Check.Line, Scan.GroupStart, Scan.Rest.Pos),
             HalfChord == 0.0
                 ? "an arc given by its radius that ends where it starts: no centre follows from R, and it is "
                   "passed over"
                 : "the radius is shorter than half the chord (" + FixedText(4, HalfChord) +
                       " mm): no arc has it, so it is read as a straight move to its end");
}

void NoteArcWithoutCentre(TScanContext &Scan, bool EndsAtStart) {
  TReadingCheck &Check = *Scan.Check;
  AddFinding(Check, Scan.GroupStart, fkArcWithoutCentre, SpanWords(Check.Line, Scan.GroupStart, Scan.Rest.Pos),
             EndsAtStart
                 ? "an arc with no I, J, K or R, which controllers refuse, that ends where it starts: passed over"
                 : "an arc with no I, J, K or R, which controllers refuse: read as a straight move to its end");
}

void NoteZeroRadiusArc(TScanContext &Scan, bool EndsAtStart) {
  TReadingCheck &Check = *Scan.Check;
  AddFinding(Check, Scan.GroupStart, fkZeroRadiusArc, SpanWords(Check.Line, Scan.GroupStart, Scan.Rest.Pos),
             EndsAtStart ? "an arc of radius 0 (its centre is its start) that ends where it starts: passed over"
                         : "an arc of radius 0 (its centre is its start): read as a straight move to its end");
}

void NoteIncrementalStart(TScanContext &Scan) {
  TReadingCheck &Check = *Scan.Check;
  AddFinding(Check, Scan.GroupStart, fkIncrementalStart, SpanWords(Check.Line, Scan.GroupStart, Check.Line.size()),
             "an incremental move before any absolute position: the fragment is read as starting at X 0, Y 0");
}

void NoteMotionItem(TScanContext &Scan, const TGCodeDefinition &Item) {
  TReadingCheck &Check = *Scan.Check;
  if (Check.ProfileStarts) return;
  if (Item.EndY != Item.StartY) {
    // The passes start with this motion: an arc before it is where the start point moves.
    Check.ProfileStarts = true;
    if (Check.LeadingArc.Line == 0) return;
    if (Check.LeadingArc.Line == Check.LineNumber) {
      Check.LineFindings.push_back({Check.LeadingArcColumn, std::move(Check.LeadingArc)});
      return;
    }
    const auto At = std::upper_bound(Check.Findings.begin(), Check.Findings.end(), Check.LeadingArc.Line,
                                     [](std::size_t Line, const TFinding &F) { return Line < F.Line; });
    Check.Findings.insert(At, std::move(Check.LeadingArc));
    return;
  }
  const std::int32_t Code = TruncateToInt(Item.Number);
  if ((Code != 2 && Code != 3) || Check.LeadingArc.Line != 0) return;
  Check.LeadingArc = LineFinding(Check, fkLeadingArc, SpanWords(Check.Line, Scan.GroupStart, Scan.Rest.Pos),
                                 "an arc before the first move in Y: the start point is this arc's start, G0 X" +
                                     FixedText(4, Item.StartX) +
                                     " Y0, so that the first forward pass cuts it as every later one does");
  Check.LeadingArcColumn = Scan.GroupStart;
}

void NoteCentreMode(TScanContext &Scan) { Scan.Check->SaysCentreMode = true; }

void NoteGroup(TScanContext &Scan, TFindingKind Kind, const std::string &Sentence) {
  TReadingCheck &Check = *Scan.Check;
  if (Check.GroupExplained) return;
  AddFinding(Check, Scan.GroupStart, Kind, SpanWords(Check.Line, Scan.GroupStart, Scan.Rest.Pos), Sentence);
}

} // namespace tornaline
