#pragma once
// The engine system that owns the input back-end and the frame's input state; it polls the back-end
// at the start of every frame, before anything else reads input. Input (static) reads the system that
// was attached last and is still alive.

#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"
#include "engine/runtime/EngineSystem.h"

#include <memory>

namespace Orvel
{

class InputSystem : public EngineSystem
{
public:
    /// Takes the back-end; a null one gives an idle input.
    explicit InputSystem(std::unique_ptr<InputBackend> backend);
    ~InputSystem() override;

    const char* SystemName() const override { return "Input"; }
    /// The live input system, or null.
    static InputSystem* Current();

    const InputState& State() const { return _state; }
    InputBackend* Backend() const { return _backend.get(); }
    /// The back-end as a given type (ScriptedInput, SdlInput), or null.
    template <typename T> T* BackendAs() const { return dynamic_cast<T*>(_backend.get()); }

    void OnAttach(Engine&) override;
    void OnFrameBegin() override;

private:
    std::unique_ptr<InputBackend> _backend;
    InputState _state;
};

} // namespace Orvel
