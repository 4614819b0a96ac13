/*
 * Sends each line through LogLine, which first echoes it to standard error if the two atomic
 * settings allow, then raises the message event whether or not it was echoed.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Orvel
{
namespace
{
std::atomic<bool> s_echo{true};
std::atomic<int> s_minimumEcho{0};
std::mutex s_writeMutex;

const char* Prefix(LogType type)
{
    switch (type)
    {
    case LogType::Warning:
        return "warning: ";
    case LogType::Error:
        return "error: ";
    default:
        return "";
    }
}
} // namespace

Event<LogType, std::string_view>& LogSettings::OnMessage()
{
    static Event<LogType, std::string_view> event;
    return event;
}

void LogSettings::SetEchoToStderr(bool echo)
{
    s_echo = echo;
}
bool LogSettings::EchoToStderr()
{
    return s_echo;
}
void LogSettings::SetMinimumEchoLevel(LogType level)
{
    s_minimumEcho = static_cast<int>(level);
}

void LogLine(LogType type, std::string_view message)
{
    if (s_echo && static_cast<int>(type) >= s_minimumEcho)
    {
        std::lock_guard lock(s_writeMutex);
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    }
    // Raised after s_writeMutex is released, so a handler that logs a line itself does not
    // deadlock on it.
    LogSettings::OnMessage().Raise(type, message);
}

void Log(std::string_view message)
{
    LogLine(LogType::Log, message);
}
void LogWarning(std::string_view message)
{
    LogLine(LogType::Warning, message);
}
void LogError(std::string_view message)
{
    LogLine(LogType::Error, message);
}

} // namespace Orvel
