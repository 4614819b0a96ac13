#pragma once
// Small helpers for the UI's warning lines: numbers written briefly, and a warning given once per
// element (a flag on the element), so a bad value shows one line, not one per frame.

#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace Orvel
{

/// A number as "%g" writes it (12.5, 100, -0.25).
inline std::string UINumber(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

/// Logs the warning unless warned is already set, then sets it.
inline void UIWarnOnce(bool& warned, std::string_view message)
{
    if (warned)
        return;
    warned = true;
    LogWarning(message);
}

} // namespace Orvel
