#pragma once
// A part of the engine that takes part in the frame (physics world, renderer, input, audio, GUI). The
// engine calls the hooks in this order each frame:
//   OnFrameBegin (poll input) -> per physics step: behaviours' physics step, then OnPhysicsStep(dt)
//   (simulate and deliver contacts) -> behaviours' frame step, OnFrameStep -> routines and delayed calls
//   -> behaviours' after-update, OnAfterUpdate -> OnGuiBegin, behaviours' GUI pass, OnGuiEnd -> OnRender
//   -> deferred destroys -> OnFrameEnd.

#include <string>

namespace Orvel
{
class Engine;

class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual const char* SystemName() const = 0;

    virtual void OnAttach(Engine&) {}
    virtual void OnFrameBegin() {}
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void OnFrameStep() {}
    virtual void OnAfterUpdate() {}
    virtual void OnGuiBegin() {}
    virtual void OnGuiEnd() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
};

} // namespace Orvel
