/*
 * Runs the frame loop: the constructor sets up the clocks, random seed and scene, and Step then
 * takes the scene and systems through one frame in a fixed order of phases. Real time is cleaned
 * and cut, handed to Time, and read back as a scaled delta that PhysicsStepsFor converts into
 * whole physics steps. Time short of a step waits in _accumulator for the next frame. Systems run
 * in the order they were added and are destroyed in reverse.
 */
#include "engine/runtime/Engine.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
Engine* g_engine = nullptr;
// A frame a hair short of a whole step still runs it (float sums of 0.02 drift below 0.02).
constexpr float kStepTolerance = 1e-5f;
} // namespace

Engine::Engine(const EngineSettings& settings)
{
    Time::Reset();
    Time::SetFixedDeltaTime(settings.fixedDeltaTime);
    Time::SetMaximumDeltaTime(settings.maximumDeltaTime);
    Time::SetMaximumPhysicsSteps(settings.maximumPhysicsSteps);
    Random::Seed(settings.seed);
    if (!settings.assetsFolder.empty())
        AssetPaths::SetRoot(settings.assetsFolder);
    _scene = std::make_unique<Scene>();
    g_engine = this;
}

Engine::~Engine()
{
    // Objects go before the systems they may talk to in their destroyed hooks.
    _scene.reset();
    // Slots are emptied one by one, not erased, so a system's destructor can still find those
    // added before it through GetSystem, which passes over null entries. g_engine is cleared last,
    // so Instance also works during teardown.
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it)
        it->reset();
    _systems.clear();
    if (g_engine == this)
        g_engine = nullptr;
}

Engine* Engine::Instance()
{
    return g_engine;
}

int Engine::PhysicsStepsFor(float scaledSeconds, float fixedDeltaTime, float& accumulator, int maxSteps,
                            bool* dropped)
{
    if (dropped)
        *dropped = false;
    // Written as a negated test so that NaN is refused too; the accumulator is then left
    // untouched.
    if (!(fixedDeltaTime > 0.0f))
        return 0;
    accumulator += std::max(0.0f, scaledSeconds);
    // With a step of 0.02, an empty accumulator and 0.17 scaled seconds, whole is 8. A cap of 5
    // gives 5 steps, dropped is set, and 0.01 is carried over. The tolerance can round up to a
    // step not quite filled, which would leave a tiny negative remainder; the clamp below turns it
    // into 0.
    const float whole = std::floor((accumulator + kStepTolerance) / fixedDeltaTime);
    const int steps = static_cast<int>(std::min(whole, static_cast<float>(std::max(0, maxSteps))));
    // Whole steps beyond the cap are dropped; the part of a step that is left is kept.
    accumulator = std::max(0.0f, accumulator - whole * fixedDeltaTime);
    if (dropped)
        *dropped = whole > static_cast<float>(steps);
    return steps;
}

void Engine::Step(float frameSeconds)
{
    // NaN, infinite or negative lengths count as an empty frame, which still runs its phases.
    if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f)
        frameSeconds = 0.0f;
    frameSeconds = std::min(frameSeconds, Time::maximumDeltaTime());
    FrameProfile::ApplyInstalled();
    // Must come before PhysicsStepsFor, which reads the delta time set for this frame.
    Time::BeginFrame(frameSeconds);
    Scene& scene = *_scene;

    {
        FrameProfileScope phase("Input");
        for (auto& s : _systems)
            s->OnFrameBegin();
    }

    const float fixed = Time::fixedDeltaTime();
    bool dropped = false;
    _lastPhysicsSteps =
        PhysicsStepsFor(Time::deltaTime(), fixed, _accumulator, Time::maximumPhysicsSteps(), &dropped);
    if (dropped && !_warnedStepCap)
    {
        _warnedStepCap = true;
        LogWarning("Engine: a frame needed more than " + std::to_string(Time::maximumPhysicsSteps()) +
                   " physics steps; the rest of its time was dropped (said once)");
    }
    // The carried remainder as a share of one step: 0.01 left of 0.02 gives 0.5.
    Time::SetPhysicsStepFraction(fixed > 0.0f ? _accumulator / fixed : 0.0f);
    if (_lastPhysicsSteps > 0)
    {
        FrameProfileScope phase("FixedUpdate");
        for (int i = 0; i < _lastPhysicsSteps; ++i)
        {
            // The flag covers both the components and the systems of a step, and is cleared before
            // the frame phases begin.
            Time::SetInPhysicsStep(true);
            {
                FrameProfileScope part("Components");
                scene.RunPhysicsStep();
            }
            {
                FrameProfileScope part("Simulation");
                for (auto& s : _systems)
                    s->OnPhysicsStep(fixed);
            }
            Time::SetInPhysicsStep(false);
        }
    }

    {
        FrameProfileScope phase("Update");
        scene.RunFrameStep();
        for (auto& s : _systems)
            s->OnFrameStep();
    }
    {
        FrameProfileScope phase("Routines");
        scene.RunRoutines();
        scene.RunDelayedCalls();
    }
    {
        // Each system on its own line: the audio mixer's update, for one, runs here.
        FrameProfileScope phase("LateUpdate");
        {
            FrameProfileScope part("Components");
            scene.RunAfterUpdate();
        }
        for (auto& s : _systems)
        {
            FrameProfileScope part(s->SystemName());
            s->OnAfterUpdate();
        }
    }
    {
        FrameProfileScope phase("GuiBegin");
        for (auto& s : _systems)
            s->OnGuiBegin();
    }
    // The GUI pass stays outside every phase: an on-screen profiler closes and opens its frame in it.
    scene.RunGuiPass();
    {
        FrameProfileScope phase("GuiEnd");
        for (auto& s : _systems)
            s->OnGuiEnd();
    }
    {
        FrameProfileScope phase("Render");
        for (auto& s : _systems)
        {
            FrameProfileScope part(s->SystemName());
            s->OnRender();
        }
    }
    {
        FrameProfileScope phase("FrameEnd");
        // Comes after Render and before OnFrameEnd, so systems see the scene with its pending
        // destroys already flushed in that last hook.
        scene.FlushDestroys();
        for (auto& s : _systems)
            s->OnFrameEnd();
    }
}

} // namespace Orvel
