#include "reader/WordHandlers.h"

#include <cstdint>
#include <new>

namespace tornaline {

// Room projected from the items per share of the input read so far, so that a large program is laid out about once instead of being copied at
// every doubling. A projection made early is held to 16 times the items so far. The first
// room is an item a line and a twentieth more, what most programs need: room never written
// to costs address space only.
void ReserveItems(TScanContext &Scan) {
  const std::size_t Size = Scan.Program.size();
  if (Size == 0) {
    try {
      Scan.Program.reserve(Scan.LineCount + Scan.LineCount / 20 + 64);
      return;
    } catch (const std::bad_alloc &) {
      // Too much address space at once: grow by projection instead.
    }
  }
  const double LineShare = Scan.Rest.Line.empty() ? 1.0 : static_cast<double>(Scan.Rest.Pos) / Scan.Rest.Line.size();
  const double Progress = (static_cast<double>(Scan.LineIndex) + LineShare) / static_cast<double>(Scan.LineCount);
  std::size_t Wanted = Size + Size / 2 + 64;
  if (Progress > 0.0) {
    const double Projected = static_cast<double>(Size) / Progress * 1.05 + 1024.0;
    const double Limit = static_cast<double>(Size) * 16.0 + 65536.0;
    const double Chosen = Projected < Limit ? Projected : Limit;
    if (Chosen > static_cast<double>(Wanted)) Wanted = static_cast<std::size_t>(Chosen);
  }
  Scan.Program.reserve(Wanted);
}

bool TakeArgumentWord(TWordCursor &Rest, std::string_view Letters, bool WithG53, TArgumentWord &Word) {
  const int First = FirstChar(Rest);
  if (First < 0) return false;
  const char Letter = static_cast<char>(First);
  // A plain walk: the sets are a few letters, too few for a call to memchr to pay.
  bool Taken = false;
  for (const char L : Letters) Taken = Taken || L == Letter;
  if (Taken) {
    Word.Letter = Letter;
  } else if (WithG53 && StartsWith(Rest, "G53")) {
    // Dropping "G" or "G53" leaves the same text once the value is cut: the blank ends both.
    Word.Letter = 'G';
  } else {
    return false;
  }
  DropFirstChar(Rest);
  AppendBlank(Rest);
  Word.ValueText = CutFirstToken(Rest);
  return true;
}

void SkipArgumentWords(TWordCursor &Rest, std::string_view Letters) {
  TArgumentWord Word;
  while (TakeArgumentWord(Rest, Letters, false, Word)) {
  }
}

} // namespace tornaline
