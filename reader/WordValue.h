#pragma once
// The value of a word: exactly TextToValue (text, 0.0), read faster for the plain decimals
// that make up nearly every word of a program.
#include <string_view>

namespace tornaline {

double WordValueOf(std::string_view Text);

// An optional sign and digits with at most one point: what nearly every word holds, and
// always the number it looks like.
bool IsPlainNumber(std::string_view Text);

} // namespace tornaline
