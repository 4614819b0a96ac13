// The engine's frame step and template instantiation.

#include "engine/runtime/Engine.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
class Spinner final : public Orvel::Behaviour
{
    ORVEL_REFLECT(Spinner)
public:
    float angle = 0.0f;
    void OnFrameStep() override { angle += 0.5f; }
};
ORVEL_REGISTER_PLAIN_TYPE(Spinner, Orvel::Behaviour);

// A frame of N objects with one frame-step behaviour each (no physics steps: time scale 0 keeps the frame
// down to the behaviours' hooks and the engine's bookkeeping).
void BM_FrameStep(benchmark::State& state)
{
    Orvel::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        engine.scene().CreateObject("Object")->AddComponent<Spinner>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000);

// Instantiate and destroy a template of 10 objects (a root with 9 children, one behaviour each).
void BM_InstantiateTemplate(benchmark::State& state)
{
    Orvel::LogSettings::SetEchoToStderr(false);
    Orvel::Engine engine;
    nlohmann::json root = {{"name", "Root"}, {"components", {{{"type", "Spinner"}}}}};
    for (int i = 0; i < 9; ++i)
        root["children"].push_back({{"name", "Child" + std::to_string(i)},
                                    {"position", {i, 0, 0}},
                                    {"components", {{{"type", "Spinner"}}}}});
    const Orvel::TemplateRef templ = Orvel::TemplateAsset::FromJson(root, "bench");
    for (auto _ : state)
    {
        Orvel::GameObject* instance = engine.scene().Instantiate(templ);
        benchmark::DoNotOptimize(instance);
        engine.scene().DestroyImmediate(instance);
    }
}
BENCHMARK(BM_InstantiateTemplate);

// Deactivating, then reactivating, every other one of N objects that each have a frame-step behaviour:
// the per-object cost of taking components out of a hook list (and putting them back) should not grow
// with N (ns_per_object at 2k and 16k about the same).
void BM_HookListRemoval(benchmark::State& state)
{
    Orvel::Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Orvel::GameObject*> objects;
    for (int i = 0; i < n; ++i)
    {
        objects.push_back(engine.scene().CreateObject("Object"));
        objects.back()->AddComponent<Spinner>();
    }
    engine.Step(1.0f / 60.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < n; i += 2)
            objects[static_cast<std::size_t>(i)]->SetActive(false);
        for (int i = 0; i < n; i += 2)
            objects[static_cast<std::size_t>(i)]->SetActive(true);
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (n / 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HookListRemoval)->Arg(2000)->Arg(16000);
} // namespace

BENCHMARK_MAIN();
