#pragma once
// Where the passes start: the one answer for the output layout, the checks and the preview.
#include <cstddef>
#include <optional>

#include "reader/GCodeDefinition.h"

namespace tornaline {

// The first motion that changes Y: the profile starts at its start point. A G0 or G1 that
// only moves X, and the first G0 or G1 (stored with its start equal to its end), never count.
std::optional<std::size_t> FindStartItem(const TParsedProgram &Program);

// The item every forward pass starts from: the first feed move before the start item (a G1
// along X, or an arc) when there is one, else the start item itself. A reverse pass ends at
// that item's start, so forward and reverse passes cut the same path.
std::size_t StartPointItem(const TParsedProgram &Program, std::size_t StartItem);

// The X of the start point: the start of StartPointItem.
double StartPointX(const TParsedProgram &Program, std::size_t StartItem);

} // namespace tornaline
