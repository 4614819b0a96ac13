// Frame cost of a pooled list scrolled by one row per frame: one row leaves the window and one enters
// (re-placed and filled by its owner) every frame. The frame is the engine's whole step with the list,
// its scroll view and a 20-element pool under a 540x960 canvas; the owner fills a text per row.
//
// Counters: allocs_per_frame (C++ allocations per frame once warm) and live (element UIs alive).

#include "ui/lists/NumberedListOwner.h"
#include "ui/lists/VerticalScrollingPooledList.h"

#include "engine/assets/Template.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>

namespace
{
Orvel::TemplateRef RowTemplate()
{
    return Orvel::TemplateAsset::FromJson(nlohmann::json::parse(R"({"name":"Row",
        "components":[{"type":"UIRect","_sizeDelta":[400,50]},{"type":"Image","_color":[0.2,0.2,0.3,1]}],
        "children":[{"name":"Label","components":[{"type":"UIRect","_anchorMin":[0,0],"_anchorMax":[1,1]},
                                                  {"type":"Text","_fontSize":24}]}]})"),
                                          "Row");
}

void BM_PooledListScroll(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Orvel::Engine engine;
    Orvel::Scene& scene = engine.scene();
    Orvel::GameObject* root = scene.CreateObject("UI");
    Orvel::UIRect::Ensure(*root);
    root->AddComponent<Orvel::Canvas>();

    Orvel::GameObject* object = scene.CreateObject("Rows", &root->transform());
    object->SetActive(false);
    Orvel::UIRect* rect = Orvel::UIRect::Ensure(*object);
    rect->SetSizeDelta({480.0f, 800.0f});
    auto* owner = object->AddComponent<KorvaEngine::NumberedListOwner>();
    owner->SetCount(rows);
    auto* list = object->AddComponent<KorvaEngine::VerticalScrollingPooledList>();
    list->SetOwner(owner);
    list->SetListElementUIPrefab(RowTemplate());
    list->SetListElementUIPoolSize(20);
    list->SetListElementSpacing(10.0f);
    list->SetListElementAllocPadding(1);
    object->SetActive(true);

    const float pitch = 60.0f;
    const float end = pitch * static_cast<float>(rows) - 800.0f;
    float offset = 0.0f;
    auto frame = [&]
    {
        offset += pitch;
        if (offset > end)
            offset = 0.0f;
        list->_pContent()->SetAnchoredPosition({0.0f, offset});
        engine.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i)
        frame();

    const std::int64_t allocsBefore = KfTest::HeapAllocationsOnThisThread();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(KfTest::HeapAllocationsOnThisThread() - allocsBefore) /
        static_cast<double>(frames);
    state.counters["live"] = static_cast<double>(list->_pActiveElementUIs().size());
}
BENCHMARK(BM_PooledListScroll)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
