#include "reader/PlainMove.h"

#include "reader/WordValue.h"

namespace tornaline {

namespace {

// Words a line may have here; a longer line goes the other way.
constexpr int MostWords = 8;

bool IsNumberByte(char C) { return static_cast<unsigned char>(C - '0') < 10 || C == '.' || C == '-' || C == '+'; }

} // namespace

bool ReadPlainMove(TScanContext &Scan, std::string_view Line) {
  const std::size_t Size = Line.size();
  // The motion word: the group reads its value text up to the first blank.
  if (Size < 2 || Line[0] != 'G') return false;
  std::size_t Pos = 1;
  while (Pos < Size && Line[Pos] != ' ') ++Pos;
  const std::string_view Code = Line.substr(1, Pos - 1);
  // "0", "1", "00" or "01"
  const bool Plain =
      (Code.size() == 1 || (Code.size() == 2 && Code[0] == '0')) && (Code.back() == '0' || Code.back() == '1');
  if (!Plain) return false;

  // The argument words, each one blank after the last; a value text runs up to the next blank.
  struct TWord {
    char Letter;
    std::string_view ValueText;
  } Words[MostWords];
  int Count = 0;
  while (Pos < Size) {
    if (Line[Pos] != ' ' || Pos + 2 >= Size || Count == MostWords) return false;
    const char Letter = Line[Pos + 1];
    if (Letter != 'X' && Letter != 'Y' && Letter != 'Z' && Letter != 'F') return false;
    const std::size_t Begin = Pos + 2;
    Pos = Begin;
    // Plain as IsPlainNumber has it: a sign first, digits, one point at most; seen on the way.
    bool Digit = false, Point = false, PlainValue = true;
    while (Pos < Size && Line[Pos] != ' ') {
      const char Byte = Line[Pos];
      if (!IsNumberByte(Byte)) return false;
      if (Byte >= '0' && Byte <= '9') Digit = true;
      else if (Byte == '.' && !Point) Point = true;
      else if (Pos != Begin || (Byte != '-' && Byte != '+')) PlainValue = false;
      ++Pos;
    }
    // A letter with no value text takes the next word's text as its own: word by word.
    if (Pos == Begin) return false;
    const std::string_view ValueText = Line.substr(Begin, Pos - Begin);
    // The input check has something to say of a value such as "1.2.3" or "-": word by word.
    if (Scan.Check && !(PlainValue && Digit)) return false;
    Words[Count++] = {Letter, ValueText};
  }

  // What the word groups do with it: the G word's value, then its argument words in order.
  StartLine(Scan.Rest, Line);
  Scan.GroupStart = 0;
  Scan.WordValue = WordValueOf(Code);
  TLinearMotion Motion = BeginLinearMotion(Scan);
  for (int Word = 0; Word < Count; ++Word)
    TakeLinearWord(Scan, Motion, Words[Word].Letter, WordValueOf(Words[Word].ValueText));
  Scan.Rest.Pos = Scan.Rest.End; // the whole line is read
  EndLinearMotion(Scan, Motion);
  return true;
}

} // namespace tornaline
