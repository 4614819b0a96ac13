/*
 * Splits the bundle version at its dots and accepts it only when each piece is a whole
 * non-negative number. Nothing is cached, so a bad text warns on each query.
 */
#include "startup/AppVersionFacade.h"

#include "startup/PlinthBuildInfo.h"

#include "engine/core/Log.h"

#include <array>
#include <charconv>

std::string AppVersionFacade::_pAppVersionString()
{
    return PlinthBuildInfo::_pBundleVersion();
}

std::optional<AppVersionFacade::Version> AppVersionFacade::Parse(std::string_view text)
{
    // "1.4.2" gives {1, 4, 2, -1}, as unfilled parts keep their -1.
    std::array<int, 4> parts{-1, -1, -1, -1};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true)
    {
        // Reached when a dot follows the fourth part, so a fifth is refused before it is written.
        if (count == parts.size())
            return std::nullopt;
        const std::size_t dot = text.find('.', start);
        const std::string_view piece =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character it cannot use, so the end check rejects "1.2b";
        // it accepts a minus sign, hence the test for negatives.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || value < 0)
            return std::nullopt;
        parts[count++] = value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (count < 2)
        return std::nullopt;
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<AppVersionFacade::Version> AppVersionFacade::_pAppVersion()
{
    const std::string text = _pAppVersionString();
    auto version = Parse(text);
    if (!version)
        Orvel::LogWarning(std::string(LOG_TAG) + "The bundle version '" + text +
                          "' is not a version of two to four numbers");
    return version;
}
