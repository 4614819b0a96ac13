/*
 * Turns numbers and UTC times into text and back using plain digits and fixed positions, so
 * nothing depends on a locale. Writing a time splits it into a calendar day and a time of day;
 * reading checks the text piece by piece and gives up at the first mismatch. Number parsing is
 * handed on to TextNumbers. No state is kept between calls.
 */
#include "core/prefs/StoreText.h"

#include "core/extensions/TextNumbers.h"

#include <charconv>
#include <cstdio>

namespace KorvaEngine::StoreText
{
namespace
{
using namespace std::chrono;

// %04d would give the year 10000 five digits and a negative year a minus sign, and ParseDateTime
// could read back neither.
bool InRange(const year_month_day& ymd)
{
    return ymd.year() >= year{0} && ymd.year() <= year{9999};
}

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out)
{
    // The length is checked first so that the loop cannot run past the end; `out` is written only
    // on success.
    if (pos + count > text.size())
        return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}
} // namespace

std::string FormatLong(std::int64_t value)
{
    return std::to_string(value);
}

std::string FormatDouble(double value)
{
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so it fits.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

bool ParseLong(std::string_view text, std::int64_t& value)
{
    return TextNumbers::ParseInt64(text, value);
}

bool ParseDouble(std::string_view text, double& value)
{
    return TextNumbers::ParseDouble(text, value);
}

std::optional<std::string> FormatDateTime(DateTime value)
{
    // floor rounds towards the past, which keeps the time of day positive before 1970: one second
    // before the epoch is 1969-12-31 at 23:59:59, not a negative time on 1970-01-01.
    const sys_days day = floor<days>(value);
    const year_month_day ymd{day};
    if (!InRange(ymd))
        return std::nullopt;
    const hh_mm_ss<seconds> time{value - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(text);
}

std::optional<std::string> FormatDate(DateTime value)
{
    const year_month_day ymd{floor<days>(value)};
    if (!InRange(ymd))
        return std::nullopt;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return std::string(text);
}

std::optional<DateTime> ParseDateTime(std::string_view text)
{
    int y = 0, mo = 0, d = 0;
    // The first ReadDigits and the size test come before text[4] and text[7] are read, so short
    // text is refused without reading past its end.
    if (!ReadDigits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !ReadDigits(text, 5, 2, mo) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, d))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Digits alone can still name a day that does not exist, such as 2026-02-30.
    if (!ymd.ok())
        return std::nullopt;
    const DateTime midnight{sys_days{ymd}};
    if (text.size() == 10)
        return midnight;
    int h = 0, mi = 0, s = 0;
    if (text[10] != 'T' || !ReadDigits(text, 11, 2, h) || text.size() < 19 || text[13] != ':' ||
        !ReadDigits(text, 14, 2, mi) || text[16] != ':' || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // Fractions of a second and offsets such as +01:00 end up here and are refused.
    if (text.size() != 19 && !(text.size() == 20 && text[19] == 'Z'))
        return std::nullopt;
    return midnight + hours{h} + minutes{mi} + seconds{s};
}

} // namespace KorvaEngine::StoreText
