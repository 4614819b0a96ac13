// Whole frames of the real game scene (assets/scenes/game.json) with every system the executable adds:
// input, UI events, physics, audio, rendering and UI layout, and the GUI pass. A roster of range(0) balls
// runs down the runway without an aiming pause; the frames measured are the launch phase of the zone, from
// the first launch until the countdown (the king's hooks are off, so it never falls).
//
// BM_GameFrame runs headless; BM_GameRenderFrame draws each frame into a window (540x960 and 1280x720)
// under the private X server's software rasteriser (Mesa), or the display in $DISPLAY.
//
// Each run is one pass over the phase (manual time: the phase's total wall time); KF_BENCH_FRAMES=N stops
// it after N frames (a smoke run). Counters:
//   frames          frames in the phase
//   frame_us        mean CPU time of a frame (this thread)
//   frame_max_us    the longest frame's CPU time
//   physics_us      mean CPU time of the physics steps inside those frames
//   over_physics    (frame_us - physics_us) / physics_us: what the game, framework and engine add
//   fps             frames per second of wall time (windowed runs)
//   allocs/frame    operator new calls per frame; mallocs/frame every heap allocation (C libraries too)

#include "game/GameManager.h"
#include "game/GlobalDefines.h"
#include "game/TargetObject.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/TemplatePool.h"
#include "engine/render/Materials.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameSystems.h"
#include "engine/window/Window.h"
#include "tests/support/VirtualDisplay.h"

#include "bench/support/GameScene.h"
#include "bench/support/HeapCounter.h"
#include "bench/support/MallocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using GD = GameDefines::GlobalDefines;
constexpr float kFrame = 1.0f / 60.0f;

/// The most frames a phase runs: the whole phase, or fewer in a smoke run (KF_BENCH_FRAMES=N).
long FrameLimit()
{
    const char* limit = std::getenv("KF_BENCH_FRAMES");
    const long n = limit ? std::strtol(limit, nullptr, 10) : 0;
    return n > 0 ? n : 60L * 120L;
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

bool InLaunchPhase(const GameManager& game)
{
    return game._pGameState() == GD::eGameState::PLAYING;
}

/// Plays the launch phase of the first zone with `balls` roster balls and reports it.
void RunLaunchPhase(benchmark::State& state, int balls, const std::shared_ptr<Orvel::Window>& window)
{
    Orvel::LogSettings::SetEchoToStderr(false);
    Orvel::AssetPaths::SetRoot(KF_SOURCE_ASSETS_DIR);
    Orvel::TemplateAsset::ClearCache();
    Orvel::Materials::ClearCache();
    Orvel::TemplatePool::Reset();
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "kf_bench_game_frame.json";
    std::filesystem::remove(prefs);
    Orvel::Prefs::Open(prefs.string());
    {
        Orvel::Engine engine;
        Orvel::AddGameSystems(engine, std::make_unique<Orvel::ScriptedInput>(), window, false);
        auto* world = engine.GetSystem<Orvel::PhysicsWorld>();
        if (!KfBench::LoadGameScene(engine, kFrame))
        {
            state.SkipWithError("the game scene did not load, or its screens did not arrive");
            return;
        }
        GameManager* game = GameManager::_pInstance();
        // The king stands through the whole volley (its hooks are off), so every ball is launched and
        // the phase ends in the countdown, as when the player misses.
        std::vector<TargetObject*> targets;
        engine.scene().FindAll(targets);
        for (TargetObject* target : targets)
            if (target->_pIsKing())
                target->SetEnabled(false);
        game->_pGameState(GD::eGameState::GAME_START);
        GD::_pauseOnce = true; // no aiming pause: the balls launch as they reach the launch point
        for (int i = 1; i < balls; ++i)
            game->AddBall(GD::eBallType::NORMAL);
        for (int i = 0; i < 60 * 120 && game->_launchesPerZone() == 0; ++i)
            engine.Step(kFrame);
        if (game->_launchesPerZone() == 0)
        {
            state.SkipWithError("no ball reached the launch point");
            return;
        }

        for (auto _ : state)
        {
            long frames = 0;
            double cpu = 0.0, longest = 0.0, physics = 0.0;
            const auto wallStart = std::chrono::steady_clock::now();
            const long newsBefore = KfBench::HeapAllocations();
            const long mallocsBefore = KfBench::MallocAllocations();
            const long limit = FrameLimit();
            while (InLaunchPhase(*game) && frames < limit)
            {
                const double before = ThreadSeconds();
                engine.Step(kFrame);
                const double spent = ThreadSeconds() - before;
                cpu += spent;
                longest = std::max(longest, spent);
                physics += world->FrameStepSeconds();
                ++frames;
            }
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            state.SetIterationTime(wall);
            const double n = static_cast<double>(std::max(1L, frames));
            state.counters["frames"] = static_cast<double>(frames);
            state.counters["frame_us"] = 1e6 * cpu / n;
            state.counters["frame_max_us"] = 1e6 * longest;
            state.counters["physics_us"] = 1e6 * physics / n;
            state.counters["over_physics"] = physics > 0.0 ? (cpu - physics) / physics : 0.0;
            state.counters["fps"] = wall > 0.0 ? static_cast<double>(frames) / wall : 0.0;
            state.counters["allocs/frame"] = static_cast<double>(KfBench::HeapAllocations() - newsBefore) / n;
            state.counters["mallocs/frame"] =
                static_cast<double>(KfBench::MallocAllocations() - mallocsBefore) / n;
            state.counters["ended_in_countdown"] = game->_pGameState() == GD::eGameState::COUNTDOWN ? 1 : 0;
        }
        Orvel::TemplatePool::Reset();
    }
    Orvel::Prefs::Open((std::filesystem::temp_directory_path() / "kf_bench_closed.json").string());
    GD::_pauseBeforeShoot = false;
    GD::_pauseOnce = false;
}

void BM_GameFrame(benchmark::State& state)
{
    RunLaunchPhase(state, static_cast<int>(state.range(0)), nullptr);
}
BENCHMARK(BM_GameFrame)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_GameRenderFrame(benchmark::State& state)
{
    std::string reason;
    if (!KfTest::VirtualDisplay::Acquire(reason))
    {
        state.SkipWithError(("no display: " + reason).c_str());
        return;
    }
    Orvel::WindowSettings settings;
    settings.width = static_cast<int>(state.range(0));
    settings.height = static_cast<int>(state.range(1));
    settings.vsync = false;
    settings.frameRateCap = 0;
    auto window = Orvel::Window::Create(settings);
    if (!window)
    {
        state.SkipWithError("cannot open a window");
        return;
    }
    RunLaunchPhase(state, 100, window);
}
BENCHMARK(BM_GameRenderFrame)
    ->Args({540, 960})
    ->Args({1280, 720})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
