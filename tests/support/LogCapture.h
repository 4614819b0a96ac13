#pragma once
// Records the log lines written while it lives and keeps them off standard error, so a test can
// silence the errors it expects and assert on them.

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace KfTest
{
class LogCapture
{
public:
    struct Line
    {
        Orvel::LogType type;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines that contain the text (at any level).
    int Count(const std::string& text) const;
    /// Lines of a level.
    int Count(Orvel::LogType type) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    std::vector<Line> Lines() const;
    void Clear();
    /// All lines joined, for failure messages.
    std::string Dump() const;

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    Orvel::EventId _subscription = 0;
    bool _previousEcho = true;
};
} // namespace KfTest
