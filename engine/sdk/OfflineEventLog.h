#pragma once
// Where the offline stand-ins of outside analytics services put what they were asked to send: one JSON
// object per line, appended to a file (by default "analytics.jsonl" in the persistent data folder), with
// the time and the receiving service added. Safe from any thread.

#include "engine/platform/Json.h"

#include <mutex>
#include <string>

namespace Orvel
{

class OfflineEventLog
{
public:
    static constexpr const char* DEFAULT_FILE_NAME = "analytics.jsonl";

    /// Appends to this file; an empty path means the default file, resolved at the first append.
    explicit OfflineEventLog(std::string filePath = "");
    OfflineEventLog(const OfflineEventLog&) = delete;
    OfflineEventLog& operator=(const OfflineEventLog&) = delete;

    /// The log the stand-ins share.
    static OfflineEventLog& Shared();

    /// Appends one line: the fields of `event` (an object) after "time" (UTC, ISO 8601) and "service".
    /// False (one error line) when the line could not be written.
    bool Append(const std::string& service, const Json::Value& event);

    /// The file in use (the default one resolved on demand).
    std::string FilePath() const;
    void SetFilePath(std::string filePath);

private:
    mutable std::mutex _mutex;
    std::string _filePath;
};

} // namespace Orvel
