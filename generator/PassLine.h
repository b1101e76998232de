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
  // A value beyond a double ("INF") or no number at all ("NAN") was written: no controller
  // reads such a line.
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
    if (!std::isfinite(Value)) NonNumber = true;
    Add(GeneralText(Value));
  }
  // Appends Word (" X", " F", "F" ...) and the value with four decimals.
  void AddFixed(std::string_view Word, double Value) {
    Reserve(Word.size() + MostFourDecimalChars);
    std::memcpy(Buffer + Length, Word.data(), Word.size());
    Length += Word.size();
    if (!std::isfinite(Value)) NonNumber = true;
    Length += WriteFourDecimals(Value, Buffer + Length);
  }

private:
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

// The first input line whose item gives a pass line a value that is no number: a value beyond
// a double is written "INF", one that is no number at all "NAN", and no controller reads
// either. A run refuses such a program rather than write it.
struct TNonNumberLine {
  bool Found = false;
  std::size_t Line = 0; // from 1

  // Takes note of PassLine, written for the item of InputLine. The words of a pass line are
  // code letters and numbers: "INF" and "NAN" are found nowhere else.
  void Note(std::string_view PassLine, std::size_t InputLine) {
    if (PassLine.find("INF") == std::string_view::npos && PassLine.find("NAN") == std::string_view::npos) return;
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
