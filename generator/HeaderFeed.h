#pragma once
// The feed that the user's header line sets, if it sets one.
#include <optional>
#include <string_view>

namespace tornaline {

// The value of the first F word of the header: an F (or f) outside parentheses and before any
// ";", followed by a number, blanks allowed between them. Nothing when there is none.
std::optional<double> HeaderFeed(std::string_view Header);

} // namespace tornaline
