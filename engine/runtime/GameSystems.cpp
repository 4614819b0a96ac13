/*
 * Builds the standard set of systems and hands each one to the engine through a unique_ptr, so the
 * caller keeps none of them. Every call adds the same six kinds of system in the same order; the
 * arguments decide only how they are constructed.
 */
#include "engine/runtime/GameSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/window/Window.h"

namespace Orvel
{

void AddGameSystems(Engine& engine, std::unique_ptr<InputBackend> input,
                    const std::shared_ptr<Window>& window, bool openAudioDevice)
{
    engine.AddSystem(std::make_unique<InputSystem>(std::move(input)));
    engine.AddSystem(std::make_unique<UIEventSystem>());
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    // Only openDevice is changed; the other audio settings keep their defaults.
    AudioEngine::Settings audio;
    audio.openDevice = openAudioDevice;
    engine.AddSystem(std::make_unique<AudioSystem>(audio));
    // Both branches keep scene, UI, GUI order, so the later layers follow the ones they cover.
    if (window)
    {
        engine.AddSystem(std::make_unique<RenderSystem>(window));
        engine.AddSystem(std::make_unique<UIRenderSystem>(window));
        engine.AddSystem(std::make_unique<GuiSystem>(window));
    }
    else
    {
        engine.AddSystem(std::make_unique<RenderSystem>());
        engine.AddSystem(std::make_unique<UIRenderSystem>());
        engine.AddSystem(std::make_unique<GuiSystem>());
    }
}

} // namespace Orvel
