/*
 * Filters response headers down to a short list, writes them as JSON text and reads them back, and
 * works out from them whether a cached copy is still fresh. Keep and FromJson build maps with
 * lower-case names, and Find, IsNoStore and Judge depend on that. Judge needs a date to call a
 * copy fresh, so Keep can add one where the response had none. The current time and the texts come
 * from the caller.
 */
#include "net/downloads/CacheHeaders.h"

#include "net/io/HttpDate.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <charconv>

namespace
{
constexpr std::array<const char*, 4> KEPT_NAMES{"date", "cache-control", "etag", "last-modified"};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IsKept(const std::string& lowerName)
{
    for (const char* name : KEPT_NAMES)
        if (lowerName == name)
            return true;
    return false;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole text as a non-negative count of seconds, or 0.
long long Seconds(std::string_view text)
{
    text = Trim(text);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "60s", "-5", an empty text and a value too big for long
    // long all give 0, which Judge turns into no period.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 0)
        return 0;
    // Ten years is as long as any cache needs; it keeps date + period far from overflowing.
    return std::min<long long>(value, 10LL * 366 * 24 * 3600);
}
} // namespace

std::optional<std::string> CacheHeaders::Find(const Headers& headers, std::string_view name)
{
    // Only the asked name is lowered, so a map key with capitals would not be found.
    auto it = headers.find(Lower(name));
    if (it != headers.end())
        return it->second;
    return std::nullopt;
}

CacheHeaders::Headers CacheHeaders::Keep(const Orvel::HttpRequest::Headers& response,
                                         std::optional<TimePoint> dateIfMissing)
{
    Headers kept;
    for (const auto& [name, value] : response)
    {
        std::string lower = Lower(name);
        // emplace keeps the first value when two names differ only in case, such as "ETag" and
        // "etag".
        if (IsKept(lower))
            kept.emplace(std::move(lower), value);
    }
    if (dateIfMissing && !kept.contains("date"))
        kept.emplace("date", HttpDate::Format(*dateIfMissing));
    return kept;
}

bool CacheHeaders::IsNoStore(const Headers& headers)
{
    const auto control = Find(headers, "cache-control");
    return control && Lower(*control).find("no-store") != std::string::npos;
}

CacheHeaders::Freshness CacheHeaders::Judge(const Headers& headers, TimePoint now)
{
    Freshness result;
    if (const auto date = Find(headers, "date"))
        result.downloadTime = HttpDate::Parse(Trim(*date));
    const auto control = Find(headers, "cache-control");
    if (!control)
    {
        result.verdict = EVerdict::TRUSTED;
        return result;
    }
    std::chrono::seconds period{-1};
    const std::string lower = Lower(*control);
    std::size_t start = 0;
    // With <=, an empty value or the text after a last comma runs as one empty part that matches
    // nothing; start then passes the size and the loop ends.
    while (start <= lower.size())
    {
        std::size_t end = lower.find(',', start);
        if (end == std::string::npos)
            end = lower.size();
        const std::string_view part = std::string_view(lower).substr(start, end - start);
        if (part.find("max-age") != std::string_view::npos)
        {
            const std::size_t equals = part.find('=');
            if (equals != std::string_view::npos && part.find('=', equals + 1) == std::string_view::npos)
            {
                const long long seconds = Seconds(part.substr(equals + 1));
                period = std::chrono::seconds(seconds == 0 ? -1 : seconds);
            }
        }
        else if (part.find("no-cache") != std::string_view::npos ||
                 part.find("no-store") != std::string_view::npos)
        {
            // "max-age=60, no-cache" ends with -1, while the same parts in the other order end
            // with 60.
            period = std::chrono::seconds(-1);
        }
        start = end + 1;
    }
    result.period = period;
    // With a date at 12:00:00 and a period of 60 seconds, 12:00:59 is fresh and 12:01:00 is stale.
    const bool fresh = period.count() > 0 && result.downloadTime && now < *result.downloadTime + period;
    result.verdict = fresh ? EVerdict::FRESH : EVerdict::STALE;
    return result;
}

std::string CacheHeaders::ToJson(const Headers& headers)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : headers)
        if (IsKept(Lower(name)))
            object[Lower(name)] = value;
    // The replace handler writes a substitute character for bytes that are not valid UTF-8, where
    // dump would throw by default.
    return object.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

std::optional<CacheHeaders::Headers> CacheHeaders::FromJson(std::string_view text)
{
    // With exceptions off, broken text gives a discarded value instead of a throw.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::nullopt;
    Headers headers;
    for (const auto& [name, value] : object.items())
    {
        // One value that is not text rejects the whole file, even under a name that would not be
        // kept.
        if (!value.is_string())
            return std::nullopt;
        std::string lower = Lower(name);
        if (IsKept(lower))
            headers.emplace(std::move(lower), value.get<std::string>());
    }
    return headers;
}
