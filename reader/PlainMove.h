#pragma once
// Most lines of a profile are a G0 or G1 with a few X, Y, Z and F words, or a G2 or G3 with
// I, J and K besides, and nothing else. Such a line is read here in one walk over its bytes,
// with the very steps the word groups take (reader/WordHandlers.h: BeginLinearMotion,
// BeginArcMotion ...), instead of trimming, upper-casing and cutting it word by word: the same
// items and state, at a fraction of the cost.
#include <string_view>

#include "reader/WordHandlers.h"

namespace tornaline {

// Reads Line when it is "G0", "G00", "G1" or "G01", then words of one of X, Y, Z, F and a
// number (a sign, digits and a point), each after exactly one blank, or "G2", "G02", "G3" or
// "G03" with words of X, Y, Z, I, J, K and F the same way, and nothing else: no
// other letter, no lower case, no comment, no blank at either end; with the input check on,
// plain numbers only (reader/WordValue.h), which gives a line whose words the check has
// nothing to say of. False, with nothing read, for any other line: the word groups read it.
bool ReadPlainMove(TScanContext &Scan, std::string_view Line);

} // namespace tornaline
