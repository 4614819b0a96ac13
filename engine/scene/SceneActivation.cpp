// The scene's hook lists, first-active queue, the frame's phases and the component side of the
// scheduler.

#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Orvel
{

// ---------------------------------------------------------------------------------------------------------
// Hook lists

void Scene::Register(Component& component)
{
    // A component is added to each list whose hook it wants, so one component can be in several
    // lists, or in none if it wants no per-step hook.
    for (HookList* list : {&_physicsStepHooks, &_frameStepHooks, &_afterUpdateHooks, &_guiPassHooks})
        if (list->Wants(component))
            list->Add(component);
}

void Scene::Unregister(Component& component)
{
    for (HookList* list : {&_physicsStepHooks, &_frameStepHooks, &_afterUpdateHooks, &_guiPassHooks})
        list->Remove(component);
}

void Scene::QueueFirstActive(Component& component)
{
    _firstActive.push_back(Ref<Component>(&component));
}

void Scene::Activate(const std::vector<GameObject*>& created)
{
    ActivateRefs(std::vector<Ref<GameObject>>(created.begin(), created.end()));
}

// Two passes over handles: every object is marked initialised before the first one is activated,
// so hooks run by an early object already find the later ones initialised. The second pass reads
// each handle again because those hooks may have destroyed objects further down the list.
void Scene::ActivateRefs(const std::vector<Ref<GameObject>>& refs)
{
    const HookScope scope(*this);
    for (auto& ref : refs)
        if (GameObject* object = ref.Get())
            object->_initialised = true;
    for (auto& ref : refs)
        if (GameObject* object = ref.Get())
        {
            // An object under an inactive parent is skipped and stays as it is; a root is always
            // evaluated.
            const Transform* parent = object->transform().Parent();
            if (!parent || parent->gameObject()._activeInHierarchy)
                object->UpdateActiveInHierarchy();
        }
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void Scene::RunFirstActives()
{
    const HookScope scope(*this);
    // Hooks may queue more components, so the loop runs until the queue stays empty. The swap lets
    // them append to _firstActive while the work list is walked: if A's hook queues B, the first
    // round runs A and the second runs B, in the same call.
    while (!_firstActive.empty())
    {
        _firstActiveWork.swap(_firstActive);
        for (std::size_t i = 0; i < _firstActiveWork.size(); ++i)
        {
            Component* c = _firstActiveWork[i].Get();
            // Entries that fail this test are dropped, not kept for later. A component queued
            // twice runs its hook once.
            if (c && c->_live && !c->_started)
            {
                // Set before the call, so a component queued again from inside its own hook is not
                // run a second time.
                c->_started = true;
                c->OnFirstActive();
            }
        }
        _firstActiveWork.clear();
    }
}

void Scene::RunPhysicsStep()
{
    // Drains the queue first, so components waiting in it get OnFirstActive before this step's
    // hooks.
    RunFirstActives();
    const HookScope scope(*this);
    _physicsStepHooks.Visit([](Component& c) { c.OnPhysicsStep(); });
}

void Scene::RunFrameStep()
{
    RunFirstActives();
    const HookScope scope(*this);
    _frameStepHooks.Visit([](Component& c) { c.OnFrameStep(); });
}

void Scene::RunAfterUpdate()
{
    // The first-active queue is not drained here: a component queued since the last drain waits
    // for the next RunFirstActives.
    const HookScope scope(*this);
    _afterUpdateHooks.Visit([](Component& c) { c.OnAfterUpdate(); });
}

void Scene::RunGuiPass()
{
    const HookScope scope(*this);
    _guiPassHooks.Visit([](Component& c) { c.OnGuiPass(); });
}

void Scene::RunDelayedCalls()
{
    const HookScope scope(*this);
    _scheduler.RunDelayedCalls(Time::time());
}

void Scene::RunRoutines()
{
    const HookScope scope(*this);
    _scheduler.RunRoutines(Time::time(), Time::unscaledTime());
}

// ---------------------------------------------------------------------------------------------------------
// Delayed calls and routines of components

bool Scene::AddInvoke(Component& owner, std::string_view method, float delay, float rate)
{
    const MethodInfo* info = owner.Type() ? owner.Type()->FindMethod(method) : nullptr;
    if (!info)
    {
        LogError("Invoke: '" + std::string(method) + "' is not a registered method of '" +
                 (owner.Type() ? owner.Type()->name : std::string("an unregistered type")) + "' on '" +
                 owner.Name() + "'");
        return false;
    }
    // Checked after the lookup, so a wrong method name is logged even for a dying owner, while a
    // valid one is refused silently.
    if (owner._dying)
        return false;
    // The scheduler gets an absolute due time: at time 10 a delay of 1.5 gives 11.5, and a delay
    // of -2 is raised to 0 and gives 10.
    _scheduler.AddInvoke(owner, *info, Time::time() + std::max(0.0f, delay), rate);
    return true;
}

void Scene::CancelInvokes(Component& owner, std::string_view method, bool all)
{
    _scheduler.CancelInvokes(owner, method, all);
}

bool Scene::HasInvoke(const Component& owner, std::string_view method) const
{
    return _scheduler.HasInvoke(owner, method);
}

std::uint64_t Scene::AddRoutine(Component& owner, Routine routine)
{
    // Release takes the coroutine out of the Routine, so from here on this method must either
    // destroy the handle or pass it to the scheduler.
    Routine::Handle handle = routine.Release();
    if (!handle)
        return 0;
    if (owner._dying || !owner.Enabled() || !owner.gameObject().ActiveInHierarchy())
    {
        LogWarning("Routine: '" + owner.Name() + "' is not active; the routine does not start");
        handle.destroy();
        return 0;
    }
    // Component code that runs inside StartRoutine counts as hook code, so a Single load it
    // requests waits.
    const HookScope scope(*this);
    return _scheduler.StartRoutine(owner, handle);
}

void Scene::StopRoutines(Component& owner, std::uint64_t id, bool all)
{
    _scheduler.StopRoutines(owner, id, all);
}

} // namespace Orvel
