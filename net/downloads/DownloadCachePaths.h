#pragma once
// Where a download's cached copy lives. A copy is named by a digest of the request's method, URL and
// form data (so different posts to one URL, and URLs that differ only in punctuation, never share a
// file, and long URLs stay short), followed by "_" and the URL's file extension when it has a plain one.
// Names hold only [A-Za-z0-9_-], so nothing derived from a URL can leave the cache folder.

#include "net/web/FormDataEntry.h"

#include <string>
#include <vector>

class DownloadCachePaths
{
public:
    static constexpr const char* ASSET_BUNDLE_DEFAULT_FILETYPE = ".orvel3d";
    static constexpr const char* ASSET_BUNDLE_MOBILE_FILETYPE = ".assetbundle";
    static constexpr const char* HEADER_INFO_SUFFIX = "_headerInfo.txt";

    /// The URL with a final ".orvel3d" extension of its path replaced by ".assetbundle" (the host, the
    /// query and other occurrences are left alone).
    static std::string SwapBundleExtension(const std::string& url);
    /// The cache file name of a request.
    static std::string FileName(bool isPost, const std::string& requestUrl,
                                const std::vector<FormDataEntry>& form);
    /// The header-info file of a data file: its extension (after the last "/") removed and
    /// "_headerInfo.txt" added.
    static std::string HeaderInfoPath(const std::string& dataFilePath);
    /// The URL for log lines and object names: query, fragment and user credentials replaced by "***".
    static std::string Redact(const std::string& url);
    /// True for http, https and file URLs (letter case ignored).
    static bool IsAllowedScheme(const std::string& url);
};
