/*
 * Passes each failed check to one process-wide handler, or to the log as an error line while none
 * is set.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <string>

namespace Orvel
{
namespace
{
AssertHandler& Handler()
{
    // Constructed on first use, so static initialisers in other files can already report.
    static AssertHandler handler;
    return handler;
}
} // namespace

void SetAssertHandler(AssertHandler handler)
{
    Handler() = std::move(handler);
}

void ReportAssert(std::string_view expression, std::string_view message, std::string_view file, int line)
{
    if (Handler())
    {
        Handler()(expression, message, file, line);
        return;
    }
    LogError("assertion failed: " + std::string(expression) + " (" + std::string(message) + ") at " +
             std::string(file) + ":" + std::to_string(line));
}
} // namespace Orvel
