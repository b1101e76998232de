#include "base/Truncation.h"

#include <cmath>

#include "base/RunError.h"

namespace tornaline {

std::int32_t TruncateToInt(double Value) {
  constexpr double TwoTo63 = 9223372036854775808.0;
  if (!(std::fabs(Value) < TwoTo63)) throw TRunError("Invalid floating point operation");
  const auto Wide = static_cast<std::int64_t>(Value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Wide)));
}

} // namespace tornaline
