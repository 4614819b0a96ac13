#pragma once
// A logger with the usual three entry points that does nothing: code that takes its logger as a
// template parameter is silenced by passing this one.

#include <string_view>

namespace KorvaEngine
{

class NoDebugLogger
{
public:
    static void Log(std::string_view) {}
    static void Log(std::string_view, const void*) {}
    static void LogWarning(std::string_view) {}
    static void LogWarning(std::string_view, const void*) {}
    static void LogError(std::string_view) {}
    static void LogError(std::string_view, const void*) {}
};

} // namespace KorvaEngine
