/*
 * Compares the numbers through a table of member pointers, then text, flags and line with ==, and
 * stops at the first difference.
 */
#pragma once
// Two parsed items compared byte for byte: every double bit for bit, texts, flags and lines.
#include <bit>
#include <cstdint>

#include "reader/GCodeDefinition.h"

namespace tornaline::test {

inline bool SameItem(const TGCodeDefinition &A, const TGCodeDefinition &B) {
  // A number added to TGCodeDefinition goes unnoticed until it is listed here.
  const double TGCodeDefinition::*Numbers[] = {
      &TGCodeDefinition::StartA, &TGCodeDefinition::StartB,  &TGCodeDefinition::StartC,  &TGCodeDefinition::StartX,
      &TGCodeDefinition::StartY, &TGCodeDefinition::StartZ,  &TGCodeDefinition::PriorFeed, &TGCodeDefinition::EndA,
      &TGCodeDefinition::EndB,   &TGCodeDefinition::EndC,    &TGCodeDefinition::EndX,    &TGCodeDefinition::EndY,
      &TGCodeDefinition::EndZ,   &TGCodeDefinition::Feed,    &TGCodeDefinition::CentreX, &TGCodeDefinition::CentreY,
      &TGCodeDefinition::CentreZ, &TGCodeDefinition::Number};
  // Comparing bits tells 0.0 from -0.0 and lets a NaN equal a NaN of the same bits; == would do
  // neither.
  for (auto Field : Numbers)
    if (std::bit_cast<std::uint64_t>(A.*Field) != std::bit_cast<std::uint64_t>(B.*Field)) return false;
  return A.Text == B.Text && A.MachineCoords == B.MachineCoords && A.IsComment == B.IsComment && A.Line == B.Line;
}

} // namespace tornaline::test
