#pragma once
// Service keys of the analytics back-ends, read from a configuration file outside the source tree
// ("service_keys.json" in the persistent data folder): {"AnalyticsSystem_Amplitude": {"_apiKey": "..."}}.
// Every key is empty when the file or the entry is missing. Keys are never logged: messages name the
// file and the entry only. Main thread only.

#include <string>
#include <string_view>

namespace KorvaEngine::Analytics
{
class AnalyticsKeys
{
public:
    static constexpr const char* LOG_TAG = "[AnalyticsKeys] ";
    static constexpr const char* FILE_NAME = "service_keys.json";

    /// The key `name` of the back-end `system`; empty when it is not configured.
    static std::string Get(std::string_view system, std::string_view name);
    /// The file in use (in the persistent data folder unless set).
    static std::string FilePath();
    /// Reads keys from another file from now on (tests); empty goes back to the default.
    static void SetFilePath(std::string path);
};
} // namespace KorvaEngine::Analytics
