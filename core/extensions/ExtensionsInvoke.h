#pragma once
// Extensions for calling a component's registered method by name later: after game time, repeatedly,
// after real time (independent of the time scale) or after a number of frames. Each call belongs to the
// component: it runs while the component's object exists and stops with it.

#include <string_view>

namespace Orvel
{
class Component;
}

namespace KorvaEngine::Extensions
{

/// Calls the method after time seconds of game time. False (with an error line) when mb is none or its
/// type has no such method; the same for each operation below.
bool Invoke(Orvel::Component* mb, std::string_view method, float time);
/// First after time, then every repeatRate seconds of game time.
bool InvokeRepeating(Orvel::Component* mb, std::string_view method, float time, float repeatRate);
/// First after interval, then every interval seconds.
bool InvokeRepeating(Orvel::Component* mb, std::string_view method, float interval);
/// Cancels the pending calls of that method on mb.
void CancelInvoke(Orvel::Component* mb, std::string_view method);
/// Calls the method once real time since start has advanced by time, tested once per frame (at once when
/// time is 0 or less).
bool Invoke_TimeScaleIndependent(Orvel::Component* mb, std::string_view method, float time);
/// Calls the method on the first frame whose count is at least the current one plus frames, tested once
/// per frame (at once, in this frame, for 0 frames or fewer).
bool Invoke_AfterFrames(Orvel::Component* mb, std::string_view method, int frames);

} // namespace KorvaEngine::Extensions
