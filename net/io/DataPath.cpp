/*
 * Splits text such as `a.b[2]` into elements, some with an index, and keeps the joined text beside
 * them. `_elements`, `_indices` and `_fullPath` describe the same path and must change together,
 * which adding and removing take care of. Subpath and the operators build a new path and leave the
 * original as it was.
 */
#include "net/io/DataPath.h"

#include <algorithm>
#include <charconv>

namespace KorvaEngine
{
namespace
{
// The whole text as a decimal integer, or none (an empty text, a sign alone, extra characters, overflow).
std::optional<int> ParseIndex(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const char* begin = text.data();
    // `from_chars` accepts a minus sign but no plus sign, so a plus is stepped over here.
    if (*begin == '+')
        ++begin;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // For `12a` the parse stops at the `a`, short of the end, so the text counts as a name and not
    // as index 12.
    if (ec != std::errc() || ptr != end || begin == end)
        return std::nullopt;
    return value;
}
} // namespace

DataPath::DataPath(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ')
            compact += c;

    std::size_t start = 0;
    while (true)
    {
        // `a.b[2]` gives the parts `a`, `b` and `2]`; the bracket is then dropped and `2` parses
        // as an index. A number after a dot is an index too, so `a.2` is kept as `a[2]`.
        const std::size_t split = compact.find_first_of(".[", start);
        std::string part =
            compact.substr(start, split == std::string::npos ? std::string::npos : split - start);
        if (!part.empty() && part.back() == ']')
            part.pop_back();
        Add(part, ParseIndex(part));
        if (split == std::string::npos)
            break;
        start = split + 1;
    }
}

void DataPath::Add(const std::string& elem, std::optional<int> index)
{
    if (index)
        _fullPath += "[" + std::to_string(*index) + "]";
    else
        _fullPath += (_elements.empty() ? "" : ".") + elem;
    // Added after the text is extended, because the choice of separator above depends on whether
    // the list was still empty.
    _elements.push_back(elem);
    _indices.push_back(index);
}

void DataPath::Add(int index)
{
    Add(std::to_string(index), index);
}

void DataPath::RemoveLast()
{
    if (_elements.empty())
        return;
    _elements.pop_back();
    _indices.pop_back();
    // The text is cut at the last separator: `a.b[2]` becomes `a.b`, then `a`, then empty as no
    // separator is left. This relies on names that contain no dot or bracket.
    std::size_t cut = std::string::npos;
    if (!_fullPath.empty() && _fullPath.back() == ']')
        cut = _fullPath.rfind('[');
    else
        cut = _fullPath.rfind('.');
    _fullPath.resize(cut == std::string::npos ? 0 : cut);
}

DataPath DataPath::Subpath(int startIndex, int length) const
{
    DataPath result;
    const int count = _pCount();
    if (startIndex < 0)
        startIndex = 0;
    // Summed in a wider type so that a huge length cannot overflow. With 5 elements, start 3 and
    // length 4, the sum 7 is capped to 5 and elements 3 and 4 are taken.
    const long long wanted = static_cast<long long>(startIndex) + length;
    const int end = length < 0 ? count : static_cast<int>(std::min<long long>(count, wanted));
    for (int i = startIndex; i < end; ++i)
        result.Add(_elements[static_cast<std::size_t>(i)], _indices[static_cast<std::size_t>(i)]);
    return result;
}

DataPath DataPath::operator+(const std::string& name) const
{
    DataPath result(*this);
    result.Add(name);
    return result;
}

DataPath DataPath::operator+(int index) const
{
    DataPath result(*this);
    result.Add(index);
    return result;
}

DataPath DataPath::operator-(int count) const
{
    DataPath result(*this);
    // Stops early once the path is empty; a count of zero or less returns an unchanged copy.
    for (int i = 0; i < count && !result._pIsEmpty(); ++i)
        result.RemoveLast();
    return result;
}

} // namespace KorvaEngine
