// The game's per-frame cost: one frame (one physics step) of the test game scene while playing, with a
// roster of N balls rolling down the runway, steered by a held pointer. Reports the heap allocations
// made per frame once warm (expected 0 from the game's own code).

#include "game/GameManager.h"
#include "game/GlobalDefines.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/TemplatePool.h"
#include "engine/runtime/Engine.h"
#include "tests/support/HeapCounter.h"

#include <atomic>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace
{
using GD = GameDefines::GlobalDefines;

void BM_PlayingFrame(benchmark::State& state)
{
    Orvel::LogSettings::SetEchoToStderr(false);
    Orvel::AssetPaths::SetRoot(std::string(KF_SOURCE_ASSETS_DIR) + "/../tests/game/data");
    Orvel::TemplateAsset::ClearCache();
    Orvel::TemplatePool::Reset();
    {
        Orvel::Engine engine;
        engine.AddSystem(std::make_unique<Orvel::PhysicsWorld>());
        auto input = std::make_unique<Orvel::ScriptedInput>();
        Orvel::ScriptedInput* script = input.get();
        engine.AddSystem(std::make_unique<Orvel::InputSystem>(std::move(input)));
        if (!engine.scene().LoadFile("scenes/game.json"))
        {
            state.SkipWithError("the test game scene did not load");
            return;
        }
        GameManager* game = GameManager::_pInstance();
        game->_pGameState(GD::eGameState::GAME_START);
        for (int i = 1; i < state.range(0); ++i)
            game->AddBall(GD::eBallType::NORMAL);
        // Far from the launch point for the whole run: only rolling, following and steering.
        if (auto* launch = engine.scene().Find("LaunchPoint"))
            launch->transform().SetPosition(glm::vec3(0.0f, 0.75f, 1.0e7f));
        script->PressPointer(glm::vec2(270, 480));
        for (int i = 0; i < 120; ++i)
        {
            script->MovePointer(glm::vec2(270.0f + static_cast<float>(i % 7), 480.0f));
            engine.Step(0.02f);
        }

        long allocations = 0;
        long frames = 0;
        for (auto _ : state)
        {
            const long before = KfTest::HeapAllocations();
            engine.Step(0.02f);
            allocations += KfTest::HeapAllocations() - before;
            ++frames;
        }
        state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["balls"] = static_cast<double>(game->_pBalls().size());
        Orvel::TemplatePool::Reset();
    }
    GD::_pauseBeforeShoot = false;
    GD::_pauseOnce = false;
}
BENCHMARK(BM_PlayingFrame)->Arg(1)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
