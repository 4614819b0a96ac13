#pragma once
// Assembles a URL part by part: scheme, authority, path, query pairs, in that order. A part given out of
// order is refused: one error line, the URL stays as it was and the builder is marked failed (Result()
// is none) until SetUrl or Reset. Every append returns the builder, so calls chain:
//
//     auto url = UrlBuilder().AppendScheme("https").AppendAuthority("example.org").AppendPath("a")
//                    .AppendQuery("q", "x y").Result();   // "https://example.org/a?q=x%20y"

#include <optional>
#include <string>
#include <string_view>

namespace KorvaEngine
{

class UrlBuilder
{
public:
    static constexpr const char* LOG_TAG = "[UrlBuilder] ";

    // `NULL` cannot name a member in C++ (it is a macro), so the empty part is NULL_PART.
    enum class EPart
    {
        NULL_PART = 0,
        SCHEME = 1,
        AUTH = 2,
        PATH = 3,
        QUERY = 4,
    };

    UrlBuilder() = default;
    explicit UrlBuilder(std::string_view url) { SetUrl(url); }

    /* BUILDING */

    /// Starts again from a whole URL; the last part is read from its shape ("?" → QUERY; no "/": ":" →
    /// SCHEME, else NULL; last "/" after another "/" → AUTH, else PATH). A last "/" at index 0 or 1 is
    /// refused with "Invalid slash placement: <index>".
    UrlBuilder& SetUrl(std::string_view url);
    /// Empties the URL and clears a failure.
    UrlBuilder& Reset();
    /// After nothing only: "<scheme>:".
    UrlBuilder& AppendScheme(std::string_view scheme);
    /// After the scheme only: "//", "<user>@" when there is a user, the host, ":<port>" when port >= 0.
    UrlBuilder& AppendAuthority(std::string_view host, std::string_view user = {}, int port = -1);
    /// After the scheme, authority or path: one "/" between the URL and the path, then the path.
    UrlBuilder& AppendPath(std::string_view path);
    /// After the path or a query: "?" or "&", then key=value, both escaped when doUrlEncode is set.
    UrlBuilder& AppendQuery(std::string_view key, std::string_view value, bool doUrlEncode = true);

    /* RESULTS */

    /// The URL built so far (the parts that were accepted).
    const std::string& ToString() const { return _sb; }
    /// The URL, or none when a part was refused since the last SetUrl or Reset.
    std::optional<std::string> Result() const;
    bool _pHasFailed() const { return _failed; }
    EPart _pLastPart() const { return _lastPart; }
    /// "NULL", "SCHEME", "AUTH", "PATH" or "QUERY".
    static const char* PartName(EPart part);

    /* ESCAPING */

    /// Percent-encoding of every byte but the unreserved A-Z a-z 0-9 - . _ ~ (a space is "%20").
    static std::string UrlEncode(std::string_view str);
    /// Undoes the percent-encoding ("+" reads as a space); none for a "%" without two hex digits.
    static std::optional<std::string> UrlDecode(std::string_view str);

private:
    bool Allowed(bool allowed);

    std::string _sb;
    EPart _lastPart = EPart::NULL_PART;
    bool _failed = false;
};

} // namespace KorvaEngine
