/*
 * Pins down how a download's URL and form data turn into the URL requested, the cache file name
 * and the path of its header file. A name is a 32-character digest plus an optional suffix taken
 * from the path's extension, so hostile or very long URLs still give short, plain names. The
 * remaining tests cover redacted URLs for logs, the allowed schemes, form data lookups and status
 * line parsing.
 */
#include "net/downloads/DownloadCachePaths.h"
#include "net/downloads/DownloadRequest.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace
{
struct PathCase
{
    std::string url;
    std::string requestUrl;
    std::string suffix; // what the file name ends with after its digest
};

TEST(DownloadCachePathsTest, RequestUrlsFileNamesAndHeaderPaths)
{
    const std::string longUrl = "https://cdn.example.org/" + std::string(300, 'a') + ".png";
    // An .orvel3d ending becomes .assetbundle only at the end of the path: in the host, in the
    // query or before .bin it stays. The suffix is joined with an underscore, ignores query and
    // fragment, and is left out when the extension holds other characters, as in e.p%2Fng.
    const std::vector<PathCase> cases = {
        {"https://cdn.example.org/levels/a.json", "https://cdn.example.org/levels/a.json", "_json"},
        {"https://cdn.example.org/b.png?v=2&x=1", "https://cdn.example.org/b.png?v=2&x=1", "_png"},
        {"http://127.0.0.1:8080/c.txt", "http://127.0.0.1:8080/c.txt", "_txt"},
        {"https://cdn.example.org/bundles/x.orvel3d", "https://cdn.example.org/bundles/x.assetbundle",
         "_assetbundle"},
        {"https://cdn.example.org/x.orvel3d?y.orvel3d", "https://cdn.example.org/x.assetbundle?y.orvel3d",
         "_assetbundle"},
        {"https://a.orvel3d.example.org/x.orvel3d.bin", "https://a.orvel3d.example.org/x.orvel3d.bin",
         "_bin"},
        {"https://a.orvel3d", "https://a.orvel3d", ""}, // the host's "extension" is not the file's
        {"https://cdn.example.org/d.png#frag", "https://cdn.example.org/d.png#frag", "_png"},
        {"https://cdn.example.org/..%2F..%2Fetc%2Fpasswd", "https://cdn.example.org/..%2F..%2Fetc%2Fpasswd",
         ""},
        {"https://cdn.example.org/e.p%2Fng", "https://cdn.example.org/e.p%2Fng", ""},
        {"https://cdn.example.org/dir.v2/file", "https://cdn.example.org/dir.v2/file", ""},
        {longUrl, longUrl, "_png"},
    };
    // Dots, slashes and percent signs are excluded, and regex_match must cover the whole name, so
    // no name can climb out of the cache folder.
    const std::regex safeName("[A-Za-z0-9_-]+");
    std::set<std::string> names;
    for (const PathCase& c : cases)
    {
        DownloadRequest request;
        // The folder is given with its trailing slash, and the paths below show that no second one
        // is added.
        request.dataPath("/cache/");
        request.requestUrl(c.url);
        const std::string& name = request._pFileName();
        EXPECT_EQ(request._pRequestURL(), c.requestUrl) << c.url;
        EXPECT_TRUE(std::regex_match(name, safeName)) << c.url << " -> " << name;
        // Everything past the digest is the suffix. A name of exactly 32 characters gives an empty
        // string here, while a shorter one would make substr throw.
        EXPECT_EQ(name.substr(32), c.suffix) << c.url << " -> " << name;
        // The longest suffix in the table gives 32 + 12 = 44 characters, and the URL of over 300
        // characters gives 32 + 4 = 36.
        EXPECT_LE(name.size(), 64u) << c.url;
        EXPECT_EQ(request._pLocalFilePath(), "/cache/" + name);
        EXPECT_EQ(request._pPersistantHeaderInfoFilePath(), "/cache/" + name + "_headerInfo.txt");
        names.insert(name);
    }
    // The set drops repeats, so equal sizes mean that no two cases got the same name.
    EXPECT_EQ(names.size(), cases.size()) << "distinct URLs never share a file";
}

TEST(DownloadCachePathsTest, FormDataAndMethodTakePartInTheName)
{
    const std::string url = "https://api.example.org/score";
    const auto name = [&](std::vector<FormDataEntry> form)
    { return DownloadCachePaths::FileName(!form.empty(), url, form); };
    // Joined as plain text, the forms {a: 1, b: 2} and {a: "1&b=2"} would both read a=1&b=2 and
    // share one cache file. Six distinct names show that the boundaries between entries count.
    const std::set<std::string> names = {
        name({}),
        name({{"a", "1", false}}),
        name({{"a", "2", false}}),
        name({{"a", "1", false}, {"b", "2", false}}),
        name({{"a", "1&b=2", false}}), // the same text when joined naively
        name({{"a=1", "", false}}),
    };
    EXPECT_EQ(names.size(), 6u);
    // The same input must give the same name again, or a cached file would not be found.
    EXPECT_EQ(name({{"a", "1", false}}), name({{"a", "1", false}}));
    // The path has no extension, so the query adds no suffix and only the digest is left.
    EXPECT_EQ(DownloadCachePaths::FileName(false, url + "?a=b", {}).size(), 32u);
}

TEST(DownloadCachePathsTest, LogsNeverShowQueriesOrCredentials)
{
    // The ? or # stays as a marker that something was cut, and what follows it is hidden.
    // Credentials before the @ are replaced in the same way, with the host kept.
    EXPECT_EQ(DownloadCachePaths::Redact("https://x.org/a.png?token=secret"), "https://x.org/a.png?***");
    EXPECT_EQ(DownloadCachePaths::Redact("https://x.org/a.png#s"), "https://x.org/a.png#***");
    EXPECT_EQ(DownloadCachePaths::Redact("https://user:pw@x.org/a"), "https://***@x.org/a");
    EXPECT_EQ(DownloadCachePaths::Redact("https://x.org/a"), "https://x.org/a");
    // The header file's name replaces the extension of the last path segment only; the dot in the
    // folder d.v1 is left alone.
    EXPECT_EQ(DownloadCachePaths::HeaderInfoPath("/c/d.v1/file.png"), "/c/d.v1/file_headerInfo.txt");
    EXPECT_EQ(DownloadCachePaths::HeaderInfoPath("/c/d.v1/file"), "/c/d.v1/file_headerInfo.txt");
    // The scheme is compared regardless of case. In the list of refusals, a jar URL is refused
    // although it wraps a file URL, and so is text with no scheme.
    for (const char* url : {"http://a", "HTTPS://a", "file:///a"})
        EXPECT_TRUE(DownloadCachePaths::IsAllowedScheme(url)) << url;
    for (const char* url : {"ftp://a", "jar:file:///a!/b", "javascript:x", "", "a/b"})
        EXPECT_FALSE(DownloadCachePaths::IsAllowedScheme(url)) << url;
}

TEST(DownloadRequestFormTest, UrlWithFormDataAndParsedStatusLines)
{
    DownloadRequest request;
    request.requestUrl("https://api.example.org/s");
    request.formData = {{"a", "1", false}, {"b", "2", false}};
    EXPECT_EQ(request._pRequestURLWithFormData(), "https://api.example.org/s?a=1&b=2");
    EXPECT_EQ(request.FindFormData("b"), "2");
    // A missing entry gives the caller's fallback.
    EXPECT_EQ(request.FindFormData("c", "none"), "none");
    EXPECT_EQ(DownloadRequest::parseResponseCode("HTTP/1.1 404 Not Found"), 404);
    // Zero stands for a line that could not be parsed: one that ends right after the code, a code
    // that is not a number, or one too large for a 32-bit int.
    EXPECT_EQ(DownloadRequest::parseResponseCode("HTTP/1.1 200"), 0);
    EXPECT_EQ(DownloadRequest::parseResponseCode("HTTP/1.1 abc OK"), 0);
    EXPECT_EQ(DownloadRequest::parseResponseCode("HTTP/1.1 99999999999999 OK"), 0);
}
} // namespace
