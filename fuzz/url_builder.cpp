// Drives the URL builder with a sequence of parts read from arbitrary bytes: every sequence must give a
// URL or a refusal, never a crash; decoding what was encoded gives the bytes back.

#include "engine/core/Log.h"
#include "net/web/UrlBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    // Pieces separated by a 0 byte; each piece's first byte picks the operation.
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    KorvaEngine::UrlBuilder builder;
    while (!rest.empty())
    {
        const std::size_t end = rest.find('\0');
        const std::string_view piece = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (piece.empty())
            continue;
        const std::string_view arg = piece.substr(1);
        const std::size_t half = arg.size() / 2;
        switch (static_cast<unsigned char>(piece[0]) % 7)
        {
        case 0:
            builder.SetUrl(arg);
            break;
        case 1:
            builder.AppendScheme(arg);
            break;
        case 2:
            builder.AppendAuthority(arg.substr(0, half), arg.substr(half), static_cast<int>(arg.size()) - 3);
            break;
        case 3:
            builder.AppendPath(arg);
            break;
        case 4:
            builder.AppendQuery(arg.substr(0, half), arg.substr(half), (arg.size() & 1) == 0);
            break;
        case 5:
            builder.Reset();
            break;
        default:
            if (KorvaEngine::UrlBuilder::UrlDecode(KorvaEngine::UrlBuilder::UrlEncode(arg)) !=
                std::string(arg))
                std::abort();
            (void)KorvaEngine::UrlBuilder::UrlDecode(arg);
            break;
        }
    }
    (void)builder.Result();
    return 0;
}
