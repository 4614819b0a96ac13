/*
 * Keeps a bounded history of log lines by recycling pooled Line objects. OnLog filters a message,
 * takes a free line or the oldest one, fills it and then notifies listeners. Listeners receive
 * references to pooled lines, so the content they see changes once a line is recycled.
 */
#include "devtools/log/LogData.h"

#include <algorithm>

namespace KorvaEngine
{

LogData::LogData(int poolSize, int partMessageLength)
    : _lines(
          0,
          [this]() -> Line*
          {
              // _lineStore owns the lines and the pool handles raw pointers; the separate
              // allocations keep each address fixed if the vector grows.
              _lineStore.push_back(std::make_unique<Line>());
              return _lineStore.back().get();
          },
          nullptr),
      _partMessageLength(std::max(partMessageLength, 0))
{
    if (poolSize < 1)
    {
        Orvel::LogError(std::string(LOG_TAG) + "A pool of " + std::to_string(poolSize) +
                        " lines is refused; no lines are kept");
        return;
    }
    _lineStore.reserve(static_cast<std::size_t>(poolSize));
    _lines.Size(poolSize);
}

LogData::~LogData() = default;

void LogData::OnLog(std::string_view message, std::string_view stackTrace, Orvel::LogType logType)
{
    if (_isLoggingPaused || (_lineFilter && !_lineFilter(message, stackTrace, logType)))
        return;
    Line* line = _lines.Allocate();
    if (!line)
    {
        // Full: recycle the oldest line, announcing it with its old content first.
        Line* oldest = nullptr;
        for (Line* active : _lines.ActiveObjects())
        {
            oldest = active;
            break;
        }
        if (!oldest)
            return; // a refused pool keeps nothing
        _lines.FreeOldest();
        line = _lines.Allocate();
        // With a pool of one, the oldest line is also the last one, and must not be offered as
        // such while its removal is announced.
        if (_lastLine == oldest)
            _lastLine = nullptr;
        _onLineRemoved.OnEvent(*oldest);
    }
    line->_fullMessage.assign(message);
    line->_stackTrace.assign(stackTrace);
    line->_logType = logType;
    line->_partLength = std::min(message.size(), static_cast<std::size_t>(_partMessageLength));
    _lastLine = line;
    _onLineAdded.OnEvent(*line);
}

void LogData::Reset()
{
    for (Line* line : _lines.ActiveObjects())
        _onLineRemoved.OnEvent(*line);
    _lines.FreeAll();
    _lastLine = nullptr;
}

} // namespace KorvaEngine
