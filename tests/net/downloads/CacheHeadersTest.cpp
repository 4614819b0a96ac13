/*
 * Checks how stored response headers decide whether a cached download is still fresh, and which
 * headers are stored at all. Judge is fed a fixed current time, so no result depends on the clock
 * of the machine. The second test follows headers from a raw response through Keep to JSON text
 * and back, with names matched regardless of case.
 */
#include "net/downloads/CacheHeaders.h"

#include "net/io/HttpDate.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono;
using namespace std::chrono_literals;
using EVerdict = CacheHeaders::EVerdict;

struct FreshnessCase
{
    const char* name;
    // Empty means the header is absent, which is judged differently from a header without a usable
    // directive: TRUSTED against STALE.
    std::optional<std::string> cacheControl;
    std::optional<std::string> date; // none: no date header
    seconds age;                     // now - the date
    EVerdict verdict;
};

TEST(CacheHeadersTest, FreshnessFromDateAndCacheControl)
{
    const auto now = sys_days{2026y / June / 1} + 12h;
    const std::string dated = HttpDate::Format(now - 30min);
    // With max-age=3600, an age of 30 min (1800 s) is fresh and 2 h (7200 s) is stale. When
    // max-age and no-cache both appear, the later one decides. A max-age that is not a number, is
    // negative or is too large for 64 bits gives STALE, while ten years still fits and counts.
    const std::vector<FreshnessCase> cases = {
        {"public max-age an hour, 30 min old", "public, max-age=3600", dated, 30min, EVerdict::FRESH},
        {"max-age an hour, 2 h old", "max-age=3600", HttpDate::Format(now - 2h), 2h, EVerdict::STALE},
        {"upper-case directive", "MAX-AGE=3600", dated, 30min, EVerdict::FRESH},
        {"spaces around the number", "max-age = 3600 ", dated, 30min, EVerdict::FRESH},
        {"max-age=0", "max-age=0", dated, 30min, EVerdict::STALE},
        {"no-cache", "no-cache", dated, 30min, EVerdict::STALE},
        {"no-cache after max-age", "max-age=3600, no-cache", dated, 30min, EVerdict::STALE},
        {"max-age after no-cache", "no-cache, max-age=3600", dated, 30min, EVerdict::FRESH},
        {"max-age=abc", "max-age=abc", dated, 30min, EVerdict::STALE},
        {"max-age=-5", "max-age=-5", dated, 30min, EVerdict::STALE},
        {"no-store", "no-store", dated, 30min, EVerdict::STALE},
        {"only other directives", "public", dated, 30min, EVerdict::STALE},
        {"no cache-control", std::nullopt, dated, 30min, EVerdict::TRUSTED},
        {"no date", "max-age=3600", std::nullopt, 0s, EVerdict::STALE},
        {"garbage date", "max-age=3600", std::string("yesterday"), 0s, EVerdict::STALE},
        {"huge max-age", "max-age=99999999999999999999", dated, 30min, EVerdict::STALE},
        {"ten years", "max-age=315360000", dated, 30min, EVerdict::FRESH},
    };
    for (const FreshnessCase& c : cases)
    {
        CacheHeaders::Headers headers;
        // Absent headers are left out of the map rather than stored as empty text, so Judge meets
        // a really missing key.
        if (c.cacheControl)
            headers["cache-control"] = *c.cacheControl;
        if (c.date)
            headers["date"] = *c.date;
        EXPECT_EQ(CacheHeaders::Judge(headers, now).verdict, c.verdict) << c.name;
    }
}

TEST(CacheHeadersTest, KeepsOnlyWhatTheCacheNeedsIgnoringCase)
{
    const auto now = sys_days{2026y / June / 1} + 12h;
    const Orvel::HttpRequest::Headers response = {{"SET-COOKIE", "session=secret"},
                                                  {"Authorization", "Bearer x"},
                                                  {"CACHE-CONTROL", "max-age=60"},
                                                  {"ETag", "\"v1\""},
                                                  {"content-type", "text/plain"}};
    const CacheHeaders::Headers kept = CacheHeaders::Keep(response, now);
    // Names come out in lower case, and cookies, credentials and the content type are dropped. The
    // response has no date, so Keep stamps it with now; without that, Judge would call the entry
    // STALE.
    EXPECT_EQ(kept,
              (CacheHeaders::Headers{
                  {"cache-control", "max-age=60"}, {"etag", "\"v1\""}, {"date", HttpDate::Format(now)}}));
    EXPECT_EQ(CacheHeaders::Find(kept, "Cache-Control"), "max-age=60");
    // With no time to stamp, the date stays missing instead of being made up.
    EXPECT_FALSE(CacheHeaders::Keep(response, std::nullopt).contains("date"));

    // The header-info file is JSON: quotes, line breaks and backslashes survive.
    const CacheHeaders::Headers odd = {{"etag", "W/\"a\\\"b\"\r\n\t{}"}, {"date", "Mon"}};
    const std::string text = CacheHeaders::ToJson(odd);
    EXPECT_EQ(CacheHeaders::FromJson(text), odd);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // Malformed text, a non-object, a non-string value and a trailing comma each give nullopt,
    // which a caller can tell from an empty set of headers.
    for (const char* bad : {"", "{", "[]", "{\"date\": 5}", "\r\n}", "{\"date\": \"x\",}"})
        EXPECT_EQ(CacheHeaders::FromJson(bad), std::nullopt) << bad;
    // Reading applies the same filter as Keep: names are lowered and Set-Cookie is dropped, even
    // if the file holds it.
    EXPECT_EQ(CacheHeaders::FromJson(R"({"DATE": "d", "Set-Cookie": "s"})"),
              (CacheHeaders::Headers{{"date", "d"}}));
    // The directive is found in any case and behind another one. The next check keeps no-cache
    // apart: Judge calls it STALE, but it is not no-store.
    EXPECT_TRUE(CacheHeaders::IsNoStore({{"cache-control", "private, No-Store"}}));
    EXPECT_FALSE(CacheHeaders::IsNoStore({{"cache-control", "no-cache"}}));
}
} // namespace
