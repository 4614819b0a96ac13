// Feeds arbitrary text to the pair serialiser's reader: any input must read or fail with one error line,
// never crash; what reads must write back and read again to the same records.

#include "core/prefs/SimpleDataSerializer.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    using Text = SimpleDataSerializer::OptionalText;
    using Records = std::vector<std::vector<std::pair<std::string, Text>>>;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SimpleDataSerializer serializer("null");
    const auto read = [&](const std::string& input, Records& out)
    {
        return serializer.DeserializeRecords(
            input, [&](int n) { out.assign(static_cast<std::size_t>(n), {}); }, nullptr,
            [&](int r, int, const std::string& k, const Text& v)
            { out[static_cast<std::size_t>(r)].emplace_back(k, v); });
    };
    Records first;
    if (!read(text, first))
        return 0;
    const std::optional<std::string> written = serializer.SerializeRecords(
        static_cast<int>(first.size()), [&](int r) { return static_cast<int>(first[r].size()); },
        [&](int r, int p) { return Text{first[r][p].first}; },
        [&](int r, int p) { return first[r][p].second; });
    if (!written)
        return 0; // "a=1=2" reads as a=1, but keys and values the reader gives never hold separators
    Records second;
    if (!read(*written, second))
        std::abort();
    // A lone record without pairs writes as "" and reads back as no records.
    if (second != first && !(first.size() == 1 && first[0].empty() && second.empty()))
        std::abort();
    return 0;
}
