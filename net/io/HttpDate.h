#pragma once
// The date of an HTTP response ("date" header) in its one fixed form, "Sun, 06 Nov 1994 08:49:37 GMT",
// read as universal time.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class HttpDate
{
public:
    /// Years outside this range are refused.
    static constexpr int MIN_YEAR = 1970;
    static constexpr int MAX_YEAR = 2200;

    /// The instant the text names; none for any other form, an impossible date or time, a year outside
    /// [MIN_YEAR, MAX_YEAR], or a day name that does not match the date.
    static std::optional<std::chrono::system_clock::time_point> Parse(std::string_view text);
    /// The instant in that form (whole seconds, rounded down).
    static std::string Format(std::chrono::system_clock::time_point time);
};
