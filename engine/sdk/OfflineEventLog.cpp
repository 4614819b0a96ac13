/*
 * Stamps an event with time and service, merges its fields and appends the result as one line of
 * text. The mutex guards the path and also the write, so lines appended through the same log do
 * not interleave.
 */
#include "engine/sdk/OfflineEventLog.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <chrono>
#include <ctime>

namespace Orvel
{
namespace
{
std::string UtcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    // The returned length leaves out the terminator, so the milliseconds overwrite it: 7 ms gives
    // ".007Z".
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}
} // namespace

OfflineEventLog::OfflineEventLog(std::string filePath) : _filePath(std::move(filePath)) {}

OfflineEventLog& OfflineEventLog::Shared()
{
    static OfflineEventLog log;
    return log;
}

std::string OfflineEventLog::FilePath() const
{
    std::lock_guard lock(_mutex);
    return _filePath.empty() ? Paths::Join(Paths::PersistentData(), DEFAULT_FILE_NAME) : _filePath;
}

void OfflineEventLog::SetFilePath(std::string filePath)
{
    std::lock_guard lock(_mutex);
    _filePath = std::move(filePath);
}

bool OfflineEventLog::Append(const std::string& service, const Json::Value& event)
{
    Json::Value line = {{"time", UtcNow()}, {"service", service}};
    if (event.is_object())
    {
        // Copied after the stamps, so an event field called "time" or "service" replaces the
        // stamped one.
        for (const auto& [key, value] : event.items())
            line[key] = value;
    }
    else if (!event.is_null())
        line["data"] = event;
    // FilePath locks the same non-recursive mutex, so it has to return before the lock below is
    // taken.
    const std::string path = FilePath();
    std::lock_guard lock(_mutex);
    std::string error;
    if (!Files::AppendText(path, Json::Write(line) + "\n", &error))
    {
        LogError("[OfflineEventLog] Event of [" + service + "] not recorded: " + error);
        return false;
    }
    return true;
}

} // namespace Orvel
