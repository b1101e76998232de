/*
 * Follows the program's lines, adding up counts until the wanted one falls inside a block, then
 * asks that block for its input line.
 */
#include "generator/LineOrigin.h"

#include <algorithm>

#include "generator/GenerateProfile.h"

namespace tornaline {

void TLineFinder::AddText(std::string_view Text) {
  if (Found) return;
  // The writer hands over the blocks themselves: each is known by where its text lies.
  const TOutputLines *Block = nullptr;
  const auto Try = [&](const TOutputLines &Candidate) {
    if (Candidate.Text().data() == Text.data() && Candidate.Text().size() == Text.size()) Block = &Candidate;
  };
  Try(Passes.Forward);
  Try(Passes.Reverse);
  for (const TLayerPasses &Layer : Passes.Layers) {
    Try(Layer.Forward);
    Try(Layer.Reverse);
  }
  const std::uint64_t Count = Block && !Block->LineOrigins().empty()
                                  ? Block->LineOrigins().size()
                                  : static_cast<std::uint64_t>(std::count(Text.begin(), Text.end(), '\n'));
  if (Wanted - Lines > Count) {
    Lines += Count;
    return;
  }
  // With Wanted 120 and 100 lines passed, the block's 20th line is meant, index 19; text that
  // matches no block gives 0.
  Origin = !Block ? 0 : Block->OriginOf(static_cast<std::size_t>(Wanted - Lines - 1));
  Lines = Wanted;
  Found = true;
}

} // namespace tornaline
