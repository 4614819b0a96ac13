#pragma once
// Orders names by the dotted number they begin with: "1" < "1.2" < "2" < "10". Names that do not begin
// with a digit come first and are equal to one another; anything after the numeric prefix is ignored.

#include <string_view>

namespace NumberPrefixOrder
{
/// True when the name begins with a digit 0-9.
bool IsNumbered(std::string_view name);
/// Negative when a sorts before b, positive when after, 0 when they are equal.
int Compare(std::string_view a, std::string_view b);
} // namespace NumberPrefixOrder
