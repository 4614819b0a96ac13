/*
 * Derives cache file names and related texts from URLs by string work alone, without touching the
 * disk. PathEnd and PathStart mark off the path, so that SwapBundleExtension and FileName do not
 * take a dot in the host, query or fragment for a file extension. FileName hashes the whole
 * request into the cached copy's name, and HeaderInfoPath turns a data file's path into that of
 * its header file.
 */
#include "net/downloads/DownloadCachePaths.h"

#include "engine/platform/Md5.h"

#include <algorithm>
#include <cctype>

namespace
{
// Where the URL's path ends (at the query or the fragment).
std::size_t PathEnd(const std::string& url)
{
    const std::size_t end = url.find_first_of("?#");
    return end == std::string::npos ? url.size() : end;
}

// Where the URL's path begins (after "scheme://host"), or 0 when it has no authority part.
std::size_t PathStart(const std::string& url, std::size_t pathEnd)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme > pathEnd)
        return 0;
    const std::size_t slash = url.find('/', scheme + 3);
    return slash == std::string::npos || slash > pathEnd ? pathEnd : slash;
}

// The prefix must be in lower case, as only the text's characters are lowered.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}
} // namespace

std::string DownloadCachePaths::SwapBundleExtension(const std::string& url)
{
    const std::size_t end = PathEnd(url);
    const std::size_t start = PathStart(url, end);
    const std::string_view from = ASSET_BUNDLE_DEFAULT_FILETYPE;
    // The length test keeps the match inside the path and the subtraction from going below zero.
    // The match itself is case-sensitive.
    if (end - start < from.size() || url.compare(end - from.size(), from.size(), from) != 0)
        return url;
    return url.substr(0, end - from.size()) + ASSET_BUNDLE_MOBILE_FILETYPE + url.substr(end);
}

std::string DownloadCachePaths::FileName(bool isPost, const std::string& requestUrl,
                                         const std::vector<FormDataEntry>& form)
{
    // Each part is length-prefixed, so no two different requests give the same text.
    std::string key = isPost ? "POST" : "GET";
    // The pairs "ab", "c" and "a", "bc" add "2:ab", "1:c" and "1:a", "2:bc", where plain joining
    // would give "abc" for both.
    const auto add = [&key](const std::string& part)
    { key += "\n" + std::to_string(part.size()) + ":" + part; };
    add(requestUrl);
    for (const FormDataEntry& entry : form)
    {
        add(entry.key);
        add(entry.value);
    }
    std::string name = Orvel::Md5::Hex(key);

    const std::size_t end = PathEnd(requestUrl);
    const std::size_t start = PathStart(requestUrl, end);
    const std::size_t lastSlash = requestUrl.rfind('/', end == 0 ? 0 : end - 1);
    const std::size_t segment = lastSlash == std::string::npos || lastSlash < start ? start : lastSlash + 1;
    const std::size_t dot = requestUrl.rfind('.', end == 0 ? 0 : end - 1);
    // In "a.b/pack.zip?v=1.5" the path ends at the "?", the segment starts at "pack" and the
    // extension is "zip"; the dots in the folder and the query play no part.
    if (dot != std::string::npos && dot >= segment && dot + 1 < end)
    {
        const std::string extension = requestUrl.substr(dot + 1, end - dot - 1);
        // Only letters and digits, at most 16, so the URL cannot bring a separator into the file
        // name or make it long.
        const bool plain = extension.size() <= 16 &&
                           std::all_of(extension.begin(), extension.end(),
                                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        if (plain)
            name += "_" + extension;
    }
    return name;
}

std::string DownloadCachePaths::HeaderInfoPath(const std::string& dataFilePath)
{
    const std::size_t slash = dataFilePath.rfind('/');
    const std::size_t dot = dataFilePath.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/data" keeps its whole text, while
    // "v1/data.bin" loses ".bin" before the suffix is added.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? dataFilePath.substr(0, dot) : dataFilePath) + HEADER_INFO_SUFFIX;
}

std::string DownloadCachePaths::Redact(const std::string& url)
{
    std::string redacted = url;
    const std::size_t end = PathEnd(redacted);
    if (end < redacted.size())
        redacted = redacted.substr(0, end + 1) + "***";
    const std::size_t scheme = redacted.find("://");
    if (scheme != std::string::npos)
    {
        // The search for "@" runs backwards from the host's end, so one in the path is left alone;
        // "u:p@host" after the scheme becomes "***@host".
        const std::size_t hostEnd = std::min(redacted.find('/', scheme + 3), PathEnd(redacted));
        const std::size_t at = redacted.rfind('@', hostEnd == std::string::npos ? redacted.size() : hostEnd);
        if (at != std::string::npos && at > scheme)
            redacted = redacted.substr(0, scheme + 3) + "***" + redacted.substr(at);
    }
    return redacted;
}

bool DownloadCachePaths::IsAllowedScheme(const std::string& url)
{
    return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://") ||
           StartsWithIgnoringCase(url, "file://");
}
