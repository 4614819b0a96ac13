/*
 * Maps local URLs to file paths and builds file URLs from paths. ToPath sends plain file URLs
 * straight to FilePath; for a package URL it splits archive from entry, runs the archive part
 * through the same FilePath, then picks the streaming assets folder or the archive folder.
 * Failures go through FailLocalUrl, which fills the caller's error text when there is one.
 */
#include "engine/platform/LocalUrl.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Orvel
{
namespace
{
// The casts to unsigned char matter: std::tolower is undefined for negative char values, which
// bytes above 127 can be.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::optional<std::string> FailLocalUrl(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    return std::nullopt;
}

std::optional<std::string> FilePath(const std::string& url, std::string* error)
{
    std::string rest = url.substr(std::string("file://").size());
    if (StartsWithIgnoringCase(rest, "localhost/"))
        rest = rest.substr(std::string("localhost").size());
    if (rest.empty() || rest.front() != '/')
        return FailLocalUrl(error, "Unsupported file URL [" + url + "]: it names no local absolute path");
    return rest;
}

// Makes two spellings of a folder comparable as text: "/opt//game/./" becomes "/opt/game". It
// works on the text alone, so symbolic links are not resolved, and a lone "/" is kept.
std::string Normal(const std::string& path)
{
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}
} // namespace

bool LocalUrl::IsLocal(const std::string& url)
{
    return StartsWithIgnoringCase(url, "file:") || StartsWithIgnoringCase(url, "jar:");
}

std::optional<std::string> LocalUrl::ToPath(const std::string& url, std::string* error)
{
    if (StartsWithIgnoringCase(url, "file://"))
        return FilePath(url, error);
    if (!StartsWithIgnoringCase(url, "jar:file://"))
        return FailLocalUrl(error, "Unsupported local URL [" + url + "]");

    const std::string inner = url.substr(std::string("jar:").size());
    const auto bang = inner.find("!/");
    if (bang == std::string::npos)
        return FailLocalUrl(error, "Malformed package URL [" + url + "]: no \"!/\" before the entry");
    const auto archive = FilePath(inner.substr(0, bang), error);
    if (!archive)
        return std::nullopt;
    const std::string entry = inner.substr(bang + 2);
    const std::string assetsPrefix = "assets/";
    if (Normal(*archive) == Normal(Paths::ApplicationData()) &&
        entry.compare(0, assetsPrefix.size(), assetsPrefix) == 0)
        return Paths::Join(Paths::StreamingAssets(), entry.substr(assetsPrefix.size()));
    if (!Files::IsDirectory(*archive))
        return FailLocalUrl(error,
                            "Package [" + *archive + "] is not a folder; packed archives are not supported");
    return Paths::Join(*archive, entry);
}

std::string LocalUrl::FromPath(const std::string& path)
{
    if (path.empty())
        return "file:///";
    if (path.front() == '/')
        return "file://" + path;
    return "file:///" + path;
}

} // namespace Orvel
