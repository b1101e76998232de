#pragma once
// Truncation of a double to a code number, shared by the reader and the generator
// (G and M codes, the T word, the states kept in StartX).
#include <cmath>
#include <cstdint>

namespace tornaline {

// Raises TRunError "Invalid floating point operation" (kept out of line: it is never taken in a
// program that can be cut).
[[noreturn]] void ThrowInvalidFloatingPointOperation();

// Truncates toward zero to a 64-bit integer and keeps its low 32 bits as a signed value, so
// G4294967297 reads as G1. A value of magnitude 2^63 or more (or not a number) cannot be
// truncated: it raises TRunError "Invalid floating point operation".
inline std::int32_t TruncateToInt(double Value) {
  constexpr double TwoTo63 = 9223372036854775808.0;
  if (!(std::fabs(Value) < TwoTo63)) [[unlikely]] ThrowInvalidFloatingPointOperation();
  const auto Wide = static_cast<std::int64_t>(Value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Wide)));
}

} // namespace tornaline
