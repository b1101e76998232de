#include "shape/StartPoint.h"

#include "shape/Motion.h"

namespace tornaline {

std::optional<std::size_t> FindStartItem(const TParsedProgram &Program) {
  for (std::size_t Index = 0; Index < Program.size(); ++Index) {
    const TGCodeDefinition &Item = Program[Index];
    if (!Item.IsComment && Item.Text == "G" && !(Item.Number >= 4.0) && Item.EndY != Item.StartY) return Index;
  }
  return std::nullopt;
}

std::size_t StartPointItem(const TParsedProgram &Program, std::size_t StartItem) {
  // Before the start item every motion keeps its Y: the feed moves among them cut along X, and
  // the reverse passes cut them back to their starts.
  for (std::size_t Index = 0; Index < StartItem; ++Index) {
    const TGCodeDefinition &Item = Program[Index];
    const int Code = MotionCode(Item);
    if (Code >= 1 && WritesMotion(Item, Code)) return Index;
  }
  return StartItem;
}

double StartPointX(const TParsedProgram &Program, std::size_t StartItem) {
  return Program[StartPointItem(Program, StartItem)].StartX;
}

} // namespace tornaline
