#include "reader/WordCursor.h"

namespace tornaline {

namespace {

bool IsTrimmed(char C) { return static_cast<unsigned char>(C) <= 32; }

// The first blank in [From, To), or nullptr. Words are a few bytes long: a plain loop beats a
// call to memchr on them.
const char *FindBlank(const char *From, const char *To) {
  for (; From < To; ++From)
    if (*From == ' ') return From;
  return nullptr;
}

} // namespace

bool StartsWith(const TWordCursor &Rest, std::string_view Prefix) {
  if (Rest.End - Rest.Pos < Prefix.size()) return false;
  for (std::size_t I = 0; I < Prefix.size(); ++I)
    if (CharAt(Rest, Rest.Pos + I) != Prefix[I]) return false;
  return true;
}

void Trim(TWordCursor &Rest) {
  while (Rest.Pos < Rest.End && IsTrimmed(Rest.Line[Rest.Pos])) ++Rest.Pos;
  // Appended blanks are trailing whatever lies before them, or leading when nothing does.
  Rest.VirtualBlanks = 0;
  while (Rest.End > Rest.Pos && IsTrimmed(Rest.Line[Rest.End - 1])) --Rest.End;
}

void DropFirstChar(TWordCursor &Rest) {
  if (Rest.Pos < Rest.End) ++Rest.Pos;
  else if (Rest.VirtualBlanks > 0) --Rest.VirtualBlanks;
}

std::string_view CutFirstToken(TWordCursor &Rest) {
  const char *const Base = Rest.Line.data();
  if (Rest.Pos < Rest.End && Base[Rest.Pos] == ' ') {
    // Leading blanks: the token is the one behind them, but only the first blank goes.
    std::size_t Start = Rest.Pos + 1;
    while (Start < Rest.End && Base[Start] == ' ') ++Start;
    std::string_view Token;
    if (Start < Rest.End) {
      const char *Blank = FindBlank(Base + Start, Base + Rest.End);
      const std::size_t Stop = Blank ? static_cast<std::size_t>(Blank - Base) : Rest.End;
      if (Blank || Rest.VirtualBlanks > 0) Token = std::string_view(Base + Start, Stop - Start);
    }
    ++Rest.Pos;
    return Token;
  }
  if (Rest.Pos < Rest.End) {
    const char *Blank = FindBlank(Base + Rest.Pos, Base + Rest.End);
    if (Blank) {
      const std::size_t Stop = static_cast<std::size_t>(Blank - Base);
      const std::string_view Token(Base + Rest.Pos, Stop - Rest.Pos);
      Rest.Pos = Stop + 1;
      return Token;
    }
    if (Rest.VirtualBlanks == 0) return {}; // no blank at all: the text stays as it is
    const std::string_view Token(Base + Rest.Pos, Rest.End - Rest.Pos);
    Rest.Pos = Rest.End;
    --Rest.VirtualBlanks;
    return Token;
  }
  if (Rest.VirtualBlanks > 0) --Rest.VirtualBlanks;
  return {};
}

std::string RealText(const TWordCursor &Rest) {
  std::string Text;
  Text.reserve(Rest.End - Rest.Pos);
  for (std::size_t I = Rest.Pos; I < Rest.End; ++I) Text.push_back(CharAt(Rest, I));
  return Text;
}

std::string RestText(const TWordCursor &Rest) { return RealText(Rest) + std::string(Rest.VirtualBlanks, ' '); }

} // namespace tornaline
