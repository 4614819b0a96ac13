// Frame cost of drawing a zone-sized scene: runway pieces, 100 balls, 300 blocks and buildings (about
// 500 drawn objects) plus a trail, an aiming line and a particle burst, at 1280x720 in a real window.
// Without a display it starts a private Xvfb with Mesa's software rasteriser (or run it under
// tools/xvfb-run-kf). BM_HeadlessFrame runs the same scene without a window, for the engine's own cost.
//
// Counters: fps (frames per second of wall time), draw_calls and triangles of the last frame, and
// allocs_per_frame (C++ allocations per frame once warm, the driver's included in the windowed case).

#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/window/Window.h"
#include "tests/support/HeapCounter.h"
#include "tests/support/VirtualDisplay.h"

#include <atomic>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace
{
using namespace Orvel;

/// Rolls the balls down the runway so their transforms change every frame, as in play.
class Roller : public Behaviour
{
public:
    // The step is a fixed 1/60 s, the same as the benchmarks pass to Engine::Step, so each run
    // moves the balls alike. A ball gains about 0.083 in z per frame and jumps back to -20 once
    // past 60, where the blocks begin; a full lap of 80 units takes about 960 frames.
    void OnFrameStep() override
    {
        glm::vec3 p = transform().Position();
        p.z += 5.0f * (1.0f / 60.0f);
        if (p.z > 60.0f)
            p.z = -20.0f;
        transform().SetPosition(p);
    }
};

std::shared_ptr<Material> MakeMaterial(const char* name, glm::vec4 colour)
{
    return std::make_shared<Material>(name, colour);
}

// Position and scale are local: world values for an object without a parent, relative to the
// ball's root for the ball meshes. Callers pass the same material to many objects, so the scene
// has few materials for its many renderers.
MeshRenderer* AddMesh(Scene& scene, const char* name, const char* mesh, glm::vec3 position, glm::vec3 scale,
                      const std::shared_ptr<Material>& material, Transform* parent = nullptr)
{
    GameObject* object = scene.CreateObject(name, parent);
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return renderer;
}

/// Builds the scene; returns the number of mesh renderers.
int BuildZone(Scene& scene)
{
    // Counted in the loop headers, one per AddMesh call: 20 + 100 + 300 + 80 = 500. The trail, the
    // line and the particles are not included.
    int meshes = 0;
    auto* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag(Camera::kMainCameraTag);
    cameraObject->transform().SetPosition({0, 6, -28});
    cameraObject->transform().SetEulerAngles({12, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetBackgroundColor({0.55f, 0.75f, 0.95f, 1});
    auto* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    FogSettings fog;
    fog.enabled = true;
    // Same colour as the camera background, so distant objects fade into it. The last buildings
    // stand at z = 214, 242 from the camera along z and so beyond the fog's end.
    fog.color = {0.55f, 0.75f, 0.95f, 1};
    fog.start = 60;
    fog.end = 220;
    Environment::SetFog(fog);

    const auto runway = MakeMaterial("Runway", {0.3f, 0.3f, 0.35f, 1});
    const auto ball = MakeMaterial("Ball Normal", {1.0f, 0.8f, 0.1f, 1});
    const auto explosive = MakeMaterial("Ball Explosive", {1.0f, 0.2f, 0.1f, 1});
    const auto block = MakeMaterial("Block", {0.2f, 0.5f, 0.9f, 1});
    const auto building = MakeMaterial("Building", {0.75f, 0.72f, 0.7f, 1});

    // Pieces 9.8 long at a spacing of 10 leave gaps of 0.2. Centred at -0.5 with height 1, their
    // tops lie at y = 0, the ground level for the rest of the scene.
    for (int i = 0; i < 20; ++i, ++meshes)
        AddMesh(scene, "Runway", "Box", {0, -0.5f, static_cast<float>(i) * 10.0f - 20.0f}, {30, 1, 9.8f},
                runway);

    auto spin = std::make_shared<AnimationClip>("Spin", 1.0f, true);
    // "Mesh" is the name of the child object created under each ball below, so the two names must
    // change together. The turn from 0 to 360 degrees ends in the orientation it began with, and
    // all 100 balls share this clip.
    spin->AddCurve({"Mesh", AnimatedProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {360, 0, 0}}}});
    for (int i = 0; i < 100; ++i, ++meshes)
    {
        GameObject* root = scene.CreateObject("Ball");
        root->transform().SetPosition(
            {static_cast<float>(i % 10) * 1.2f - 6.0f, 0.75f, static_cast<float>(i / 10) * 3.0f - 15.0f});
        // The root rolls while the animation turns its child, so parent and child transforms both
        // change every frame.
        root->AddComponent<Roller>();
        AddMesh(scene, "Mesh", "Sphere", {0, 0, 0}, glm::vec3(1.0f), i % 7 == 0 ? explosive : ball,
                &root->transform());
        auto* animation = root->AddComponent<Animation>();
        animation->SetClip(spin);
        animation->Play();
        if (i == 0)
        {
            auto* trail = root->AddComponent<TrailRenderer>();
            trail->SetLifetime(0.5f);
        }
    }

    for (int i = 0; i < 300; ++i, ++meshes)
    {
        // Four layers of 75 blocks, each 15 columns by 5 rows. Block 100 gets column 10, row 1,
        // layer 1, which puts it at x = 4.8, y = 1.55, z = 61.6.
        const int column = i % 15, row = (i / 15) % 5, layer = i / 75;
        auto* r = AddMesh(scene, "Block", "Box",
                          {static_cast<float>(column) * 1.6f - 11.2f,
                           0.5f + static_cast<float>(layer) * 1.05f, 60.0f + static_cast<float>(row) * 1.6f},
                          {1.5f, 1.0f, 1.5f}, block);
        // Recolours 30 of the 300 blocks through their own renderer instead of through the shared
        // `block` pointer.
        if (i % 10 == 0)
            r->Material()->SetColor({0.9f, 0.3f, 0.3f, 1});
    }

    for (int i = 0; i < 80; ++i, ++meshes)
    {
        // Even and odd i face each other across the runway at the same z, because i / 2 is equal
        // for both. The remainders vary height and distance without random numbers, so each run
        // draws the same scene. For i = 3 the height is 27, x is 31 and z is -14; half the height
        // as y stands the building on the ground.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float height = 8.0f + static_cast<float>((i * 37) % 23);
        AddMesh(scene, "Building", "Box",
                {side * (28.0f + static_cast<float>((i * 13) % 9)), height * 0.5f,
                 static_cast<float>(i / 2) * 6.0f - 20.0f},
                {8, height, 5}, building);
    }

    auto* arrow = scene.CreateObject("Arrow")->AddComponent<LineRenderer>();
    arrow->SetUseWorldSpace(false);
    arrow->SetPositions({{0, 0.8f, -14}, {0, 0.8f, 40}});
    arrow->SetWidth(0.3f);
    auto* effect = scene.CreateObject("Pick Effect")->AddComponent<ParticleSystem>();
    effect->SetLooping(true);
    // At 200 particles per second living 0.5 to 1 s, roughly 150 are alive at a time. The 60
    // warm-up frames cover one second, the longest lifetime, so the number has levelled off before
    // measuring starts.
    effect->SetRateOverTime(200.0f);
    effect->SetStartLifetime({0.5f, 1.0f});
    return meshes;
}

// Call it after the timing loop, when state.iterations() is final, and while the engine that owns
// `render` still exists.
void Report(benchmark::State& state, RenderSystem& render, long long allocations, int meshes)
{
    // A rate counter divides by the time the benchmark is measured in: wall time for
    // BM_RenderFrame through UseRealTime, CPU time for BM_HeadlessFrame.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = render.DrawCalls();
    state.counters["triangles"] = static_cast<double>(render.Stats().triangles);
    state.counters["meshes"] = meshes;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_RenderFrame(benchmark::State& state)
{
    std::string reason;
    // Has to come before Window::Create, which needs a display to open on. SkipWithError does not
    // leave the function, hence the explicit returns.
    if (!KfTest::VirtualDisplay::Acquire(reason))
    {
        state.SkipWithError(("no display: " + reason).c_str());
        return;
    }
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    // Neither vsync nor a frame cap may hold frames back, or the result would show the waiting
    // time instead of the drawing cost.
    settings.vsync = false;
    settings.frameRateCap = 0;
    auto window = Window::Create(settings);
    if (!window)
    {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    int meshes = 0;
    long long allocations = 0;
    {
        // The block ends the engine and its render system while `window` is still held; `render`
        // is a plain pointer into that engine, so Report is called inside.
        Engine engine;
        auto* render = engine.AddSystem(std::make_unique<RenderSystem>(window));
        meshes = BuildZone(engine.scene());
        for (int i = 0; i < 60; ++i)
            engine.Step(1.0f / 60.0f);
        const long long before = KfTest::HeapAllocations();
        for (auto _ : state)
            engine.Step(1.0f / 60.0f);
        // Read before Report, whose counters allocate too. The warm-up frames ran before the first
        // reading, so their first-use allocations are left out.
        allocations = KfTest::HeapAllocations() - before;
        Report(state, *render, allocations, meshes);
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_HeadlessFrame(benchmark::State& state)
{
    Engine engine;
    auto* render = engine.AddSystem(std::make_unique<RenderSystem>());
    const int meshes = BuildZone(engine.scene());
    for (int i = 0; i < 60; ++i)
        engine.Step(1.0f / 60.0f);
    const long long before = KfTest::HeapAllocations();
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    // The difference is computed as an argument, before Report's body runs, so the counters' own
    // allocations stay out of it.
    Report(state, *render, KfTest::HeapAllocations() - before, meshes);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
