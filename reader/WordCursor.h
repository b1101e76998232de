#pragma once
// The unread rest of one input line, and the few ways the reader cuts words off its front.
//
// The reader treats the rest of a line as a text that is trimmed, upper-cased, has blanks
// appended and loses words at its front, word by word. Copying that text for every word would
// make a long line quadratic, so the cursor keeps one mutable copy of the line and the text
// is Line[Pos, End) followed by VirtualBlanks blanks. Every operation below gives exactly
// what FirstToken, TextAfter and LeftChars (run/TextNumbers.h) give on that text.
#include <cstddef>
#include <string>
#include <string_view>

namespace tornaline {

struct TWordCursor {
  std::string Line;              // the line, upper-cased from UpperFrom on
  std::size_t Pos = 0;           // first unread byte
  std::size_t End = 0;           // one past the last unread byte of Line
  std::size_t VirtualBlanks = 0; // blanks appended behind Line[End - 1]
  std::size_t UpperFrom = 0;     // Line[UpperFrom, End) is already upper-cased
};

// Starts on a new line (the cursor's buffer is reused from line to line).
inline void StartLine(TWordCursor &Rest, std::string_view Text) {
  Rest.Line.assign(Text.data(), Text.size());
  Rest.Pos = 0;
  Rest.End = Rest.Line.size();
  Rest.VirtualBlanks = 0;
  Rest.UpperFrom = Rest.End;
}

inline bool IsEmpty(const TWordCursor &Rest) { return Rest.Pos == Rest.End && Rest.VirtualBlanks == 0; }

// The first character as an unsigned byte; -1 when the text is empty.
inline int FirstChar(const TWordCursor &Rest) {
  if (Rest.Pos < Rest.End) return static_cast<unsigned char>(Rest.Line[Rest.Pos]);
  return Rest.VirtualBlanks > 0 ? ' ' : -1;
}

// True when the text opens with Prefix (a prefix without blanks, such as "G53").
inline bool StartsWith(const TWordCursor &Rest, std::string_view Prefix) {
  return Rest.End - Rest.Pos >= Prefix.size() && std::string_view(Rest.Line).substr(Rest.Pos, Prefix.size()) == Prefix;
}

// The real bytes still unread, without the appended blanks.
inline std::string_view RealText(const TWordCursor &Rest) {
  return std::string_view(Rest.Line).substr(Rest.Pos, Rest.End - Rest.Pos);
}

inline void AppendBlank(TWordCursor &Rest) { ++Rest.VirtualBlanks; }

// Removes every leading and trailing byte of code 32 or less, appended blanks included.
void Trim(TWordCursor &Rest);

// Upper-cases the letters a to z of the text; other bytes stay as they are. The text behind
// a position once upper-cased stays so, so each byte is looked at once per line.
void UpperCase(TWordCursor &Rest);

// TextAfter (text, its own first character): drops the first character. Nothing on an empty text.
void DropFirstChar(TWordCursor &Rest);

// FirstToken (text, blank), then text = TextAfter (text, blank): the token before the first
// blank that follows it (leading blanks skipped; empty when no blank follows), and the text
// loses everything up to and including its first blank. The view lives until the next line.
std::string_view CutFirstToken(TWordCursor &Rest);

// The text as the naive reading would hold it (for tests and diagnostics; it copies).
std::string RestText(const TWordCursor &Rest);

} // namespace tornaline
