#pragma once
// Gives an object that is not a component a per-frame callback. The forwarder's scene object is kept
// across scene loads.

#include "engine/reflect/TypeRegistry.h"

#include <functional>

class UpdateForwarder : public Orvel::Behaviour
{
public:
    /// Called once per frame when set.
    std::function<void()> OnUpdateFunction;

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;
};
