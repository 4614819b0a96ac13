// Frame cost of the UI toolkit without a window: a heads-up display (score and ball-count texts that
// change every frame, a progress bar in a horizontal layout, an animated tutorial hand) over a scrolling
// list of 100 rows (image, text and button each) clipped to its viewport, on a 540x960 screen. The frame
// is the engine's whole step with the UI's two systems: pointer processing (a raycast), layout, and the
// draw list. Also a raycast alone and a text relayout alone.
//
// Counters: quads and batches of the frame's draw list, and allocs_per_frame (C++ allocations per frame
// once warm).

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/window/Screen.h"

#include "tests/support/HeapCounter.h"
#include <atomic>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
using namespace Orvel;

/// A pointer that moves around the screen and taps now and then, as a player's finger would.
class WanderingPointer : public PointerSource
{
public:
    PointerSample Read() override
    {
        ++_frame;
        PointerSample s;
        s.position = {static_cast<float>((_frame * 37) % 540), static_cast<float>((_frame * 53) % 960)};
        s.held = (_frame % 30) < 3;
        s.pressed = (_frame % 30) == 0;
        s.released = (_frame % 30) == 3;
        return s;
    }

private:
    long long _frame = 0;
};

/// Writes the score and ball count every frame, as the heads-up display does.
class Counters : public Behaviour
{
public:
    Text* score = nullptr;
    Text* balls = nullptr;
    int frame = 0;
    void OnFrameStep() override
    {
        ++frame;
        score->SetText(std::to_string(frame * 7));
        balls->SetText(std::to_string(frame % 100));
    }
};

UIRect* Place(GameObject* object, glm::vec2 position, glm::vec2 size)
{
    UIRect* rect = UIRect::Ensure(*object);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

struct Hud
{
    std::unique_ptr<Engine> engine;
    UIRenderSystem* render = nullptr;
};

Hud BuildHud()
{
    Screen::SetSize(540, 960);
    Hud hud;
    hud.engine = std::make_unique<Engine>();
    Engine& engine = *hud.engine;
    engine.AddSystem(std::make_unique<UIEventSystem>(std::make_unique<WanderingPointer>()));
    hud.render = engine.AddSystem(std::make_unique<UIRenderSystem>());
    Scene& scene = engine.scene();
    auto* canvas = scene.CreateObject("Canvas")->AddComponent<Canvas>();
    Transform* root = &canvas->transform();

    // The list: viewport, content, 100 rows.
    GameObject* viewport = scene.CreateObject("Viewport", root);
    Place(viewport, {0, -100}, {1000, 1200});
    viewport->AddComponent<Image>()->SetColor({0, 0, 0, 0.3f});
    auto* scroll = viewport->AddComponent<ScrollView>();
    GameObject* content = scene.CreateObject("Content", &viewport->transform());
    UIRect* contentRect = Place(content, {0, 0}, {0, 100 * 110.0f});
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->SetSpacing(10);
    list->SetChildControlSize(true, false);
    list->SetChildForceExpand(true, false);
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    for (int i = 0; i < 100; ++i)
    {
        GameObject* row = scene.CreateObject("Row", &content->transform());
        Place(row, {0, 0}, {900, 100});
        row->AddComponent<Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
        row->AddComponent<Button>();
        GameObject* label = scene.CreateObject("Label", &row->transform());
        UIRect* labelRect = Place(label, {0, 0}, {0, 0});
        labelRect->SetAnchors({0, 0}, {1, 1});
        auto* text = label->AddComponent<Text>();
        text->SetText("Level " + std::to_string(i + 1) + " - best 12345");
        text->SetRaycastTarget(false);
        // Laid out once up front, as a screen warms its pools at start (rows scrolled into view later
        // would otherwise lay out, and allocate, the first time they show).
        text->Layout();
    }

    // The heads-up display.
    auto* counters = scene.CreateObject("Counters")->AddComponent<Counters>();
    GameObject* score = scene.CreateObject("Score", root);
    Place(score, {0, 850}, {600, 120});
    counters->score = score->AddComponent<Text>();
    counters->score->SetFontSize(96);
    GameObject* balls = scene.CreateObject("Balls", root);
    Place(balls, {0, 0}, {200, 80});
    counters->balls = balls->AddComponent<Text>();
    GameObject* bar = scene.CreateObject("Progress", root);
    Place(bar, {0, 700}, {800, 80});
    auto* barLayout = bar->AddComponent<HorizontalLayoutGroup>();
    barLayout->SetSpacing(12);
    barLayout->SetChildAlignment(UIAlignment::MiddleCenter);
    for (int i = 0; i < 8; ++i)
    {
        GameObject* zone = scene.CreateObject("Zone", &bar->transform());
        Place(zone, {0, 0}, {60, 40});
        zone->AddComponent<Image>();
    }
    GameObject* hand = scene.CreateObject("Hand", root);
    Place(hand, {0, -300}, {120, 120});
    hand->AddComponent<Image>();
    std::string err;
    auto controller = UIAnimatorController::FromJson(
        nlohmann::json::parse(
            R"({"states": [{"name": "Swipe", "clip": {"length": 1.2, "loop": true, "curves": [
            {"property": "anchoredPosition.x", "keys": [[0, -200], [0.6, 200], [1.2, -200]], "interpolation": "smooth"},
            {"property": "scale", "keys": [[0, 1], [0.6, 0.8], [1.2, 1]]}]}}]})"),
        "hand", err);
    hand->AddComponent<UIAnimator>()->SetController(controller);
    return hud;
}

void BM_UIFrame(benchmark::State& state)
{
    Hud hud = BuildHud();
    for (int i = 0; i < 120; ++i)
        hud.engine->Step(1.0f / 60.0f);
    const long long before = KfTest::HeapAllocations();
    for (auto _ : state)
        hud.engine->Step(1.0f / 60.0f);
    const long long allocations = KfTest::HeapAllocations() - before;
    state.counters["quads"] = static_cast<double>(hud.render->DrawList().Size());
    state.counters["batches"] = static_cast<double>(hud.render->DrawList().Batches().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state)
{
    Hud hud = BuildHud();
    hud.engine->Step(1.0f / 60.0f);
    int i = 0;
    UIRaycastHit hit;
    for (auto _ : state)
    {
        ++i;
        benchmark::DoNotOptimize(UIRaycaster::RaycastTop(
            {static_cast<float>((i * 37) % 540), static_cast<float>((i * 53) % 960)}, hit));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_TextRelayout(benchmark::State& state)
{
    Hud hud = BuildHud();
    hud.engine->Step(1.0f / 60.0f);
    GameObject* object =
        hud.engine->scene().CreateObject("Paragraph", &hud.engine->scene().Find("Canvas")->transform());
    Place(object, {0, 0}, {500, 400});
    auto* text = object->AddComponent<Text>();
    const std::string a = "The quick brown fox jumps over the lazy dog, again and again.";
    const std::string b = "Pack my box with five dozen liquor jugs, then do it once more.";
    int i = 0;
    for (auto _ : state)
    {
        text->SetText((++i & 1) ? a : b);
        benchmark::DoNotOptimize(text->Layout().lines);
    }
}
BENCHMARK(BM_TextRelayout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
