/*
 * Forwards the engine's begin and end callbacks to a profiler and to the hooks installed before,
 * from construction until destruction.
 */
#include "devtools/profiler/EngineProfileHook.h"

#include "devtools/profiler/DebugProfiler.h"

namespace KorvaEngine
{

EngineProfileHook::EngineProfileHook(DebugProfiler& profiler)
    : _profiler(profiler), _hooks{&EngineProfileHook::OnBegin, &EngineProfileHook::OnEnd, this}
{
    // The engine's callbacks get this object's address as user data, so it must stay in place.
    _previous = Orvel::FrameProfile::Install(_hooks);
}

EngineProfileHook::~EngineProfileHook()
{
    Orvel::FrameProfile::Withdraw(_hooks, _previous);
}

void EngineProfileHook::OnBegin(void* user, const char* label)
{
    auto* self = static_cast<EngineProfileHook*>(user);
    self->_profiler.BeginSection(label);
    if (self->_previous.begin)
        self->_previous.begin(self->_previous.user, label);
}

void EngineProfileHook::OnEnd(void* user)
{
    auto* self = static_cast<EngineProfileHook*>(user);
    // The reverse of the order in OnBegin, so the earlier hooks' bracket lies inside this one.
    if (self->_previous.end)
        self->_previous.end(self->_previous.user);
    self->_profiler.EndSection();
}

} // namespace KorvaEngine
