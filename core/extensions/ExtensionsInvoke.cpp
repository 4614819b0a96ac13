/*
 * Finds a component's registered method by name and arranges a later call to it. Game-time calls
 * are handed to the component's own invoke functions, while real-time and frame-count calls run
 * from a routine started on that component. Each starting function does the same lookup first, so
 * an unknown name is logged and gives false before anything is scheduled.
 */
#include "core/extensions/ExtensionsInvoke.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/time/Time.h"

#include <string>

namespace KorvaEngine::Extensions
{
namespace
{
constexpr const char* LOG_TAG = "[Extensions] ";

const Orvel::MethodInfo* FindMethod(Orvel::Component* mb, std::string_view method, const char* operation)
{
    if (!mb)
    {
        Orvel::LogError(std::string(LOG_TAG) + operation + " was given no component");
        return nullptr;
    }
    const Orvel::MethodInfo* info = mb->Type() ? mb->Type()->FindMethod(method) : nullptr;
    if (!info)
        Orvel::LogError(std::string(LOG_TAG) + operation + ": " + mb->Name() + " has no method '" +
                        std::string(method) + "'");
    return info;
}

void Call(Orvel::Component& mb, const Orvel::MethodInfo& method)
{
    method.call(mb.Type()->fromComponent(&mb));
}

// The Ref and the predicate are taken by value because the coroutine outlives the call that
// creates it; references to the caller's arguments would dangle after the wait.
Orvel::Routine CallWhen(Orvel::Ref<Orvel::Component> mb, const Orvel::MethodInfo* method,
                        std::function<bool()> isDue)
{
    co_await Orvel::WaitUntil{std::move(isDue)};
    // The Ref is resolved only after the wait, so a component that has gone by then is skipped.
    if (Orvel::Component* alive = mb.Get())
        Call(*alive, *method);
}

bool Start(Orvel::Component* mb, const Orvel::MethodInfo* method, std::function<bool()> isDue)
{
    return mb->StartRoutine(CallWhen(Orvel::Ref<Orvel::Component>(mb), method, std::move(isDue))) != 0;
}
} // namespace

bool Invoke(Orvel::Component* mb, std::string_view method, float time)
{
    // The lookup must stay on the left: it gives null for a null mb, and the short circuit then
    // prevents the dereference.
    return FindMethod(mb, method, "Invoke") && mb->Invoke(method, time);
}

bool InvokeRepeating(Orvel::Component* mb, std::string_view method, float time, float repeatRate)
{
    return FindMethod(mb, method, "InvokeRepeating") && mb->InvokeRepeating(method, time, repeatRate);
}

bool InvokeRepeating(Orvel::Component* mb, std::string_view method, float interval)
{
    return InvokeRepeating(mb, method, interval, interval);
}

void CancelInvoke(Orvel::Component* mb, std::string_view method)
{
    if (mb)
        mb->CancelInvoke(method);
}

bool Invoke_TimeScaleIndependent(Orvel::Component* mb, std::string_view method, float time)
{
    const Orvel::MethodInfo* info = FindMethod(mb, method, "Invoke_TimeScaleIndependent");
    if (!info)
        return false;
    if (time <= 0.0f)
    {
        Call(*mb, *info);
        return true;
    }
    const double due = Orvel::Time::unscaledTime() + time;
    return Start(mb, info, [due] { return Orvel::Time::unscaledTime() >= due; });
}

bool Invoke_AfterFrames(Orvel::Component* mb, std::string_view method, int frames)
{
    const Orvel::MethodInfo* info = FindMethod(mb, method, "Invoke_AfterFrames");
    if (!info)
        return false;
    if (frames <= 0)
    {
        Call(*mb, *info);
        return true;
    }
    // The due frame is fixed once: at frame 100 with frames 3 it is 103, and >= still fires if
    // that exact count is never seen.
    const int due = Orvel::Time::frameCount() + frames;
    return Start(mb, info, [due] { return Orvel::Time::frameCount() >= due; });
}

} // namespace KorvaEngine::Extensions
