// The core math helpers on their per-frame paths: easing curves and waves, half-life smoothing, the
// closest-point solver, rotation records, the smoothed transform and camera blends. Each also reports the
// heap allocations made per call once warm (expected: 0).

#include "core/math/CameraBlend.h"
#include "core/math/Easing.h"
#include "core/math/ICamera.h"
#include "core/math/MathHelper.h"
#include "core/math/Rotation3d.h"
#include "core/math/SimEqSolver.h"
#include "core/math/SmoothedTransform.h"
#include "engine/runtime/Engine.h"

#include "tests/support/HeapCounter.h"

#include <benchmark/benchmark.h>
#include <glm/ext/quaternion_trigonometric.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
using KorvaEngine::Easing;
using KorvaEngine::MathHelper;

// Runs the loop body and reports allocations per iteration.
class AllocationCounter
{
public:
    // Counting starts at construction, so declare this after the set-up and any warm-up call, just
    // before the loop. Locals declared earlier are destroyed after it has reported, so their
    // clean-up is not counted.
    explicit AllocationCounter(benchmark::State& state) : _state(state), _start(KfTest::HeapAllocations()) {}
    ~AllocationCounter()
    {
        // The destructor runs once the loop is over, when the iteration count is final. The
        // minimum of 1 avoids dividing by zero if the loop never ran.
        _state.counters["allocs_per_iter"] =
            benchmark::Counter(static_cast<double>(KfTest::HeapAllocations() - _start) /
                               static_cast<double>(std::max<long long>(1, _state.iterations())));
    }

private:
    benchmark::State& _state;
    long long _start;
};

void BM_EasingAllCurves(benchmark::State& state)
{
    float t = 0.0f;
    AllocationCounter count(state);
    for (auto _ : state)
    {
        float sum = 0.0f;
        // The bounds cover the values 0 to 21, which is the 22 used for the item count below; the
        // two must change together.
        for (int curve = 0; curve <= 21; ++curve)
            sum += Easing::CalculateTime(static_cast<Easing::EaseType>(curve), t, 1.0f);
        benchmark::DoNotOptimize(sum);
        // The time sweeps from 0 to about 1 in steps of 0.001 and starts again, so the curves are
        // sampled along their length and not at one point.
        t = t >= 1.0f ? 0.0f : t + 0.001f;
    }
    state.SetItemsProcessed(state.iterations() * 22);
}
BENCHMARK(BM_EasingAllCurves);

void BM_WaveVec3(benchmark::State& state)
{
    float t = 0.0f;
    AllocationCounter count(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Easing::Wave(Easing::EaseType::EaseInOutSine, t, 4.0f, glm::vec3(0.0f),
                                              glm::vec3(1.0f, 2.0f, 3.0f), 3, Easing::FadeType::InOut));
        // Wrapping keeps the step meaningful: from 524288 upwards a float is too coarse for adding
        // 0.016 to change it.
        t = t >= 1000.0f ? 0.0f : t + 0.016f;
    }
}
BENCHMARK(BM_WaveVec3);

