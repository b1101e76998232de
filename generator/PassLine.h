#pragma once
// Assembling one line of a pass: a code word, then words of a letter and a number text each.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/TextNumbers.h"

namespace tornaline {

// Appends Word (" X", " F", "F" ...) and the value with four decimals.
inline void AppendFixed(std::string &Line, std::string_view Word, double Value) {
  Line += Word;
  AppendFourDecimals(Line, Value);
}

// The value a controller reads back from the value's four-decimal text.
inline double WrittenValue(double Value) {
  const std::string Text = FixedText(4, Value);
  double Written = Value; // kept when the text does not read back ("INF" and the like)
  std::from_chars(Text.data(), Text.data() + Text.size(), Written);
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
  void Take(std::size_t InputLine) {
    if (!Found || InputLine < Line) Line = InputLine;
    Found = true;
  }
  void Take(const TNonNumberLine &Other) {
    if (Other.Found) Take(Other.Line);
  }
};

} // namespace tornaline
