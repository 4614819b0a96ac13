#pragma once
// Lets a component that cannot derive from InitialisationObject take part in start-up: the proxy joins
// the queue and forwards starting and updating to its target, an InitialisationProxy::ITarget chosen in
// the scene editor (`_targetScript`) or given by code before the proxy is created (SetTarget). Without a
// target the proxy waits (and is asked to start again each frame).

#include "startup/InitialisationObject.h"

class InitialisationProxy : public InitialisationObject
{
    ORVEL_REFLECT(InitialisationProxy)

public:
    // What the proxy drives.
    class ITarget
    {
    public:
        virtual ~ITarget() = default;
        virtual InitialisationState _pInitialisationState() const = 0;
        virtual void _pInitialisationState(InitialisationState state) = 0;
        virtual void OnStartInitialising() = 0;
        virtual InitialisationState OnUpdateInitialising() = 0;
    };

    static constexpr const char* LOG_TAG = "[InitialisationProxy] ";

    /// Sets the target by code; takes effect when set before the proxy is created. The target must
    /// outlive the proxy or be cleared with SetTarget(nullptr).
    void SetTarget(ITarget* target);

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnDestroyed() override;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override;

private:
    /// The target, or null when there is none or its component has been destroyed.
    ITarget* Target() const;

    // Scene editor.
    Orvel::Ref<Orvel::Component> _targetScript;
    ITarget* _target = nullptr;
    bool _targetFromScript = false;
};
