#pragma once
// Text helpers of the asset report: number patterns, padding that counts characters rather than UTF-8
// bytes (so "±" takes one place), and memory sizes with a unit.

#include <cstdint>
#include <string>
#include <string_view>

namespace KorvaEngine::Utils
{

/// bytes as a number with a unit of "B", "KB", "MB", "GB" or "TB" (steps of 1024), formatted with
/// numberFormat (FormatNumber), a space and the unit padded on the right to minSuffixLength.
std::string MemSizeToString(std::int64_t bytes, std::string_view numberFormat, int minSuffixLength);

/// value with a decimal pattern: "0" whole, "0.00" two decimals, "0.##" up to two (trailing zeros and a
/// bare point dropped). Other patterns are read the same way: each '0' after the point is a decimal
/// always written, each '#' one written only when not zero.
std::string FormatNumber(double value, std::string_view numberFormat);

/// Number of characters (UTF-8 code points) in text.
std::size_t CharCount(std::string_view text);
/// text with spaces in front up to width characters.
std::string PadLeft(std::string_view text, std::size_t width);
/// text with spaces after it up to width characters.
std::string PadRight(std::string_view text, std::size_t width);

} // namespace KorvaEngine::Utils