void BM_LambdaApproach(benchmark::State& state)
{
    glm::vec3 v(0.0f);
    // The constructor takes w first, so this is the identity rotation.
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat target = glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    AllocationCounter count(state);
    for (auto _ : state)
    {
        // Each result is the next call's starting value, so both move closer to their targets as
        // the run goes on.
        v = MathHelper::LambdaApproach(v, glm::vec3(10.0f), 0.25f, 1.0f / 60.0f);
        q = MathHelper::LambdaApproach(q, target, 0.25f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_LambdaApproach);

void BM_ClosestPointOnLines(benchmark::State& state)
{
    float a = 0.0f;
    float b = 0.0f;
    glm::vec3 pointB(0.0f, 1.0f, 5.0f);
    // A first call before counting keeps any one-time allocation out of the result.
    MathHelper::ClosestPointOnLines(glm::vec3(0.0f), glm::vec3(1, 0, 0), pointB, glm::vec3(0, 0, 1), a, b);
    AllocationCounter count(state);
    for (auto _ : state)
    {
        // Moving the point gives each call a new input, so the work cannot be lifted out of the
        // loop.
        pointB.x += 0.001f;
        benchmark::DoNotOptimize(MathHelper::ClosestPointOnLines(glm::vec3(0.0f), glm::vec3(1, 0.2f, 0),
                                                                 pointB, glm::vec3(0, 0.3f, 1), a, b));
    }
}
BENCHMARK(BM_ClosestPointOnLines);

void BM_SolveSystem(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MathHelper::SimEqSolver solver(n);
    // Each row holds n coefficients and, in the extra last column, the right-hand side.
    MathHelper::SimEqSolver::Matrix m(n, n + 1);
    // The diagonal outweighs the rest of its row, so the system has a single solution. For n = 2
    // the rows are 4, 1/2, 1/3 and 1/2, 5, 1/4.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= n; ++c)
            m(r, c) = r == c ? 4.0f + static_cast<float>(r) : 1.0f / static_cast<float>(1 + r + c);
    // Solving once at this size first leaves only the repeated cost to be counted.
    solver.Solve(m);
    AllocationCounter count(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(solver.Solve(m));
}
BENCHMARK(BM_SolveSystem)->Arg(2)->Arg(4)->Arg(8);

void BM_Rotation3dSetForward(benchmark::State& state)
{
    KorvaEngine::Rotation3d rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    float angle = 0.0f;
    AllocationCounter count(state);
    for (auto _ : state)
    {
        angle += 0.01f;
        // The direction is slightly longer than 1 (about 1.005), so the input is not unit length.
        // Rotating a vector straight afterwards makes each iteration pay for both setting and
        // using the rotation.
        rotation._pForward(glm::vec3(std::sin(angle), 0.1f, std::cos(angle)));
        benchmark::DoNotOptimize(rotation.RotateVector(glm::vec3(1.0f, 2.0f, 3.0f)));
    }
}
BENCHMARK(BM_Rotation3dSetForward);

// A frame of N followers, each smoothing all six channels towards one moving target.
void BM_SmoothedTransformFrame(benchmark::State& state)
{
    Orvel::Engine engine;
    Orvel::GameObject* target = engine.scene().CreateObject("Target");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
    {
        auto* smoothed =
            engine.scene().CreateObject("Follower")->AddComponent<KorvaEngine::SmoothedTransform>();
        smoothed->SetTarget(&target->transform());
        const KorvaEngine::SmoothedTransform::SmoothingSpec smoothing{
            KorvaEngine::SmoothedTransform::ESmoothingType::LAMBDA, 0.2f};
        // All six channels get the same smoothing, so none is left out of the measured work.
        smoothed->_smoothingSpecPosX = smoothed->_smoothingSpecPosY = smoothed->_smoothingSpecPosZ =
            smoothing;
        smoothed->_smoothingSpecRotX = smoothed->_smoothingSpecRotY = smoothed->_smoothingSpecRotZ =
            smoothing;
    }
    // One step before counting lets the new components do any first-frame work outside the
    // measurement.
    engine.Step(1.0f / 60.0f);
    float x = 0.0f;
    AllocationCounter count(state);
    for (auto _ : state)
    {
        x += 0.1f;
        target->transform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        engine.Step(1.0f / 60.0f);
    }
    // Iterations times n is the number of follower updates; as an inverted rate it becomes seconds
    // per follower. A step of 50 us with 1000 followers gives 50n. The whole engine step is
    // included, not just the smoothing.
    state.counters["ns_per_follower"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SmoothedTransformFrame)->Arg(1000);

// A camera that only stores its values, so the blend is timed without an engine or a scene behind
// it.
class PlainCamera : public KorvaEngine::ICamera
{
public:
    glm::vec3 Position() const override { return _position; }
    void SetPosition(const glm::vec3& value) override { _position = value; }
    glm::quat Rotation() const override { return _rotation; }
    void SetRotation(const glm::quat& value) override { _rotation = value; }
    float NearClip() const override { return _near; }
    void SetNearClip(float value) override { _near = value; }
    float FarClip() const override { return _far; }
    void SetFarClip(float value) override { _far = value; }
    float FieldOfView() const override { return _fov; }
    void SetFieldOfView(float value) override { _fov = value; }
    int PixelWidth() const override { return 1280; }
    int PixelHeight() const override { return 720; }

private:
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _near = 0.3f;
    float _far = 1000.0f;
    float _fov = 60.0f;
};

void BM_CameraBlendUpdate(benchmark::State& state)
{
    PlainCamera camera;
    PlainCamera goal;
    goal.SetPosition(glm::vec3(10.0f, 5.0f, 0.0f));
    goal.SetRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
    // The length of 1e9 s keeps the blend running: at 1/60 s per update it would take 60 billion
    // updates to finish, so the loop never measures a completed blend. Both cameras are declared
    // first and so outlive it.
    KorvaEngine::CameraBlend blend(&camera, KorvaEngine::CameraState(camera), KorvaEngine::CameraState(goal),
                                   1e9f, Easing::EaseType::EaseInOutSine);
    AllocationCounter count(state);
    for (auto _ : state)
        blend.Update(&goal, 1.0f / 60.0f);
}
BENCHMARK(BM_CameraBlendUpdate);
} // namespace

BENCHMARK_MAIN();
