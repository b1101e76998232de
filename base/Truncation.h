#pragma once
// Truncation of a double to a code number, shared by the reader and the generator
// (G and M codes, the T word, the states kept in StartX).
#include <cstdint>

namespace tornaline {

// Truncates toward zero to a 64-bit integer and keeps its low 32 bits as a signed value, so
// G4294967297 reads as G1. A value of magnitude 2^63 or more (or not a number) cannot be
// truncated: it raises TRunError "Invalid floating point operation".
std::int32_t TruncateToInt(double Value);

} // namespace tornaline
