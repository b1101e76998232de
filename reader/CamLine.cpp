#include "reader/CamLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "reader/WordValue.h"

namespace tornaline {

namespace {

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }
bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// The truncated number of a G word; -1 for one too large to be any code.
int GCode(const TCamLine &Cam, const TCamWord &Word) {
  const std::string_view Value(Cam.Scratch.data() + Word.Begin + 1, Word.End - Word.Begin - 1);
  const double Number = WordValueOf(Value);
  if (!(std::fabs(Number) < 1e9)) return -1;
  return static_cast<int>(Number);
}

bool IsMotion(int Code) { return Code >= 0 && Code <= 3; }

// Motion codes the reader does not read (probing, threading, canned cycles, their cancel):
// after them no G0 to G3 is in force, so bare axis words have no motion to continue.
bool EndsMotion(int Code) { return Code == 33 || Code == 38 || Code == 73 || Code == 76 || (Code >= 80 && Code <= 89); }

// Codes that take the line's axis words for themselves (G10, G28, G30, G51, G52, G68, G92).
bool TakesAxisWords(int Code) {
  return Code == 10 || Code == 28 || Code == 30 || Code == 51 || Code == 52 || Code == 68 || Code == 92;
}

bool IsAxisLetter(char Letter, bool ArcInForce) {
  return (Letter != 0 && std::strchr("XYZABCIJK", Letter) != nullptr) || (ArcInForce && Letter == 'R');
}

// Cuts Line into words in Cam.Words, their texts without blanks in Cam.Scratch. True when a
// "#" or "[" stands outside the comments: a value given by a parameter or an expression.
bool CutWords(std::string_view Line, TCamLine &Cam) {
  std::string &Scratch = Cam.Scratch;
  Scratch.clear();
  Cam.Words.clear();
  bool Open = false;      // a word is being written and may go on
  int Depth = 0;          // inside [ ]: expressions keep their letters
  bool InName = false;    // inside #< >: a named parameter keeps its letters
  bool Parameters = false;
  for (std::size_t P = 0; P < Line.size(); ++P) {
    const char C = Line[P];
    if (IsBlank(C)) continue; // blanks are nothing, inside a word as between words
    if (C == '(' && Depth == 0 && !InName) {
      const std::size_t Close = Line.find(')', P);
      const std::size_t Stop = Close == std::string_view::npos ? Line.size() : Close + 1;
      Cam.Words.push_back({static_cast<std::uint32_t>(Scratch.size()), 0, '('});
      Scratch.append(Line.substr(P, Stop - P));
      Cam.Words.back().End = static_cast<std::uint32_t>(Scratch.size());
      Open = false;
      P = Stop - 1;
      continue;
    }
    if (C == ';' && Depth == 0 && !InName) {
      // The rest of the line is a comment; it becomes one the output can carry: no
      // parentheses inside it, and no blanks at either end.
      std::string_view Text = Line.substr(P + 1);
      while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
      while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
      Cam.Words.push_back({static_cast<std::uint32_t>(Scratch.size()), 0, '('});
      Scratch.push_back('(');
      for (char T : Text) Scratch.push_back(T == '(' ? '[' : T == ')' ? ']' : T);
      Scratch.push_back(')');
      Cam.Words.back().End = static_cast<std::uint32_t>(Scratch.size());
      return Parameters;
    }
    const bool Plain = Depth == 0 && !InName;
    if (IsLetter(C) && Plain) {
      Cam.Words.push_back({static_cast<std::uint32_t>(Scratch.size()), 0, Upper(C)});
      Open = true;
    } else if (!Open) {
      Cam.Words.push_back({static_cast<std::uint32_t>(Scratch.size()), 0, 0});
      Open = true;
    }
    Parameters = Parameters || C == '#' || C == '[';
    if (C == '[') ++Depth;
    else if (C == ']' && Depth > 0) --Depth;
    else if (C == '<' && !Scratch.empty() && Scratch.back() == '#') InName = true;
    else if (C == '>') InName = false;
    Scratch.push_back(C);
    Cam.Words.back().End = static_cast<std::uint32_t>(Scratch.size());
  }
  return Parameters;
}

// A comment between two words splits nothing: it goes behind the line's last word, so that
// "G4 (wait) P0.5" is one dwell, as a controller reads it. Comments before the first word and
// behind the last stay where they are.
void MoveInnerComments(std::vector<TCamWord> &Ordered) {
  const auto IsWord = [](const TCamWord &Word) { return Word.Letter != '('; };
  const auto First = std::find_if(Ordered.begin(), Ordered.end(), IsWord);
  const auto Last = std::find_if(Ordered.rbegin(), Ordered.rend(), IsWord).base();
  if (First >= Last || std::all_of(First, Last, IsWord)) return;
  std::stable_partition(First, Last, IsWord);
}

// Words that go with the motion word: axis words from anywhere on the line, G53, and the F
// words behind the motion.
bool GoesWithMotion(const TCamLine &Cam, const TCamWord &Word, bool Behind, bool ArcInForce) {
  if (IsAxisLetter(Word.Letter, ArcInForce)) return true;
  if (Word.Letter == 'F') return Behind;
  return Word.Letter == 'G' && GCode(Cam, Word) == 53;
}

// What the line's G words say of its motion.
struct TLineMotion {
  std::size_t MotionAt = 0;   // the motion word (given or continued); Words.size() for none
  bool AxisTaker = false;     // a code that takes the line's axis words for itself
  int LastMotionCode = -2;    // the last motion-group code on the line; -2 for none
  std::size_t LastMotionAt = 0;
  bool Continued = false;     // the motion is the one in force, continued from an earlier line
  int MotionCode = -1;        // the code of the motion word, 0 to 3; -1 for none
};

// True for a line that is a subprogram, loop or condition (an O word behind any N words):
// no words to cut apart, it is read as it stands.
bool OpensWithProgramWord(const std::vector<TCamWord> &Words) {
  std::size_t Lead = 0;
  while (Lead < Words.size() && Words[Lead].Letter == 'N') ++Lead;
  return Lead < Words.size() && Words[Lead].Letter == 'O';
}

// Phase 1: the line's motion word, the motion it leaves in force, and codes that take axis
// words; a plane code sets the plane for this line and those after it.
TLineMotion FindMotionWords(TCamLine &Cam) {
  const std::vector<TCamWord> &Words = Cam.Words;
  TLineMotion Motion;
  Motion.MotionAt = Words.size();
  for (std::size_t I = 0; I < Words.size(); ++I) {
    if (Words[I].Letter != 'G') continue;
    const int Code = GCode(Cam, Words[I]);
    if (IsMotion(Code) || EndsMotion(Code)) {
      Motion.LastMotionCode = Code;
      Motion.LastMotionAt = I;
      if (IsMotion(Code) && Motion.MotionAt == Words.size()) Motion.MotionAt = I;
    }
    Motion.AxisTaker = Motion.AxisTaker || TakesAxisWords(Code);
    if (Code >= 17 && Code <= 19) Cam.Plane = Code;
  }
  Motion.MotionCode = Motion.MotionAt < Words.size() ? GCode(Cam, Words[Motion.MotionAt]) : -1;
  return Motion;
}

// Phase 2: where the motion stands, given or continued from an earlier line. A line with a
// motion code the reader does not read (G80, a canned cycle) continues nothing.
void ContinueMotion(const TCamLine &Cam, TLineMotion &Motion) {
  if (Motion.LastMotionCode != -2 || Motion.AxisTaker || Cam.Motion.empty()) return;
  const bool ArcInForce = Cam.MotionCode == 2 || Cam.MotionCode == 3;
  for (std::size_t I = 0; I < Cam.Words.size(); ++I)
    if (IsAxisLetter(Cam.Words[I].Letter, ArcInForce)) {
      Motion.MotionAt = I;
      Motion.Continued = true;
      Motion.MotionCode = Cam.MotionCode;
      return;
    }
}

// Phase 3: the words in the order the exact reading takes them: the motion word, then the
// words that go with it, wherever the line has them.
void OrderWords(TCamLine &Cam, const TLineMotion &Motion) {
  const std::vector<TCamWord> &Words = Cam.Words;
  std::vector<TCamWord> &Ordered = Cam.Ordered;
  if (Motion.MotionAt == Words.size() || Motion.AxisTaker) {
    Ordered = Words;
  } else {
    Ordered.clear();
    const std::size_t MotionAt = Motion.MotionAt;
    const bool Continued = Motion.Continued;
    const bool ArcInForce = Motion.MotionCode == 2 || Motion.MotionCode == 3;
    // An arc out of the XY plane: a straight move to its end, its centre words left out.
    const bool Shadow = ArcInForce && Cam.Plane != 17;
    const auto IsMotionWord = [&](std::size_t I) { return !Continued && I == MotionAt; };
    const auto Behind = [&](std::size_t I) { return Continued ? I >= MotionAt : I > MotionAt; };
    for (std::size_t I = 0; I < MotionAt; ++I)
      if (!GoesWithMotion(Cam, Words[I], false, ArcInForce)) Ordered.push_back(Words[I]);
    if (Continued || Shadow) {
      const auto Begin = static_cast<std::uint32_t>(Cam.Scratch.size());
      Cam.Scratch += Shadow ? std::string_view("G1") : std::string_view(Cam.Motion);
      Ordered.push_back({Begin, static_cast<std::uint32_t>(Cam.Scratch.size()), 'G'});
    } else {
      Ordered.push_back(Words[MotionAt]);
    }
    for (std::size_t I = 0; I < Words.size(); ++I)
      if (!IsMotionWord(I) && GoesWithMotion(Cam, Words[I], Behind(I), ArcInForce) &&
          !(Shadow && std::strchr("IJKR", Words[I].Letter) != nullptr))
        Ordered.push_back(Words[I]);
    for (std::size_t I = MotionAt; I < Words.size(); ++I)
      if (!IsMotionWord(I) && !GoesWithMotion(Cam, Words[I], true, ArcInForce)) Ordered.push_back(Words[I]);
  }
  MoveInnerComments(Ordered);
}

// Phase 4: one blank between words; a letter with no number reads 0, as it does at a line's end.
void JoinWords(TCamLine &Cam) {
  Cam.Text.clear();
  for (const TCamWord &Word : Cam.Ordered) {
    if (!Cam.Text.empty()) Cam.Text.push_back(' ');
    Cam.Text.append(Cam.Scratch, Word.Begin, Word.End - Word.Begin);
    if (Word.End - Word.Begin == 1 && IsLetter(Word.Letter)) Cam.Text.push_back('0');
  }
}

// The motion the line leaves in force for the lines after it: its last motion-group word, or
// none after a code the reader does not read; a line without one changes nothing.
void KeepMotionInForce(TCamLine &Cam, const TLineMotion &Motion) {
  if (Motion.LastMotionCode == -2) return;
  if (IsMotion(Motion.LastMotionCode)) {
    const TCamWord &Word = Cam.Words[Motion.LastMotionAt];
    Cam.Motion.assign(Cam.Scratch, Word.Begin, Word.End - Word.Begin);
  } else {
    Cam.Motion.clear();
  }
  Cam.MotionCode = Motion.LastMotionCode;
}

} // namespace

TCamLineKind RewriteCamLine(std::string_view Line, TCamLine &Cam) {
  std::size_t First = 0;
  while (First < Line.size() && IsBlank(Line[First])) ++First;
  if (First < Line.size() && Line[First] == '%') return clPercent;
  if (First < Line.size() && Line[First] == '$') return clDollar;

  if (CutWords(Line, Cam)) return clParameters;
  if (OpensWithProgramWord(Cam.Words)) {
    Cam.Text.assign(Line);
    return clWords;
  }
  TLineMotion Motion = FindMotionWords(Cam);
  ContinueMotion(Cam, Motion);
  OrderWords(Cam, Motion);
  JoinWords(Cam);
  KeepMotionInForce(Cam, Motion);
  return clWords;
}

} // namespace tornaline
