#pragma once
// How texts become numbers and numbers become texts, and how a line is cut into words.
// Every number in an output file passes through FixedText or GeneralText, so their rounding
// is part of the output format. The decimal separator is always the point: a comma from
// regional settings would give G-code that no controller reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tornaline {

// Lenient reading of a number: the whole text, else its number characters "1234567890.eE+-"
// alone; the default when neither reads. Never fails.
double TextToValue(std::string_view Text, double Default);

// One attempt of TextToValue: blanks, sign, mantissa, exponent, blanks. False when the text
// does not read or its magnitude is beyond a double.
bool TryReadNumber(std::string_view Text, double &Value);

// The strict form a number field must take: blanks, an optional sign, digits with at most one
// point among them (at least one digit), blanks; no exponent, unit or comma. Its value is
// TryReadNumber's.
bool IsPlainDecimal(std::string_view Text);

// The text before the first Delimiter after leading Delimiters; empty when no Delimiter
// follows the token ("G1 X5 " gives "G1", "G1" gives "").
std::string FirstToken(std::string_view Text, char Delimiter);

// Everything after the first occurrence of Delimiter; the text unchanged when it does not occur.
std::string TextAfter(std::string_view Text, std::string_view Delimiter);

// The first N characters (all of them when N is at least the length, none when N <= 0).
std::string LeftChars(std::string_view Text, long long N);

// Fixed-point text with exactly Decimals decimals ("10.0000", "-2.5000", never "-0.0000").
std::string FixedText(int Decimals, double Value);

// The longest text FixedText(4, ...) gives: a sign, fifteen digits, the point and four decimals
// ("-999999999999999.9999"), or the general text of a larger value ("-1.23456789012346E-300").
constexpr std::size_t MostFourDecimalChars = 24;

// Writes FixedText(4, Value), the form of nearly every number of an output file, to Out, which
// has room for MostFourDecimalChars, and returns its length.
std::size_t WriteFourDecimals(double Value, char *Out);

// FixedText worked out from the 18-digit string alone, the way every value can take; FixedText
// takes a shortcut in integers where that gives the same text.
std::string FixedTextByDigits(int Decimals, double Value);

// True when FixedText(4, Value) is a plain fixed-point text: a finite value below 10 to the 15th
// once rounded. Larger ones are written in the exponent form ("1E15"), which G code cannot read.
bool IsFixedForm(double Value);

// General text with up to 15 significant digits ("360", "90.1", "1E-5", "1.23456789012346E18").
std::string GeneralText(double Value);

// "12,437": digits in groups of three, as every count the user reads is written.
std::string GroupedText(std::uint64_t Value);

} // namespace tornaline
