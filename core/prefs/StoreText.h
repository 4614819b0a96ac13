#pragma once
// The text forms the save stores keep values in that they do not hold natively, the same on every
// machine (no locale): whole numbers in decimal, doubles in the shortest decimal form that reads back to
// the same value, date-times to the second in UTC as ISO 8601 ("2026-12-24T23:59:07Z", or "2026-12-24"
// for a date alone).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaEngine
{

/// A point in time to the second, in UTC.
using DateTime = std::chrono::sys_seconds;

namespace StoreText
{
std::string FormatLong(std::int64_t value);
/// The shortest decimal text that reads back to exactly this double ("-0" for minus zero).
std::string FormatDouble(double value);
/// White space around the number is allowed; false for anything else that is not a whole number.
bool ParseLong(std::string_view text, std::int64_t& value);
/// White space around the number is allowed; false for anything else that is not a number.
bool ParseDouble(std::string_view text, double& value);

/// "YYYY-MM-DDThh:mm:ssZ"; none for a year outside 0000-9999 (four digits cannot hold it).
std::optional<std::string> FormatDateTime(DateTime value);
/// "YYYY-MM-DD" (the time of day is dropped); none for a year outside 0000-9999.
std::optional<std::string> FormatDate(DateTime value);
/// Reads what FormatDateTime and FormatDate write (a date alone is its midnight; the "Z" may be left out);
/// none for anything else, including dates that do not exist and times past 23:59:59.
std::optional<DateTime> ParseDateTime(std::string_view text);
} // namespace StoreText

} // namespace KorvaEngine
