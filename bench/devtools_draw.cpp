// A frame of typical debug drawing: 200 wire lines, 50 filled quads and 20 floating labels, as a
// developer view of a zone draws them (BM_DebugDrawFrame), and the heaviest filled shape alone, a ring
// sector of the full 64 points (BM_DebugDrawRingSector). Each iteration is one frame: the frame clock
// moves on, so last frame's lines, triangles and labels are dropped and their storage reused. Heap
// allocations inside the timed loop are reported per iteration ("allocs_per_iter"; 0 expected once warm).

#include "devtools/draw/DebugDraw.h"
#include "devtools/draw/DebugFloatingText.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/time/Time.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

namespace
{
using KorvaEngine::DebugDraw;
using KorvaEngine::DebugFloatingText;

void ReportDrawAllocs(benchmark::State& state, std::size_t start)
{
    const double made = static_cast<double>(KfTest::HeapAllocations() - start);
    state.counters["allocs_per_iter"] =
        benchmark::Counter(made / static_cast<double>(state.iterations() ? state.iterations() : 1));
}

void DrawTypicalFrame()
{
    Orvel::Time::BeginFrame(1.0f / 60.0f);
    const glm::vec4 green(0.25f, 1.0f, 0.35f, 1.0f), fill(1.0f, 0.2f, 0.2f, 0.3f), white(1.0f);
    for (int i = 0; i < 200; ++i)
    {
        const float x = static_cast<float>(i % 20), z = static_cast<float>(i / 20);
        DebugDraw::DrawLine({x, 0.0f, z}, {x + 0.5f, 1.0f, z + 0.5f}, green);
    }
    for (int i = 0; i < 50; ++i)
    {
        const glm::vec3 base(static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f);
        DebugDraw::DrawQuadImmediate(base, base + glm::vec3(0, 0, 1), base + glm::vec3(1, 0, 1),
                                     base + glm::vec3(1, 0, 0), fill, green);
    }
    char text[16];
    for (int i = 0; i < 20; ++i)
    {
        const int length = std::snprintf(text, sizeof text, "Block %d", i);
        DebugFloatingText::Draw({static_cast<float>(i), 2.0f, 0.0f}, glm::vec2(0.0f),
                                std::string_view(text, static_cast<std::size_t>(length)), white);
    }
}

void BM_DebugDrawFrame(benchmark::State& state)
{
    DrawTypicalFrame(); // warm: the material is found, buffers and the label pool reach their size
    DrawTypicalFrame();
    const std::size_t start = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        DrawTypicalFrame();
        benchmark::DoNotOptimize(Orvel::ImmediateDraw::TriangleVertices().data());
    }
    ReportDrawAllocs(state, start);
    state.counters["lines"] = static_cast<double>(Orvel::ImmediateDraw::LineVertices().size() / 2);
    state.counters["triangles"] = static_cast<double>(Orvel::ImmediateDraw::TriangleVertices().size() / 3);
    state.counters["labels"] = DebugFloatingText::_pActiveCount();
}
BENCHMARK(BM_DebugDrawFrame);

void BM_DebugDrawRingSector(benchmark::State& state)
{
    const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    auto draw = [&]
    {
        Orvel::Time::BeginFrame(1.0f / 60.0f);
        DebugDraw::DrawCircleSectorImmediate(glm::vec3(0.0f), flat, 1.0f, 2.0f, 0.0f, 6.2831855f, 0.1f,
                                             glm::vec4(0, 1, 1, 0.35f), glm::vec4(0, 1, 1, 1));
    };
    draw();
    const std::size_t start = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        draw();
        benchmark::DoNotOptimize(Orvel::ImmediateDraw::TriangleVertices().data());
    }
    ReportDrawAllocs(state, start);
    state.counters["triangles"] = static_cast<double>(Orvel::ImmediateDraw::TriangleVertices().size() / 3);
}
BENCHMARK(BM_DebugDrawRingSector);
} // namespace

BENCHMARK_MAIN();
