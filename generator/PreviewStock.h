#pragma once
// The stock and its roughing layers as the preview draws them: the layers are the ones a run
// cuts, so they are worked out here, beside the roughing layers themselves.
#include <cstddef>
#include <vector>

#include "generator/RoughingLayer.h"
#include "reader/GCodeDefinition.h"
#include "shape/PreviewGeometry.h"

namespace tornaline {

// Lines at Z = +-Radius and at +-each level, across the profile.
struct TPreviewStock {
  double Radius = 0.0; // 0: no stock
  std::vector<double> Levels;
};

// More layer lines than a view can tell apart are not drawn.
constexpr std::size_t MostPreviewLayers = 200;

// The stock the fields give and the layers a run would cut of Program (none past
// MostPreviewLayers, or when the profile leaves the stock).
TPreviewStock PreviewStock(const TParsedProgram &Program, const TStock &Stock);

// Box grown to take in the stock's outline.
TPreviewBox WithStock(TPreviewBox Box, const TPreviewStock &Stock);

} // namespace tornaline
