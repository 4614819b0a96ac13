/*
 * Compares the dotted numbers at the start of two names part by part, until two parts differ or
 * neither name continues with a dot. Parts compare by value, so "02" equals "2".
 */
#include "startup/NumberPrefixOrder.h"

#include <cstdint>
#include <limits>

namespace NumberPrefixOrder
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the run of digits at pos (none reads as 0), saturating instead of overflowing.
std::uint64_t ReadNumber(std::string_view text, std::size_t& pos)
{
    // Below LIMIT, ten times the value plus a digit still fits 64 bits. From there on further
    // digits are passed over but not added.
    constexpr std::uint64_t LIMIT = std::numeric_limits<std::uint64_t>::max() / 10 - 9;
    std::uint64_t value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        value = value >= LIMIT ? value : value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    return value;
}

bool DotAt(std::string_view text, std::size_t pos)
{
    return pos < text.size() && text[pos] == '.';
}
} // namespace

bool IsNumbered(std::string_view name)
{
    return !name.empty() && IsDigit(name.front());
}

int Compare(std::string_view a, std::string_view b)
{
    const bool aNumbered = IsNumbered(a);
    const bool bNumbered = IsNumbered(b);
    if (!aNumbered || !bNumbered)
        return aNumbered == bNumbered ? 0 : (aNumbered ? 1 : -1);

    std::size_t i = 0;
    std::size_t j = 0;
    for (;;)
    {
        std::size_t afterA = i;
        std::size_t afterB = j;
        const std::uint64_t numberA = ReadNumber(a, afterA);
        const std::uint64_t numberB = ReadNumber(b, afterB);
        if (numberA != numberB)
            return numberA < numberB ? -1 : 1;
        i = afterA;
        j = afterB;
        if (DotAt(a, i))
        {
            ++i;
            if (DotAt(b, j))
                ++j;
        }
        else if (DotAt(b, j))
        {
            // Only b goes on, so a stays put and reads as 0 next: "1" against "1.2" compares 1
            // with 1, then 0 with 2, giving -1.
            ++j;
        }
        else
        {
            return 0;
        }
    }
}

} // namespace NumberPrefixOrder
