#pragma once
// Local-file URLs read through the HTTP facility: "file://" + an absolute path (also
// "file://localhost/..."), and "jar:file://<archive>!/<entry>" for a file inside the application
// package. On this platform the package is a folder: an archive path equal to the application data
// folder with an entry under "assets/" names a file of the streaming assets folder, and any other
// archive that is a folder names the file <archive>/<entry>. Paths are taken literally (no
// percent-decoding), as the framework writes them.

#include <optional>
#include <string>

namespace Orvel
{

class LocalUrl
{
public:
    /// True for "file:" and "jar:" URLs (letter case ignored).
    static bool IsLocal(const std::string& url);
    /// The file path a local URL names; none (with the reason in `error`) when it names none.
    static std::optional<std::string> ToPath(const std::string& url, std::string* error = nullptr);
    /// "file://" + the path when it starts with "/", "file:///" + the path otherwise ("file:///" alone
    /// for an empty path).
    static std::string FromPath(const std::string& path);
};

} // namespace Orvel
