#pragma once
// The engine's log: ordinary lines, warnings and errors, one line each to standard error, and a message
// event that log capture subscribes to. Safe to call from any thread.

#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace Orvel
{

enum class LogType
{
    Log = 0,
    Warning = 1,
    Error = 2,
};

/// Writes one ordinary line.
void Log(std::string_view message);
/// Writes one warning line.
void LogWarning(std::string_view message);
/// Writes one error line.
void LogError(std::string_view message);
/// Writes one line of the given level.
void LogLine(LogType type, std::string_view message);

namespace LogSettings
{
/// Raised for every line after it is written; handlers run on the thread that logged.
Event<LogType, std::string_view>& OnMessage();
/// When false, lines go only to the message event (tests silence expected errors this way).
void SetEchoToStderr(bool echo);
bool EchoToStderr();
/// Lines below this level are not echoed to standard error (they still reach the event).
void SetMinimumEchoLevel(LogType level);
} // namespace LogSettings

} // namespace Orvel
