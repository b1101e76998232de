#pragma once
// Assembling one line of a pass: a code word, then words of a letter and a number text each.
#include <string>

#include "run/TextNumbers.h"

namespace tornaline {

// Appends Word (" X", " F", "F" ...) and the value with four decimals.
inline void AppendFixed(std::string &Line, const char *Word, double Value) {
  Line += Word;
  Line += FixedText(4, Value);
}

} // namespace tornaline
