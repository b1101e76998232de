/*
 * Scans the header once from left to right, skipping comments, and returns the first wanted letter
 * whose following text reads as a number.
 */
#include "generator/HeaderFeed.h"

#include "base/TextNumbers.h"

namespace tornaline {

namespace {

bool StartsNumber(char C) { return (C >= '0' && C <= '9') || C == '.' || C == '+' || C == '-'; }

bool IsNumberChar(char C) { return StartsNumber(C) || C == 'e' || C == 'E'; }

} // namespace

std::optional<double> HeaderFeed(std::string_view Header) { return HeaderWord(Header, 'F'); }

std::optional<double> HeaderWord(std::string_view Header, char Letter) {
  const char Lower = static_cast<char>(Letter - 'A' + 'a');
  bool InComment = false;
  for (std::size_t Pos = 0; Pos < Header.size(); ++Pos) {
    const char C = Header[Pos];
    if (InComment) {
      // Parentheses do not nest: the first ")" ends the comment, and a ";" inside one does not
      // stop the scan.
      InComment = C != ')';
      continue;
    }
    if (C == '(') InComment = true;
    if (C == ';') break;
    if (C != Letter && C != Lower) continue;
    std::size_t Begin = Pos + 1;
    while (Begin < Header.size() && (Header[Begin] == ' ' || Header[Begin] == '\t')) ++Begin;
    if (Begin >= Header.size() || !StartsNumber(Header[Begin])) continue;
    std::size_t End = Begin;
    while (End < Header.size() && IsNumberChar(Header[End])) ++End;
    double Value = 0.0;
    // A failed read moves on to later words; "(F100) f 250 ; F9" gives 250.
    if (TryReadNumber(Header.substr(Begin, End - Begin), Value)) return Value;
  }
  return std::nullopt;
}

} // namespace tornaline
