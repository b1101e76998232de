#pragma once
// Putting together the lines of a pass, and what must hold of them.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/DoubleChars.h"
#include "base/TextNumbers.h"

namespace tornaline {

// One line of a pass as it is put together: a code word, then words of a letter and a number
// text each. A pass writes a line or two an item, so the line lives in a fixed buffer that
// appending to costs no more than the bytes it copies. The longest line, an arc with a feed,
// six words and G53, is under 200 bytes: every number text is at most MostFourDecimalChars.
class TPassLine {
public:
  void Clear() {
    Length = 0;
    NonNumber = false;
  }
  bool Empty() const { return Length == 0; }
  std::string_view Text() const { return {Buffer, Length}; }
  // A value beyond a double ("INF"), no number at all ("NAN") or one of 1e15 and more, which
  // takes the exponent form ("1E15"), was written: no controller reads such a line.
  bool HoldsNonNumber() const { return NonNumber; }

  // Replaces the line with Word.
  void Set(std::string_view Word) {
    Clear();
    Add(Word);
  }
  // Appends Word (" G53" ...).
  void Add(std::string_view Word) {
    Reserve(Word.size());
    std::memcpy(Buffer + Length, Word.data(), Word.size());
    Length += Word.size();
  }
  // Appends the general text of Value.
  void AddGeneral(double Value) {
    const std::size_t Begin = Length;
    Add(GeneralText(Value));
    NoteNumber(Value, Begin);
  }
  // Appends Word (" X", " F", "F" ...) and the value with four decimals.
  void AddFixed(std::string_view Word, double Value) {
    Reserve(Word.size() + MostFourDecimalChars);
    std::memcpy(Buffer + Length, Word.data(), Word.size());
    Length += Word.size();
    const std::size_t Begin = Length;
    Length += WriteFourDecimals(Value, Buffer + Length);
    NoteNumber(Value, Begin);
  }

private:
  // The text of Value from Begin on: below 1e14 every value is digits, a sign and a point; from
  // there on its rounding decides whether it reads "999999999999999.9999" or "1E15".
  void NoteNumber(double Value, std::size_t Begin) {
    if (std::fabs(Value) < 1e14) return;
    for (std::size_t I = Begin; I < Length; ++I)
      if (!IsPlainNumberChar(Buffer[I])) NonNumber = true;
  }
  static bool IsPlainNumberChar(char C) { return (C >= '0' && C <= '9') || C == '-' || C == '.'; }

  // Lines are bounded by what they are made of; a longer one would be a fault here.
  void Reserve(std::size_t Bytes) const {
    if (Bytes > Capacity - Length) throw std::length_error("pass line longer than " + std::to_string(Capacity));
  }

  static constexpr std::size_t Capacity = 256;
  char Buffer[Capacity];
  std::size_t Length = 0;
  bool NonNumber = false;
};

// The value a controller reads back from the value's four-decimal text.
inline double WrittenValue(double Value) {
  const std::string Text = FixedText(4, Value);
  double Written = Value; // kept when the text does not read back ("INF" and the like)
  ReadDoubleChars(Text.data(), Text.data() + Text.size(), Written);
  return Written;
}

// The first input line whose item gives a pass line a value that no controller reads: a value
// beyond a double is written "INF", one that is no number at all "NAN", one of 1e15 and more
// in the exponent form ("1E15", which G-code reads as an E word). A run refuses such a
// program rather than write it.
struct TNonNumberLine {
  bool Found = false;
  std::size_t Line = 0; // from 1

  // Takes note of PassLine, one of the layout's own lines (a plunge, a rise, the start point)
  // written for the item of InputLine: of G, X, Y and Z words, where "INF", "NAN" and the E of
  // an exponent are found nowhere else.
  void Note(std::string_view PassLine, std::size_t InputLine) {
    if (PassLine.find("INF") == std::string_view::npos && PassLine.find("NAN") == std::string_view::npos &&
        PassLine.find('E') == std::string_view::npos)
      return;
    Take(InputLine);
  }
  void Note(const TPassLine &PassLine, std::size_t InputLine) {
    if (PassLine.HoldsNonNumber()) Take(InputLine);
  }
  void Take(std::size_t InputLine) {
    if (!Found || InputLine < Line) Line = InputLine;
    Found = true;
  }
  void Take(const TNonNumberLine &Other) {
    if (Other.Found) Take(Other.Line);
  }
};

} // namespace tornaline
