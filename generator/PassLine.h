#pragma once
// One line of a pass as it is put together: a code word, then words of a letter and a number
// text each. A pass writes a line or two an item, so the line lives in a fixed buffer that
// appending to costs no more than the bytes it copies. The longest line, an arc with a feed,
// six words and G53, is under 200 bytes: every number text is at most MostFourDecimalChars.
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/TextNumbers.h"

namespace tornaline {

class TPassLine {
public:
  void Clear() { Length = 0; }
  bool Empty() const { return Length == 0; }
  std::string_view Text() const { return {Buffer, Length}; }

  // Replaces the line with Word.
  void Set(std::string_view Word) {
    Length = 0;
    Add(Word);
  }
  // Appends Word (" G53", a general text ...).
  void Add(std::string_view Word) {
    Reserve(Word.size());
    std::memcpy(Buffer + Length, Word.data(), Word.size());
    Length += Word.size();
  }
  // Appends Word (" X", " F", "F" ...) and the value with four decimals.
  void AddFixed(std::string_view Word, double Value) {
    Reserve(Word.size() + MostFourDecimalChars);
    std::memcpy(Buffer + Length, Word.data(), Word.size());
    Length += Word.size();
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
};

} // namespace tornaline
