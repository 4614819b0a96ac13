#pragma once
// Shows the engine's frame phases (input, fixed update, update, routines, late update, render, ...) as
// sections of a DebugProfiler: while it exists, the engine's frame hooks open and close sections in the
// profiler, from the next frame on, and stop at once when it goes. Hooks that were installed before stay
// called after this one's and are put back when it goes; hooks are installed and removed in nested
// order. Main thread only.

#include "engine/core/FrameProfile.h"

namespace KorvaEngine
{
class DebugProfiler;

class EngineProfileHook
{
public:
    explicit EngineProfileHook(DebugProfiler& profiler);
    ~EngineProfileHook();
    EngineProfileHook(const EngineProfileHook&) = delete;
    EngineProfileHook& operator=(const EngineProfileHook&) = delete;

private:
    static void OnBegin(void* user, const char* label);
    static void OnEnd(void* user);

    DebugProfiler& _profiler;
    Orvel::FrameProfileHooks _hooks;
    Orvel::FrameProfileHooks _previous;
};

} // namespace KorvaEngine
