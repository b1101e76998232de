#pragma once
// Doubles to and from their decimal texts, exactly as std::to_chars and std::from_chars give
// them; by printf and strtod where the C++ library has neither for doubles (the browser build's),
// with the same results. Both ways are compiled everywhere, so that the tests can hold one
// against the other.
#include <charconv>
#include <cstddef>

namespace tornaline {

// Room enough for ScientificText and PrintfScientificText, their closing NUL included.
constexpr std::size_t ScientificTextRoom = 32;

// Writes Value as "%.17e" does ("1.23450000000000003e-01": the 18 significant digits every
// number text of an output starts from) to Out (ScientificTextRoom bytes, NUL-terminated)
// and returns its length.
std::size_t ScientificText(double Value, char *Out);
std::size_t PrintfScientificText(double Value, char *Out);

// Reads a double from [First, Last) as std::from_chars does in its general format: an optional
// "-", digits with a point and an exponent, or "inf" and "nan"; correctly rounded. Value is left
// as it was when nothing reads (ec invalid_argument, ptr First) or the number is beyond a
// double (ec result_out_of_range).
std::from_chars_result ReadDoubleChars(const char *First, const char *Last, double &Value);
std::from_chars_result StrtodDoubleChars(const char *First, const char *Last, double &Value);

} // namespace tornaline
