/*
 * Turns text into a bool, an integer or a double by trimming white space and then requiring all of
 * the remaining text to match. Both integer parsers share ParseWhole, while ParseDouble takes the
 * same steps with a floating-point format. Each parser writes result on success alone, so a
 * default the caller put there survives a failed parse.
 */
#include "core/extensions/TextNumbers.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>

namespace KorvaEngine::TextNumbers
{
namespace
{
std::string_view Trim(std::string_view text)
{
    // std::isspace is undefined for negative values other than EOF, so the char is made unsigned
    // first.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// from_chars takes no leading '+'; strip one (but not "+-1").
std::string_view StripPlus(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

// N sets the accepted range: 3000000000 parses as a 64-bit value but fails as a 32-bit one.
template <typename N> bool ParseWhole(std::string_view text, N& result)
{
    text = StripPlus(Trim(text));
    if (text.empty())
        return false;
    N value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters also fail the parse: for "12px" from_chars succeeds with 12 but stops at
    // the p, short of the end.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    result = value;
    return true;
}
} // namespace

bool ParseBoolWord(std::string_view text, bool& result)
{
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true"))
    {
        result = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false"))
    {
        result = false;
        return true;
    }
    return false;
}

bool ParseInt64(std::string_view text, std::int64_t& result)
{
    return ParseWhole(text, result);
}

bool ParseInt32(std::string_view text, int& result)
{
    return ParseWhole(text, result);
}

bool ParseDouble(std::string_view text, double& result)
{
    text = StripPlus(Trim(text));
    if (text.empty())
        return false;
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A number too large for a double, such as 1e999, sets ec and is refused.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    result = value;
    return true;
}

} // namespace KorvaEngine::TextNumbers
