// One fixed physics step of a busy scene: balls rolling across a walled floor into stacks of boxes.
// Counters: the bodies awake and touching pairs at the end, and the heap allocations per step (ours and
// Bullet's; zero once warm).

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace
{
constexpr int kStacks = 60;
constexpr int kStackHeight = 5;
constexpr float kArena = 24.0f; // half width of the walled floor

Orvel::GameObject* StaticBox(Orvel::Scene& scene, const glm::vec3& position, const glm::vec3& size)
{
    Orvel::GameObject* o = scene.CreateObject("Static");
    o->transform().SetPosition(position);
    o->AddComponent<Orvel::BoxCollider>()->SetSize(size);
    return o;
}

void BuildScene(Orvel::Scene& scene, int balls)
{
    StaticBox(scene, {0.0f, -0.5f, 0.0f}, {2.0f * kArena + 2.0f, 1.0f, 2.0f * kArena + 2.0f});
    for (float side : {-1.0f, 1.0f})
    {
        StaticBox(scene, {side * (kArena + 0.5f), 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f * kArena});
        StaticBox(scene, {0.0f, 1.0f, side * (kArena + 0.5f)}, {2.0f * kArena, 2.0f, 1.0f});
    }
    // 60 stacks of 5 boxes on a 10 x 6 grid.
    for (int s = 0; s < kStacks; ++s)
    {
        const float x = -18.0f + 4.0f * static_cast<float>(s % 10);
        const float z = -10.0f + 4.0f * static_cast<float>(s / 10);
        for (int level = 0; level < kStackHeight; ++level)
        {
            Orvel::GameObject* box = scene.CreateObject("Box");
            box->transform().SetPosition({x, 0.5f + static_cast<float>(level), z});
            box->AddComponent<Orvel::Rigidbody>();
            box->AddComponent<Orvel::BoxCollider>();
        }
    }
    // Balls in the lanes between the stacks, rolling in every direction.
    for (int i = 0; i < balls; ++i)
    {
        const float f = static_cast<float>(i);
        Orvel::GameObject* ball = scene.CreateObject("Ball");
        ball->transform().SetPosition(
            {-20.0f + 4.0f * static_cast<float>(i % 10), 0.5f, -12.0f + 2.4f * static_cast<float>(i / 10)});
        auto* body = ball->AddComponent<Orvel::Rigidbody>();
        body->SetAngularDrag(0.0f);
        ball->AddComponent<Orvel::SphereCollider>()->SetRadius(0.5f);
        (void)f;
    }
}

/// Sets every ball rolling, in every direction, at 3 to 8 units per second.
void StartBalls(const Orvel::Scene& scene)
{
    int i = 0;
    for (Orvel::GameObject* o : scene.Objects())
        if (o && o->Name() == "Ball")
        {
            const float f = static_cast<float>(i++);
            const float speed = 3.0f + 5.0f * std::fmod(0.37f * f, 1.0f);
            o->GetComponent<Orvel::Rigidbody>()->SetVelocity(
                {speed * std::cos(2.4f * f), 0.0f, speed * std::sin(2.4f * f)});
        }
}

int AwakeBodies(const Orvel::Scene& scene)
{
    int awake = 0;
    for (Orvel::GameObject* o : scene.Objects())
        if (o)
            if (auto* body = o->GetComponent<Orvel::Rigidbody>(); body && !body->IsSleeping())
                ++awake;
    return awake;
}

void BM_PhysicsStep(benchmark::State& state)
{
    {
        Orvel::EngineSettings settings;
        settings.fixedDeltaTime = 0.02f;
        Orvel::Engine engine(settings);
        auto* world = engine.AddSystem(std::make_unique<Orvel::PhysicsWorld>(Orvel::PhysicsSettings{}));
        BuildScene(engine.scene(), static_cast<int>(state.range(0)));
        // The stacks settle and fall asleep; then the balls start rolling into them.
        for (int i = 0; i < 200; ++i)
            engine.Step(0.02f);
        StartBalls(engine.scene());
        for (int i = 0; i < 10; ++i)
            engine.Step(0.02f);
        const long before =
            KfTest::HeapAllocations() + static_cast<long>(Orvel::BulletMemory::SystemAllocations());
        long steps = 0;
        for (auto _ : state)
        {
            engine.Step(0.02f);
            ++steps;
        }
        state.counters["allocs/step"] = benchmark::Counter(
            static_cast<double>(KfTest::HeapAllocations() +
                                static_cast<long>(Orvel::BulletMemory::SystemAllocations()) - before) /
            static_cast<double>(steps));
        state.counters["awake"] = AwakeBodies(engine.scene());
        state.counters["touching"] = world->TouchingPairCount();
        state.counters["bodies"] = world->BodyCount();
    }
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1000);

/// One ray across the busy scene (300 boxes and range(0) balls) right after a step that moved the rolling
/// balls: the ray brings up to date only what game code changed since (here nothing), not every body.
/// The step itself is not timed.
void BM_RaycastAfterStep(benchmark::State& state)
{
    Orvel::EngineSettings settings;
    settings.fixedDeltaTime = 0.02f;
    Orvel::Engine engine(settings);
    auto* world = engine.AddSystem(std::make_unique<Orvel::PhysicsWorld>(Orvel::PhysicsSettings{}));
    BuildScene(engine.scene(), static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i)
        engine.Step(0.02f);
    StartBalls(engine.scene());
    for (int i = 0; i < 10; ++i)
        engine.Step(0.02f);
    Orvel::RaycastHit hit;
    long hits = 0;
    const long before = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        state.PauseTiming();
        engine.Step(0.02f);
        state.ResumeTiming();
        hits += world->Raycast({-30.0f, 0.5f, -10.0f}, {1.0f, 0.0f, 0.05f}, hit, 100.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs/ray"] = benchmark::Counter(
        static_cast<double>(KfTest::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["awake"] = AwakeBodies(engine.scene());
    state.counters["bodies"] = world->BodyCount();
}
BENCHMARK(BM_RaycastAfterStep)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(2000);
} // namespace

BENCHMARK_MAIN();
