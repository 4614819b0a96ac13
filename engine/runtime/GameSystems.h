#pragma once
// The systems a running game adds to its engine, in frame order: input and the UI's pointer events
// first, physics, then audio, rendering, the UI drawn over the scene and the debug GUI over both. The
// executable and the benchmarks that measure whole frames build their engines with it.

#include <memory>

namespace Orvel
{
class Engine;
class InputBackend;
class Window;

/// Adds the game's systems. With a window everything is drawn into it; without one (null) the scene and
/// the UI are still laid out and the GUI pass runs, on a virtual screen. The audio device is opened only
/// when asked (otherwise the headless mixer runs).
void AddGameSystems(Engine& engine, std::unique_ptr<InputBackend> input,
                    const std::shared_ptr<Window>& window, bool openAudioDevice);

} // namespace Orvel
