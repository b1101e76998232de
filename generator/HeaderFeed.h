#pragma once
// The feed that the user's header line sets, if it sets one.
#include <optional>
#include <string_view>

namespace tornaline {

// The value of the first F word of the header: an F (or f) outside parentheses and before any
// ";", followed by a number, blanks allowed between them. Nothing when there is none.
std::optional<double> HeaderFeed(std::string_view Header);

// The value of the first word of Letter (upper case; a lower-case one counts too) in the
// header, by the same rules.
std::optional<double> HeaderWord(std::string_view Header, char Letter);

} // namespace tornaline
