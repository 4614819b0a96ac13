#include "engine/input/InputSystem.h"

namespace Orvel
{
namespace
{
InputSystem* g_current = nullptr;
} // namespace

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : _backend(std::move(backend)) {}

InputSystem::~InputSystem()
{
    if (g_current == this)
        g_current = nullptr;
}

InputSystem* InputSystem::Current()
{
    return g_current;
}

void InputSystem::OnAttach(Engine&)
{
    g_current = this;
}

void InputSystem::OnFrameBegin()
{
    _state.BeginFrame();
    if (_backend)
        _backend->Poll(_state);
}

} // namespace Orvel
