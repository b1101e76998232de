#pragma once
// Numbers are read in the x87's extended precision: 64 significant bits, every result rounded
// to the nearest (ties to even). Where long double is that type (x86) Extended changes nothing;
// where it is wider (the browser build's IEEE quad) it rounds each result to 64 bits, so a
// text reads as the same double to the last bit everywhere.
#include <cfloat>
#include <cstdint>
#include <cstring>

namespace tornaline {

// The bits of an IEEE quad (binary128): sign, 15 exponent bits, 112 fraction bits.
struct TQuadBits {
  std::uint64_t Low;
  std::uint64_t High;
};

// The quad rounded to the nearest value with a 64-bit significand, ties to even: the low 49
// fraction bits cleared, carrying into the exponent where the fraction overflows (up to the
// infinity). Infinities, NaNs and values of no more bits are given back as they are.
constexpr TQuadBits RoundQuadToExtended(TQuadBits Quad) {
  constexpr std::uint64_t Dropped = (std::uint64_t(1) << 49) - 1;
  constexpr std::uint64_t Half = std::uint64_t(1) << 48;
  if (((Quad.High >> 48) & 0x7FFF) == 0x7FFF) return Quad;
  const std::uint64_t Rest = Quad.Low & Dropped;
  Quad.Low &= ~Dropped;
  if (Rest > Half || (Rest == Half && (Quad.Low >> 49) & 1)) {
    Quad.Low += std::uint64_t(1) << 49;
    if (Quad.Low == 0) ++Quad.High;
  }
  return Quad;
}

#if LDBL_MANT_DIG == 113
inline long double Extended(long double Value) {
  static_assert(sizeof(long double) == sizeof(TQuadBits));
  TQuadBits Bits{};
  std::memcpy(&Bits, &Value, sizeof Bits);
  Bits = RoundQuadToExtended(Bits);
  std::memcpy(&Value, &Bits, sizeof Bits);
  return Value;
}
#else
static_assert(LDBL_MANT_DIG == 64, "numbers are read in 64-bit extended precision");
inline long double Extended(long double Value) { return Value; }
#endif

} // namespace tornaline
