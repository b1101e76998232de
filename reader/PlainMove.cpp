#include "reader/PlainMove.h"

#include <cstdint>

#include "reader/ReadingCheck.h"
#include "reader/WordValue.h"

namespace tornaline {

namespace {

// Words a line may have here; a longer line goes the other way.
constexpr int MostWords = 8;

bool IsDigitByte(char C) { return static_cast<unsigned char>(C - '0') < 10; }
bool IsNumberByte(char C) { return IsDigitByte(C) || C == '.' || C == '-' || C == '+'; }

} // namespace

bool ReadPlainMove(TScanContext &Scan, std::string_view Line) {
  const std::size_t Size = Line.size();
  // The motion word: the group reads its value text up to the first blank.
  if (Size < 2 || Line[0] != 'G') return false;
  std::size_t Pos = 1;
  while (Pos < Size && Line[Pos] != ' ') ++Pos;
  const std::string_view Code = Line.substr(1, Pos - 1);
  // "0" to "3", or "00" to "03"
  const bool Plain = (Code.size() == 1 || (Code.size() == 2 && Code[0] == '0')) && Code.back() >= '0' &&
                     Code.back() <= '3';
  if (!Plain) return false;
  const bool Arc = Code.back() >= '2';

  // The argument words, each one blank after the last; a value text runs up to the next blank.
  // A plain decimal of up to 19 digits has its value worked out on the way (PlainDecimalValue,
  // as WordValueOf does), any other text later by WordValueOf.
  struct TWord {
    char Letter;
    std::string_view ValueText;
    bool Read; // a plain decimal of up to 19 digits: these three give its value
    bool Negative;
    int FractionDigits;
    std::uint64_t Mantissa;
  } Words[MostWords];
  int Count = 0;
  while (Pos < Size) {
    if (Line[Pos] != ' ' || Pos + 2 >= Size || Count == MostWords) return false;
    const char Letter = Line[Pos + 1];
    const bool Takes = Letter == 'X' || Letter == 'Y' || Letter == 'Z' || Letter == 'F' ||
                       (Arc && (Letter == 'I' || Letter == 'J' || Letter == 'K'));
    if (!Takes) return false;
    const std::size_t Begin = Pos + 2;
    Pos = Begin;
    // Plain as IsPlainNumber has it: a sign first, digits, one point at most; seen on the way.
    const bool Negative = Line[Pos] == '-';
    if (Negative || Line[Pos] == '+') ++Pos;
    const std::size_t DigitsFrom = Pos;
    std::uint64_t Mantissa = 0; // wraps beyond 19 digits, not used then
    while (Pos < Size && IsDigitByte(Line[Pos])) Mantissa = Mantissa * 10 + static_cast<unsigned>(Line[Pos++] - '0');
    int FractionDigits = 0;
    const bool Point = Pos < Size && Line[Pos] == '.';
    if (Point) {
      const std::size_t Fraction = ++Pos;
      while (Pos < Size && IsDigitByte(Line[Pos])) Mantissa = Mantissa * 10 + static_cast<unsigned>(Line[Pos++] - '0');
      FractionDigits = static_cast<int>(Pos - Fraction);
    }
    const int Digits = static_cast<int>(Pos - DigitsFrom) - (Point ? 1 : 0);
    // Anything more before the next blank is a sign or a point out of place, or no number.
    bool PlainValue = Digits > 0;
    for (; Pos < Size && Line[Pos] != ' '; ++Pos) {
      if (!IsNumberByte(Line[Pos])) return false;
      PlainValue = false;
    }
    // A letter with no value text takes the next word's text as its own: word by word.
    if (Pos == Begin) return false;
    const std::string_view ValueText = Line.substr(Begin, Pos - Begin);
    // The input check has something to say of a value such as "1.2.3" or "-": word by word.
    if (Scan.Check && !PlainValue) return false;
    Words[Count++] = {Letter, ValueText, PlainValue && Digits <= 19, Negative, FractionDigits, Mantissa};
  }
  // The values once the words are known, their divisions one after the other.
  double Values[MostWords];
  for (int Word = 0; Word < Count; ++Word) {
    const TWord &Each = Words[Word];
    Values[Word] = Each.Read ? PlainDecimalValue(Each.Mantissa, Each.FractionDigits, Each.Negative)
                             : WordValueOf(Each.ValueText);
  }

  // What the word groups do with it: the G word's value, then its argument words in order.
  StartLine(Scan.Rest, Line);
  Scan.GroupStart = 0;
  Scan.WordValue = Code.back() - '0'; // what WordValueOf gives "0" to "03"
  if (Arc) {
    TArcMotion Motion = BeginArcMotion(Scan);
    for (int Word = 0; Word < Count; ++Word) {
      // The check notes the arc's centre words as it does word by word.
      if (Scan.Check) NotePlainArgumentWord(Scan, Words[Word].Letter);
      TakeArcWord(Scan, Motion, Words[Word].Letter, Values[Word]);
    }
    Scan.Rest.Pos = Scan.Rest.End;
    EndArcMotion(Scan, Motion);
    return true;
  }
  TLinearMotion Motion = BeginLinearMotion(Scan);
  for (int Word = 0; Word < Count; ++Word)
    TakeLinearWord(Scan, Motion, Words[Word].Letter, Values[Word]);
  Scan.Rest.Pos = Scan.Rest.End; // the whole line is read
  EndLinearMotion(Scan, Motion);
  return true;
}

} // namespace tornaline
