#pragma once
// The application's version, from the build information's bundle version.

#include <optional>
#include <string>
#include <string_view>

class AppVersionFacade
{
public:
    static constexpr const char* LOG_TAG = "[AppVersionFacade] ";

    /// A dotted version of two to four numbers; missing parts read as -1.
    struct Version
    {
        int major = 0;
        int minor = 0;
        int build = -1;
        int revision = -1;
        bool operator==(const Version&) const = default;
    };

    /// The build information's bundle version text.
    static std::string _pAppVersionString();
    /// The bundle version as a version; none, with a warning, when it is not two to four dot-separated
    /// numbers.
    static std::optional<Version> _pAppVersion();
    /// The parse behind _pAppVersion, without logging.
    static std::optional<Version> Parse(std::string_view text);
};
