/*
 * Builds a URL string in one pass, with _lastPart as the state that decides which part may come
 * next. Each append first puts its order check through Allowed, then adds its text to _sb and
 * moves _lastPart on, so a refused append changes nothing but the failure mark. That mark outlasts
 * later accepted parts and keeps Result() empty until Reset or an accepted SetUrl clears it. The
 * escaping functions use no builder state.
 */
#include "net/web/UrlBuilder.h"

#include "engine/core/Log.h"

namespace KorvaEngine
{
namespace
{
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 rather than 0, so that UrlDecode can tell a bad character from the digit 0.
    return -1;
}
} // namespace

UrlBuilder& UrlBuilder::SetUrl(std::string_view url)
{
    EPart part = EPart::NULL_PART;
    const std::size_t slash = url.rfind('/');
    // Tested before the slashes, because a query may hold slashes of its own that would mislead
    // the checks below.
    if (url.find('?') != std::string_view::npos)
        part = EPart::QUERY;
    else if (slash == std::string_view::npos)
        part = url.find(':') != std::string_view::npos ? EPart::SCHEME : EPart::NULL_PART;
    else if (slash <= 1)
    {
        // Returns before the assignments below, so a refused URL leaves the earlier text and part
        // in place.
        Orvel::LogError(std::string(LOG_TAG) + "Invalid slash placement: " + std::to_string(slash));
        _failed = true;
        return *this;
    }
    else
        part = url[slash - 1] == '/' ? EPart::AUTH : EPart::PATH;
    _sb.assign(url);
    _lastPart = part;
    _failed = false;
    return *this;
}

UrlBuilder& UrlBuilder::Reset()
{
    _sb.clear();
    _lastPart = EPart::NULL_PART;
    _failed = false;
    return *this;
}

UrlBuilder& UrlBuilder::AppendScheme(std::string_view scheme)
{
    if (!Allowed(_lastPart == EPart::NULL_PART))
        return *this;
    _sb += scheme;
    _sb += ':';
    _lastPart = EPart::SCHEME;
    return *this;
}

UrlBuilder& UrlBuilder::AppendAuthority(std::string_view host, std::string_view user, int port)
{
    if (!Allowed(_lastPart == EPart::SCHEME))
        return *this;
    _sb += "//";
    if (!user.empty())
    {
        _sb += user;
        _sb += '@';
    }
    _sb += host;
    if (port >= 0)
    {
        _sb += ':';
        _sb += std::to_string(port);
    }
    _lastPart = EPart::AUTH;
    return *this;
}

UrlBuilder& UrlBuilder::AppendPath(std::string_view path)
{
    if (!Allowed(_lastPart == EPart::SCHEME || _lastPart == EPart::AUTH || _lastPart == EPart::PATH))
        return *this;
    // "a/" then "/b" and "a" then "b" both give "a/b"; an empty path after the authority adds just
    // "/".
    const bool pathHasSlash = !path.empty() && path.front() == '/';
    // A path that already ends in "/" takes the next one without doubling it.
    if (_lastPart == EPart::PATH && !_sb.empty() && _sb.back() == '/')
    {
        if (pathHasSlash)
            path.remove_prefix(1);
    }
    else if (!pathHasSlash)
        _sb += '/';
    _sb += path;
    _lastPart = EPart::PATH;
    return *this;
}

UrlBuilder& UrlBuilder::AppendQuery(std::string_view key, std::string_view value, bool doUrlEncode)
{
    if (!Allowed(_lastPart == EPart::PATH || _lastPart == EPart::QUERY))
        return *this;
    _sb += _lastPart == EPart::PATH ? '?' : '&';
    _sb += doUrlEncode ? UrlEncode(key) : std::string(key);
    _sb += '=';
    _sb += doUrlEncode ? UrlEncode(value) : std::string(value);
    _lastPart = EPart::QUERY;
    return *this;
}

std::optional<std::string> UrlBuilder::Result() const
{
    if (_failed)
        return std::nullopt;
    return _sb;
}

const char* UrlBuilder::PartName(EPart part)
{
    switch (part)
    {
    case EPart::NULL_PART:
        return "NULL";
    case EPart::SCHEME:
        return "SCHEME";
    case EPart::AUTH:
        return "AUTH";
    case EPart::PATH:
        return "PATH";
    case EPart::QUERY:
        return "QUERY";
    }
    return "?";
}

std::string UrlBuilder::UrlEncode(std::string_view str)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(str.size());
    for (const char ch : str)
    {
        // Unsigned, since a negative char would make the shifted index below negative. A space,
        // 0x20, picks hex[2] and hex[0].
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
            out += ch;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> UrlBuilder::UrlDecode(std::string_view str)
{
    std::string out;
    out.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i)
    {
        if (str[i] == '+')
            out += ' ';
        else if (str[i] != '%')
            out += str[i];
        else
        {
            // The second digit is read only when the first is valid, so the one test on low
            // catches a cut-off escape and a bad digit alike. "%41" gives 4 * 16 + 1 = 65, "A".
            const int high = i + 2 < str.size() ? HexValue(str[i + 1]) : -1;
            const int low = high >= 0 ? HexValue(str[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

bool UrlBuilder::Allowed(bool allowed)
{
    if (!allowed)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Invalid call. _lastPart = " + PartName(_lastPart));
        _failed = true;
    }
    return allowed;
}

} // namespace KorvaEngine
