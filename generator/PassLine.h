#pragma once
// Assembling one line of a pass: a code word, then words of a letter and a number text each.
#include <string>
#include <string_view>

#include "base/TextNumbers.h"

namespace tornaline {

// Appends Word (" X", " F", "F" ...) and the value with four decimals.
inline void AppendFixed(std::string &Line, std::string_view Word, double Value) {
  Line += Word;
  AppendFourDecimals(Line, Value);
}

} // namespace tornaline
