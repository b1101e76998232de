#pragma once
// The problems met in the input. None of them stops a run; they are listed to the user at its end.
#include <cstdint>
#include <string>
#include <vector>

namespace tornaline {

enum TErrorType : std::uint8_t {
  etXZPlane = 0,      // G18
  etYZPlane = 1,      // G19
  etZeroArc = 2,      // never recorded
  etUnknownPlane = 3, // never recorded
  etUnknownMCode = 4,
  etUnknownGCode = 5, // never recorded: unknown G codes pass silently
  etAAxis = 6,        // A word of a G0 or G1
  etBAxis = 7,
  etCAxis = 8,
  etRotation = 9,     // G68
  etNoMovement = 10,  // no start item for the passes
};

// Appended to only; duplicates are kept, in the order they were met.
using TProblemList = std::vector<TErrorType>;

// "The following Error was encountered:\n" (or "Errors were") and one tab-indented line per entry.
std::string ProblemReportText(const TProblemList &Problems);

} // namespace tornaline
