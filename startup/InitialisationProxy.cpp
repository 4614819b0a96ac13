/*
 * Relays the start-up calls made on the proxy to a separate target and takes the target's state as
 * its own. OnCreated settles the target, and later calls fetch it through Target(), since a
 * scripted one may be destroyed while the proxy lives on.
 */
#include "startup/InitialisationProxy.h"

#include "engine/core/Log.h"
#include "startup/TypeNames.h"

ORVEL_REGISTER_TYPE(InitialisationProxy, InitialisationObject)
{
    type.Field("_targetScript", &InitialisationProxy::_targetScript);
}

void InitialisationProxy::SetTarget(ITarget* target)
{
    _target = target;
    // Otherwise Target() would judge a target set by code by whether the script component is
    // alive.
    _targetFromScript = false;
}

void InitialisationProxy::OnCreated()
{
    if (Orvel::Component* script = _targetScript.Get())
    {
        auto* target = dynamic_cast<ITarget*>(script);
        if (!target)
        {
            const std::string typeName =
                script->Type() ? script->Type()->name : TypeNames::FullName(typeid(*script));
            Orvel::LogError(std::string(LOG_TAG) + "Target script '" + script->gameObject().Name() + " (" +
                            typeName + ")' does not implement ITarget interface");
            // Leaves before the base hook, so this call does not queue the proxy.
            return;
        }
        // A script chosen in the editor replaces a target set earlier by code.
        _target = target;
        _targetFromScript = true;
    }
    if (ITarget* target = Target())
        target->_pInitialisationState(InitialisationState::WAITING_TO_START);
    InitialisationObject::OnCreated();
}

void InitialisationProxy::OnDestroyed()
{
    if (ITarget* target = Target())
        target->_pInitialisationState(InitialisationState::FINISHED);
    InitialisationObject::OnDestroyed();
}

void InitialisationProxy::startInitialising()
{
    ITarget* target = Target();
    if (!target)
        return;
    target->OnStartInitialising();
    _currentState = target->_pInitialisationState();
}

InitialisationState InitialisationProxy::updateInitialisation()
{
    ITarget* target = Target();
    if (!target)
        return _currentState;
    _currentState = target->OnUpdateInitialising();
    return _currentState;
}

InitialisationProxy::ITarget* InitialisationProxy::Target() const
{
    // The raw pointer cannot tell that its component is gone; the Ref can.
    if (_targetFromScript && !_targetScript)
        return nullptr;
    return _target;
}
