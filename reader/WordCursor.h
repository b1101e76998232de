#pragma once
// The unread rest of one input line, and the few ways the reader cuts words off its front.
//
// The reader treats the rest of a line as a text that is trimmed, upper-cased, has blanks
// appended and loses words at its front, word by word. Copying that text for every word would
// make a long line quadratic, so the cursor is a view of the line: the text is Line[Pos, End)
// followed by VirtualBlanks blanks, and its bytes from UpperFrom on count as upper-cased.
// Every operation below gives exactly what FirstToken, TextAfter and LeftChars
// (base/TextNumbers.h) give on that text.
#include <cstddef>
#include <string>
#include <string_view>

namespace tornaline {

struct TWordCursor {
  std::string_view Line;         // the line as the file has it
  std::size_t Pos = 0;           // first unread byte
  std::size_t End = 0;           // one past the last unread byte of Line
  std::size_t VirtualBlanks = 0; // blanks appended behind Line[End - 1]
  std::size_t UpperFrom = 0;     // the letters a to z of Line[UpperFrom, End) read as A to Z
};

inline char UpperLetter(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }

// Byte I of the line as the text holds it: upper-cased from UpperFrom on.
inline char CharAt(const TWordCursor &Rest, std::size_t I) {
  return I >= Rest.UpperFrom ? UpperLetter(Rest.Line[I]) : Rest.Line[I];
}

inline void StartLine(TWordCursor &Rest, std::string_view Text) {
  Rest.Line = Text;
  Rest.Pos = 0;
  Rest.End = Text.size();
  Rest.VirtualBlanks = 0;
  Rest.UpperFrom = Text.size();
}

inline bool IsEmpty(const TWordCursor &Rest) { return Rest.Pos == Rest.End && Rest.VirtualBlanks == 0; }

// The first character as an unsigned byte; -1 when the text is empty.
inline int FirstChar(const TWordCursor &Rest) {
  if (Rest.Pos < Rest.End) return static_cast<unsigned char>(CharAt(Rest, Rest.Pos));
  return Rest.VirtualBlanks > 0 ? ' ' : -1;
}

// True when the text opens with Prefix (a prefix without blanks, such as "G53").
bool StartsWith(const TWordCursor &Rest, std::string_view Prefix);

inline void AppendBlank(TWordCursor &Rest) { ++Rest.VirtualBlanks; }

// Removes every leading and trailing byte of code 32 or less, appended blanks included.
void Trim(TWordCursor &Rest);

// Upper-cases the letters a to z of the text; other bytes stay as they are. The line is only
// marked, never copied: the bytes from here on read upper-cased.
inline void UpperCase(TWordCursor &Rest) {
  if (Rest.Pos < Rest.UpperFrom) Rest.UpperFrom = Rest.Pos;
}

// TextAfter (text, its own first character): drops the first character. Nothing on an empty text.
void DropFirstChar(TWordCursor &Rest);

// FirstToken (text, blank), then text = TextAfter (text, blank): the token before the first
// blank that follows it (leading blanks skipped; empty when no blank follows), and the text
// loses everything up to and including its first blank. The token is a view of the line with
// its letters as the file has them; a word's value reads the same in either case, since
// TextToValue takes "e" and "E" alike and no other letter. It lives as long as the line.
std::string_view CutFirstToken(TWordCursor &Rest);

// The real bytes Line[Pos, End) as the text holds them (upper-cased where marked).
std::string RealText(const TWordCursor &Rest);

// The whole text, appended blanks included, as the plain reading would hold it (for tests).
std::string RestText(const TWordCursor &Rest);

} // namespace tornaline
