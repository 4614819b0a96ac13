#pragma once
// The most recent log lines as objects, for an on-screen log viewer: a fixed pool of lines (the oldest is
// recycled when the pool is full), a filter, pausing, and added/removed notifications. The owner
// registers OnLog on the log-message event. Allocates no lines after construction. Main thread only.

#include "core/events/AutoEvent.h"
#include "core/pools/IObjectPoolFFItem.h"
#include "core/pools/ObjectPoolFF.h"

#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class LogData
{
public:
    static constexpr const char* LOG_TAG = "[LogData] ";

    class ILine
    {
    public:
        virtual ~ILine() = default;
        virtual const std::string& _pFullMessage() const = 0;
        virtual const std::string& _pStackTrace() const = 0;
        virtual Orvel::LogType _pLogType() const = 0;
        virtual std::string_view _pPartMessage() const = 0;
    };

    class Line final : public ILine, public IObjectPoolFFItem<Line*>
    {
    public:
        const std::string& _pFullMessage() const override { return _fullMessage; }
        const std::string& _pStackTrace() const override { return _stackTrace; }
        Orvel::LogType _pLogType() const override { return _logType; }
        std::string_view _pPartMessage() const override
        {
            return std::string_view(_fullMessage).substr(0, _partLength);
        }
        PoolListNode<Line*>& _pObjectPoolListNode() override { return _node; }

    private:
        friend class LogData;
        std::string _fullMessage;
        std::string _stackTrace;
        Orvel::LogType _logType = Orvel::LogType::Log;
        std::size_t _partLength = 0;
        PoolListNode<Line*> _node{this};
    };

    using DLineFilter =
        std::function<bool(std::string_view message, std::string_view stackTrace, Orvel::LogType)>;

    /// A pool of poolSize lines (below 1 is refused with an error: the object then keeps no lines) and
    /// part messages of at most partMessageLength characters (below 0 counts as 0).
    LogData(int poolSize, int partMessageLength);
    ~LogData();
    LogData(const LogData&) = delete;
    LogData& operator=(const LogData&) = delete;

    void OnLog(std::string_view message, std::string_view stackTrace, Orvel::LogType logType);
    /// Raises the removed notification for every line, oldest first, then frees them all.
    void Reset();

    /// The active lines, oldest first.
    template <typename F> void ForEachLine(F&& visit) const
    {
        for (Line* line : _lines.ActiveObjects())
            visit(static_cast<const ILine&>(*line));
    }
    int _pLineCount() const { return _lines.ActiveCount(); }
    const ILine* _pLastLine() const { return _lastLine; }

    bool _pIsLoggingPaused() const { return _isLoggingPaused; }
    void _pIsLoggingPaused(bool paused) { _isLoggingPaused = paused; }
    void _pLineFilter(DLineFilter filter) { _lineFilter = std::move(filter); }
    AutoEvent<const ILine&>& _pOnLineAdded() { return _onLineAdded; }
    AutoEvent<const ILine&>& _pOnLineRemoved() { return _onLineRemoved; }

private:
    std::vector<std::unique_ptr<Line>> _lineStore;
    ObjectPoolFF<Line*> _lines;
    int _partMessageLength = 0;
    bool _isLoggingPaused = false;
    DLineFilter _lineFilter;
    const Line* _lastLine = nullptr;
    AutoEvent<const ILine&> _onLineAdded;
    AutoEvent<const ILine&> _onLineRemoved;
};

} // namespace KorvaEngine
