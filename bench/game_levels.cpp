// The cost of the level layer on the game's own content (assets/scenes/game.json): a frame of play
// with three zones of targets in the world, the world moving back by one zone length after a landing,
// and the spawning of one zone. Reports the heap allocations of the per-frame and per-landing paths.

#include "game/GameManager.h"
#include "game/GlobalDefines.h"
#include "game/LevelManager.h"

#include "bench/support/GameScene.h"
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
#include <memory>
#include <new>

namespace
{
using GD = GameDefines::GlobalDefines;

/// The game scene loaded headless, playing, with three zones spawned.
struct GameWorld
{
    GameWorld()
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        Orvel::AssetPaths::SetRoot(KF_SOURCE_ASSETS_DIR);
        Orvel::TemplateAsset::ClearCache();
        Orvel::TemplatePool::Reset();
        engine = std::make_unique<Orvel::Engine>();
        engine->AddSystem(std::make_unique<Orvel::PhysicsWorld>());
        auto backend = std::make_unique<Orvel::ScriptedInput>();
        engine->AddSystem(std::make_unique<Orvel::InputSystem>(std::move(backend)));
        loaded = KfBench::LoadGameScene(*engine, 0.02f);
        if (!loaded)
            return;
        game = GameManager::_pInstance();
        levels = LevelManager::_pInstance();
        game->_pGameState(GD::eGameState::GAME_START);
        levels->NextZone(); // a third zone, and the flight under way
        game->_pGameState(GD::eGameState::PLAYING);
        // Measuring a world without its zones would time nothing.
        loaded = levels->_pActiveZoneObjects().size() == 3;
    }
    ~GameWorld()
    {
        engine.reset();
        Orvel::TemplatePool::Reset();
        GD::_pauseBeforeShoot = false;
        GD::_pauseOnce = false;
    }

    std::unique_ptr<Orvel::Engine> engine;
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    bool loaded = false;
};

void BM_FrameWithThreeZones(benchmark::State& state)
{
    GameWorld world;
    if (!world.loaded)
    {
        state.SkipWithError("the game scene did not load, or its three zones are not there");
        return;
    }
    // Keep the player ball rolling at the start of the runway: every target of the three zones takes
    // its frame step, the landing test runs, nothing is shot.
    Ball* player = world.game->_pPlayerBall();
    player->_pBallState(GD::eBallState::ON_RUNWAY);
    for (int i = 0; i < 60; ++i)
        world.engine->Step(0.02f);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state)
    {
        player->transform().SetPosition(glm::vec3(0.0f, 0.75f, -330.0f));
        const long before = KfTest::HeapAllocations();
        world.engine->Step(0.02f);
        allocations += KfTest::HeapAllocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["zones"] = static_cast<double>(world.levels->_pActiveZoneObjects().size());
}
BENCHMARK(BM_FrameWithThreeZones)->Unit(benchmark::kMicrosecond);

void BM_WorldMovesBack(benchmark::State& state)
{
    GameWorld world;
    if (!world.loaded)
    {
        state.SkipWithError("the game scene did not load, or its three zones are not there");
        return;
    }
    for (int i = 1; i < state.range(0); ++i)
        world.game->AddBall(GD::eBallType::NORMAL);
    world.levels->MoveObjectsToOrigin(); // warm
    long allocations = 0;
    long moves = 0;
    for (auto _ : state)
    {
        const long before = KfTest::HeapAllocations();
        world.levels->MoveObjectsToOrigin();
        allocations += KfTest::HeapAllocations() - before;
        ++moves;
    }
    state.counters["allocs/move"] = static_cast<double>(allocations) / static_cast<double>(moves);
    state.counters["balls"] = static_cast<double>(world.game->_pBalls().size());
}
BENCHMARK(BM_WorldMovesBack)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_SpawnZone(benchmark::State& state)
{
    GameWorld world;
    if (!world.loaded)
    {
        state.SkipWithError("the game scene did not load, or its three zones are not there");
        return;
    }
    for (auto _ : state)
    {
        world.levels->SpawnZone(0);
        state.PauseTiming();
        // Keep the world small: the new zone goes at once.
        Orvel::GameObject* zone = world.levels->_pActiveZoneObjects().back().Get();
        world.engine->scene().DestroyImmediate(zone);
        world.levels->_pZOffset(1240.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnZone)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
