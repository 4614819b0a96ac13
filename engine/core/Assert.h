#pragma once
// Programmer-error checks. A failed check reports through the assert handler (by default: an error line
// with file and line); it never aborts a release build. Runtime failures use the log instead.

#include <functional>
#include <string_view>

namespace Orvel
{
using AssertHandler = std::function<void(std::string_view expression, std::string_view message,
                                         std::string_view file, int line)>;
void SetAssertHandler(AssertHandler handler);
void ReportAssert(std::string_view expression, std::string_view message, std::string_view file, int line);
} // namespace Orvel

#define ORVEL_ASSERT(expr, message)                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        if (!(expr))                                                                                         \
            ::Orvel::ReportAssert(#expr, message, __FILE__, __LINE__);                                       \
    } while (false)
