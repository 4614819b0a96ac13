/*
 * Converts between a clock instant and the fixed 29-character HTTP date. Parsing checks the layout
 * first, then reads each field at its fixed offset, and finally checks the calendar date and day
 * name. Formatting splits the instant into a day and a time of day and uses the same name tables,
 * whose order both directions depend on.
 */
#include "net/io/HttpDate.h"

#include <array>
#include <cstdio>

namespace
{
// Sunday must stay first: the position is compared with the chrono weekday encoding, where Sunday
// is 0.
constexpr std::array<const char*, 7> DAY_NAMES{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> MONTH_NAMES{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The digits at [at, at + count) as a number, or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    // Does no bounds check, so the text must reach at + count; Parse makes sure by testing the
    // length first.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

template <std::size_t N>
int NameIndex(std::string_view text, std::size_t at, const std::array<const char*, N>& names)
{
    // The match is exact in case, so "sun" gives -1.
    for (std::size_t i = 0; i < N; ++i)
        if (text.substr(at, 3) == names[i])
            return static_cast<int>(i);
    return -1;
}
} // namespace

std::optional<std::chrono::system_clock::time_point> HttpDate::Parse(std::string_view text)
{
    using namespace std::chrono;
    // "ddd, dd MMM yyyy HH:mm:ss GMT"
    //  0123456789012345678901234567 8
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    const int weekday = NameIndex(text, 0, DAY_NAMES);
    const int dayOfMonth = Digits(text, 5, 2);
    const int monthIndex = NameIndex(text, 8, MONTH_NAMES);
    const int yearValue = Digits(text, 12, 4);
    const int hours = Digits(text, 17, 2);
    const int minutes = Digits(text, 20, 2);
    const int secs = Digits(text, 23, 2);
    // A day such as 00 or 31 in April passes here and is caught by date.ok() below. Second 60 is
    // refused.
    if (weekday < 0 || dayOfMonth < 0 || monthIndex < 0 || yearValue < 0 || hours < 0 || hours > 23 ||
        minutes < 0 || minutes > 59 || secs < 0 || secs > 59)
        return std::nullopt;
    // The clock's range is about 1677 to 2262; a server's date is far inside it.
    if (yearValue < MIN_YEAR || yearValue > MAX_YEAR)
        return std::nullopt;
    // Table positions start at 0 and chrono months at 1: "Nov" is at 10 and becomes month 11.
    const year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthIndex + 1)},
                              day{static_cast<unsigned>(dayOfMonth)}};
    if (!date.ok())
        return std::nullopt;
    const sys_days days{date};
    // Qualified because the local weekday hides the type. For 06 Nov 1994 the encoding is 0,
    // matching "Sun".
    if (std::chrono::weekday{days}.c_encoding() != static_cast<unsigned>(weekday))
        return std::nullopt;
    return time_point_cast<system_clock::duration>(days + hours * 1h + minutes * 1min + secs * 1s);
}

std::string HttpDate::Format(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // Floor, not truncation, keeps instants before 1970 right: half a second before the epoch
    // gives 23:59:59 of the day before.
    const sys_seconds whole = floor<seconds>(time);
    const sys_days days = floor<std::chrono::days>(whole);
    const year_month_day date{days};
    const hh_mm_ss clock{whole - days};
    // With a four-digit year the text takes 29 characters and the terminator, 30 of the 32.
    char text[32];
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                  DAY_NAMES[weekday{days}.c_encoding()], static_cast<unsigned>(date.day()),
                  MONTH_NAMES[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}
