/*
 * Subscribes to the engine's log for the object's lifetime, storing each line under a mutex and
 * switching the standard error echo off. The queries take the same mutex, so lines may arrive from
 * other threads meanwhile.
 */
#include "tests/support/LogCapture.h"

namespace KfTest
{
LogCapture::LogCapture()
{
    _previousEcho = Orvel::LogSettings::EchoToStderr();
    Orvel::LogSettings::SetEchoToStderr(false);
    _subscription = Orvel::LogSettings::OnMessage().Add(
        [this](Orvel::LogType type, std::string_view text)
        {
            std::lock_guard lock(_mutex);
            // The view is copied into a string because the line is kept after the callback
            // returns.
            _lines.push_back({type, std::string(text)});
        });
}

LogCapture::~LogCapture()
{
    // The handler captures this, so it is removed before the members go.
    Orvel::LogSettings::OnMessage().Remove(_subscription);
    Orvel::LogSettings::SetEchoToStderr(_previousEcho);
}

int LogCapture::Count(const std::string& text) const
{
    std::lock_guard lock(_mutex);
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& line : _lines)
        n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::Count(Orvel::LogType type) const
{
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& line : _lines)
        n += line.type == type ? 1 : 0;
    return n;
}

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _lines.clear();
}

std::string LogCapture::Dump() const
{
    std::lock_guard lock(_mutex);
    std::string all;
    for (const auto& line : _lines)
        all += line.text + "\n";
    return all;
}
} // namespace KfTest
