// Feeds arbitrary text to the download cache's header parsing: as a header-info file, as a
// "cache-control" value and as a "date" value. Any input must give a verdict (or none) and never a crash;
// headers read from a file write back to the same headers.

#include "net/downloads/CacheHeaders.h"
#include "net/downloads/DownloadCachePaths.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'780'000'000));

    if (const auto headers = CacheHeaders::FromJson(text))
    {
        if (CacheHeaders::FromJson(CacheHeaders::ToJson(*headers)) != headers)
            std::abort();
        (void)CacheHeaders::Judge(*headers, now);
    }
    (void)CacheHeaders::Judge({{"cache-control", text}, {"date", "Sat, 30 May 2026 12:00:00 GMT"}}, now);
    (void)CacheHeaders::Judge({{"cache-control", "max-age=60"}, {"date", text}}, now);
    (void)CacheHeaders::Keep({{text, text}, {"Date", text}}, now);

    // Cache names from a URL stay inside the cache folder.
    const std::string name = DownloadCachePaths::FileName(false, text, {});
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            std::abort();
    (void)DownloadCachePaths::SwapBundleExtension(text);
    (void)DownloadCachePaths::Redact(text);
    return 0;
}
