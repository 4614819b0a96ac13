/*
 * Forwards a component's requests to its game object or to the scene, which keeps the delayed
 * calls and routines. The component itself stores only its enabled flag here, and SetEnabled turns
 * a change of that flag into hooks through the game object.
 */
#include "engine/scene/Component.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace Orvel
{
Transform& Component::transform() const
{
    return _gameObject->transform();
}
Scene& Component::scene() const
{
    return _gameObject->scene();
}
const std::string& Component::Name() const
{
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // In these states only the flag changes. ActivateComponent reads it later, when the object
    // becomes active.
    if (!_gameObject->_initialised || !_gameObject->ActiveInHierarchy() || _dying)
        return;
    const Scene::HookScope scope(scene());
    if (enabled)
        _gameObject->ActivateComponent(*this);
    else
        _gameObject->DeactivateComponent(*this);
}

bool Component::Invoke(std::string_view method, float delay)
{
    // A rate of 0 makes this a single call.
    return scene().AddInvoke(*this, method, delay, 0.0f);
}

bool Component::InvokeRepeating(std::string_view method, float delay, float rate)
{
    return scene().AddInvoke(*this, method, delay, rate);
}

void Component::CancelInvoke(std::string_view method)
{
    scene().CancelInvokes(*this, method, false);
}
void Component::CancelInvoke()
{
    // The true flag selects all of this component's calls, so the name is left empty.
    scene().CancelInvokes(*this, {}, true);
}
bool Component::IsInvoking(std::string_view method) const
{
    return scene().HasInvoke(*this, method);
}

std::uint64_t Component::StartRoutine(Routine routine)
{
    return scene().AddRoutine(*this, std::move(routine));
}
void Component::StopRoutine(std::uint64_t id)
{
    scene().StopRoutines(*this, id, false);
}
void Component::StopAllRoutines()
{
    // The id plays no part when all routines are stopped.
    scene().StopRoutines(*this, 0, true);
}

ORVEL_REGISTER_PLAIN_TYPE(Component, Component);
ORVEL_REGISTER_PLAIN_TYPE(Behaviour, Component);

} // namespace Orvel
