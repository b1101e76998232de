/*
 * Gives the preview the stock's radius and layer levels, and widens the view box to hold the
 * outline.
 */
#include "generator/PreviewStock.h"

#include <algorithm>
#include <cmath>

namespace tornaline {

TPreviewStock PreviewStock(const TParsedProgram &Program, const TStock &Stock) {
  TPreviewStock Drawn;
  if (!Stock.Given() || !std::isfinite(Stock.Radius())) return Drawn;
  Drawn.Radius = Stock.Radius();
  const TLowestCut Lowest = LowestCut(Program);
  if (!Lowest.Found) return Drawn;
  Drawn.Levels = LayerLevels(Stock, Lowest.Z, MostPreviewLayers);
  // Too many levels are dropped altogether, not cut short; the radius stays, so the outline can
  // still be drawn.
  if (Drawn.Levels.size() > MostPreviewLayers) Drawn.Levels.clear();
  return Drawn;
}

TPreviewBox WithStock(TPreviewBox Box, const TPreviewStock &Stock) {
  if (Box.Empty || !(Stock.Radius > 0.0)) return Box;
  Box.MinZ = std::min(Box.MinZ, -Stock.Radius);
  Box.MaxZ = std::max(Box.MaxZ, Stock.Radius);
  return Box;
}

} // namespace tornaline
