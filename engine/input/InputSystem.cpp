/*
 * Brings the input state up to date once per frame: last frame's press and release flags are
 * cleared before the back-end polls, since clearing afterwards would erase its new ones.
 */
#include "engine/input/InputSystem.h"

namespace Orvel
{
namespace
{
InputSystem* g_currentInputSystem = nullptr;
} // namespace

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : _backend(std::move(backend)) {}

InputSystem::~InputSystem()
{
    if (g_currentInputSystem == this)
        g_currentInputSystem = nullptr;
}

InputSystem* InputSystem::Current()
{
    return g_currentInputSystem;
}

void InputSystem::OnAttach(Engine&)
{
    g_currentInputSystem = this;
}

void InputSystem::OnFrameBegin()
{
    _state.BeginFrame();
    if (_backend)
        _backend->Poll(_state);
}

} // namespace Orvel
