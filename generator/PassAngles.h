#pragma once
// The angles of the passes: from 0, the step added after every pass in double precision,
// while the angle stays below the total.
#include <cstddef>

namespace tornaline {

// Number of passes the angle loop writes, counting no further than Limit + 1, so a step that
// never lets the angle reach the total gives Limit + 1 instead of looping without end.
std::size_t CountPasses(double TotalAngle, double StepAngle, std::size_t Limit);

} // namespace tornaline
