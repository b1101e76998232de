#include "reader/WordHandlers.h"

namespace tornaline {

TGCodeDefinition &AppendWordItem(TScanContext &Scan, char Letter) {
  TGCodeDefinition &Item = Scan.Program.emplace_back();
  Item.Text.assign(1, Letter);
  Item.Number = Scan.WordValue;
  return Item;
}

bool TakeArgumentWord(TWordCursor &Rest, std::string_view Letters, bool WithG53, TArgumentWord &Word) {
  const int First = FirstChar(Rest);
  if (First < 0) return false;
  const char Letter = static_cast<char>(First);
  if (Letters.find(Letter) != std::string_view::npos) {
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
