#pragma once
// The response headers a download's cache keeps, and how fresh a cached copy is. Only "date",
// "cache-control", "etag" and "last-modified" are kept (names in lower case, matched ignoring case);
// cookies and credentials are never stored. The header-info file beside a cached copy is a JSON object
// of those names and their values.

#include "engine/platform/HttpRequest.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class CacheHeaders
{
public:
    /// Names (lower case) to values.
    using Headers = std::map<std::string, std::string>;
    using TimePoint = std::chrono::system_clock::time_point;

    enum class EVerdict
    {
        /// Within its freshness period: use it.
        FRESH,
        /// Out of date, or it cannot be judged: fetch again.
        STALE,
        /// No "cache-control" was sent: the copy is used without a freshness test.
        TRUSTED,
    };

    struct Freshness
    {
        EVerdict verdict = EVerdict::STALE;
        /// The response's date (none when it is missing or does not parse).
        std::optional<TimePoint> downloadTime;
        /// The freshness period; -1 s when it is none, 0 without "cache-control".
        std::chrono::seconds period{0};
    };

    /// The value of a header, the name matched ignoring case.
    static std::optional<std::string> Find(const Headers& headers, std::string_view name);
    /// The kept headers of a response; one without a "date" is dated `dateIfMissing` when given.
    static Headers Keep(const Orvel::HttpRequest::Headers& response, std::optional<TimePoint> dateIfMissing);
    /// The "cache-control" forbids storing the response.
    static bool IsNoStore(const Headers& headers);

    /// How fresh a copy with these headers is at `now`: "cache-control" is split at ","; a part with
    /// "max-age" and one "=" sets the period to that many seconds (0 or not a number: none); a part with
    /// "no-cache" or "no-store" sets none; a later part wins. Fresh when the period is above 0 and `now`
    /// is before date + period. A copy with a missing or unreadable date is stale.
    static Freshness Judge(const Headers& headers, TimePoint now);

    /// The header-info file's text.
    static std::string ToJson(const Headers& headers);
    /// The headers of a header-info file's text; none when it is not a JSON object whose values are
    /// texts. Only the kept names are taken.
    static std::optional<Headers> FromJson(std::string_view text);
};
