/*
 * Formats numbers and memory sizes and pads text for report columns. MemSizeToString picks the
 * unit, then leaves the digits to FormatNumber and the unit's width to PadRight. Both padding
 * functions measure with CharCount, and the functions share no state.
 */
#include "devtools/assets/ReportText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace KorvaEngine::Utils
{

std::string FormatNumber(double value, std::string_view numberFormat)
{
    int fixedDecimals = 0;
    int optionalDecimals = 0;
    if (const std::size_t point = numberFormat.find('.'); point != std::string_view::npos)
    {
        for (const char c : numberFormat.substr(point + 1))
        {
            if (c == '0')
                ++fixedDecimals;
            else if (c == '#')
                ++optionalDecimals;
        }
    }
    const int decimals = fixedDecimals + optionalDecimals;
    // Handled before the conversion so that these values get fixed names whatever the pattern.
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A number that does not fit the 64-character buffer, such as 1e70, gives an empty string.
    if (ec != std::errc{})
        return {};
    std::string text(buffer, end);
    if (optionalDecimals > 0)
    {
        const std::size_t point = text.find('.');
        std::size_t keep = text.size();
        // Zeros are cut back only to the fixed decimals. With "0.##", 2.50 becomes "2.5", and 3.00
        // loses both zeros and then the point.
        const std::size_t minimum = point + 1 + static_cast<std::size_t>(fixedDecimals);
        while (keep > minimum && text[keep - 1] == '0')
            --keep;
        if (keep == point + 1)
            keep = point;
        text.resize(keep);
    }
    // A small negative can round to zero: -0.04 with "0.0" gives "-0.0", which becomes "0.0".
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string MemSizeToString(std::int64_t bytes, std::string_view numberFormat, int minSuffixLength)
{
    static constexpr std::array<const char*, 5> kSuffixes{"B", "KB", "MB", "GB", "TB"};
    // |bytes| without overflowing on the most negative value.
    const double magnitude = bytes < 0 ? -static_cast<double>(bytes) : static_cast<double>(bytes);
    // Going through float rounds values just under a unit's limit: 1073741823 becomes 1073741824
    // and reads "1.0 GB" instead of "1024.0 MB".
    double v = static_cast<double>(static_cast<float>(magnitude));
    std::size_t index = 0;
    // Stops at the last unit, so larger sizes stay in TB with a number of 1024 or more.
    while (v >= 1024.0 && index + 1 < kSuffixes.size())
    {
        ++index;
        v *= 0.0009765625;
    }
    std::string text = FormatNumber(bytes < 0 ? -v : v, numberFormat);
    text += ' ';
    text += minSuffixLength >= 1 ? PadRight(kSuffixes[index], static_cast<std::size_t>(minSuffixLength))
                                 : std::string(kSuffixes[index]);
    return text;
}

std::size_t CharCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
    {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the two
        // bytes of "±" count once.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++count;
    }
    return count;
}

std::string PadLeft(std::string_view text, std::size_t width)
{
    const std::size_t count = CharCount(text);
    // Text already at or over the width is kept whole, and the check also stops the unsigned
    // subtraction from wrapping.
    std::string out(count < width ? width - count : 0, ' ');
    out += text;
    return out;
}

std::string PadRight(std::string_view text, std::size_t width)
{
    std::string out(text);
    const std::size_t count = CharCount(text);
    if (count < width)
        out.append(width - count, ' ');
    return out;
}

} // namespace KorvaEngine::Utils
