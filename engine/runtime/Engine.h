#pragma once
// The running engine: the scene, the clocks and the systems, and the main loop that steps them. One
// engine exists at a time; it owns its scene and systems.

#include "engine/runtime/EngineSystem.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvel
{

struct EngineSettings
{
    /// Seconds of one physics step.
    float fixedDeltaTime = 0.02f;
    /// Longest frame step accepted; a longer frame is cut to it, which bounds physics catch-up.
    float maximumDeltaTime = 0.1f;
    /// Most physics steps one frame runs, at any time scale; the time beyond them is dropped.
    int maximumPhysicsSteps = 5;
    std::uint64_t seed = 1;
    /// Assets folder; empty keeps the current one.
    std::string assetsFolder;
};

class Engine
{
public:
    explicit Engine(const EngineSettings& settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null.
    static Engine* Instance();

    Scene& scene() { return *_scene; }

    /// Adds a system (kept in the order added); returns it.
    template <typename T> T* AddSystem(std::unique_ptr<T> system)
    {
        T* raw = system.get();
        _systems.push_back(std::move(system));
        raw->OnAttach(*this);
        return raw;
    }
    template <typename T> T* GetSystem() const
    {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    /// Runs one frame of the given real length in seconds (cut to the maximum frame step).
    void Step(float frameSeconds);
    /// The number of physics steps the last frame ran.
    int LastPhysicsSteps() const { return _lastPhysicsSteps; }

    /// Exit code of a run that ended normally.
    static constexpr int EXIT_OK = 0;
    /// Exit code of a run that stopped because a scene (or the first one) could not be loaded.
    static constexpr int EXIT_LOAD_FAILED = 2;

    /// Asks the main loop to stop after this frame, with the exit code the program should return. The
    /// first failure wins: a later request does not replace a non-zero code.
    void Quit(int exitCode = EXIT_OK)
    {
        _quitRequested = true;
        if (_exitCode == EXIT_OK)
            _exitCode = exitCode;
    }
    bool QuitRequested() const { return _quitRequested; }
    /// The exit code asked for by Quit (EXIT_OK when none was, or the run has not been stopped).
    int ExitCode() const { return _exitCode; }

    /// How many physics steps a frame of this scaled length runs, given the carried accumulator, at most
    /// maxSteps; updates the accumulator (whole steps beyond the cap are dropped, and dropped is set).
    /// Exposed for tests of the stepping rule.
    static int PhysicsStepsFor(float scaledSeconds, float fixedDeltaTime, float& accumulator, int maxSteps,
                               bool* dropped = nullptr);

private:
    std::unique_ptr<Scene> _scene;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    float _accumulator = 0.0f;
    int _lastPhysicsSteps = 0;
    bool _warnedStepCap = false;
    bool _quitRequested = false;
    int _exitCode = EXIT_OK;
};

} // namespace Orvel
