// The physics step of two busy scenes, in our world and in the same world built directly on Bullet, so the
// two are measured side by side in one run:
//   BM_PhysicsStep / BM_BareBulletStep    balls rolling across a walled floor into stacks of boxes;
//   BM_PhysicsSmash / BM_BareBulletSmash  the game's smash: 100 balls fired at the fire rate into the
//                                         stacks, from the first launch until the last ball is gone.
// Counters: the bodies awake, touching pairs, and the heap allocations per step (through malloc, so Bullet's
// and the C library's count too; zero once warm).

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

#include "bench/support/MallocCounter.h"
#include "tests/support/HeapCounter.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr int kStacks = 60;
constexpr int kStackHeight = 5;
constexpr float kArena = 24.0f; // half width of the walled floor
constexpr float kStep = 0.02f;
// The game's fire rate and the time a launched ball lives.
constexpr float kFireInterval = 0.15f;
constexpr float kBallLife = 3.0f;

/// One object of the benchmark scenes, so that our world and bare Bullet build exactly the same ones.
struct BodyDesc
{
    enum class Kind
    {
        StaticBox,
        Box,
        Ball,
    };
    Kind kind = Kind::Box;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f}; // boxes
    float radius = 0.5f;  // balls
};

/// The walled floor, 60 stacks of 5 boxes on a 10 x 6 grid, and `balls` balls in the lanes between them.
std::vector<BodyDesc> SceneBodies(int balls)
{
    std::vector<BodyDesc> descs;
    descs.push_back(
        {BodyDesc::Kind::StaticBox, {0.0f, -0.5f, 0.0f}, {2.0f * kArena + 2.0f, 1.0f, 2.0f * kArena + 2.0f}});
    for (float side : {-1.0f, 1.0f})
    {
        descs.push_back(
            {BodyDesc::Kind::StaticBox, {side * (kArena + 0.5f), 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f * kArena}});
        descs.push_back(
            {BodyDesc::Kind::StaticBox, {0.0f, 1.0f, side * (kArena + 0.5f)}, {2.0f * kArena, 2.0f, 1.0f}});
    }
    for (int s = 0; s < kStacks; ++s)
    {
        const float x = -18.0f + 4.0f * static_cast<float>(s % 10);
        const float z = -10.0f + 4.0f * static_cast<float>(s / 10);
        for (int level = 0; level < kStackHeight; ++level)
            descs.push_back({BodyDesc::Kind::Box, {x, 0.5f + static_cast<float>(level), z}});
    }
    for (int i = 0; i < balls; ++i)
        descs.push_back(
            {BodyDesc::Kind::Ball,
             {-20.0f + 4.0f * static_cast<float>(i % 10), 0.5f, -12.0f + 2.4f * static_cast<float>(i / 10)}});
    return descs;
}

/// Ball i's rolling velocity: every direction, 3 to 8 units per second.
glm::vec3 RollingVelocity(int i)
{
    const float f = static_cast<float>(i);
    const float speed = 3.0f + 5.0f * std::fmod(0.37f * f, 1.0f);
    return {speed * std::cos(2.4f * f), 0.0f, speed * std::sin(2.4f * f)};
}

/// Where smash ball i is fired from, and its velocity: from behind the last row into a column of stacks.
glm::vec3 LaunchPosition(int i)
{
    return {-18.0f + 4.0f * static_cast<float>(i % 10) + 0.3f * std::sin(static_cast<float>(i)), 1.0f, 16.0f};
}
glm::vec3 LaunchVelocity(int i)
{
    return {0.4f * std::cos(1.7f * static_cast<float>(i)), 2.0f, -20.0f};
}

void BuildScene(Orvel::Scene& scene, int balls)
{
    for (const BodyDesc& desc : SceneBodies(balls))
    {
        Orvel::GameObject* o = scene.CreateObject(desc.kind == BodyDesc::Kind::Ball  ? "Ball"
                                                  : desc.kind == BodyDesc::Kind::Box ? "Box"
                                                                                     : "Static");
        o->transform().SetPosition(desc.position);
        if (desc.kind != BodyDesc::Kind::StaticBox)
        {
            auto* body = o->AddComponent<Orvel::Rigidbody>();
            if (desc.kind == BodyDesc::Kind::Ball)
                body->SetAngularDrag(0.0f);
        }
        if (desc.kind == BodyDesc::Kind::Ball)
            o->AddComponent<Orvel::SphereCollider>()->SetRadius(desc.radius);
        else
            o->AddComponent<Orvel::BoxCollider>()->SetSize(desc.size);
    }
}

std::vector<Orvel::Rigidbody*> Balls(const Orvel::Scene& scene)
{
    std::vector<Orvel::Rigidbody*> balls;
    for (Orvel::GameObject* o : scene.Objects())
        if (o && o->Name() == "Ball")
            balls.push_back(o->GetComponent<Orvel::Rigidbody>());
    return balls;
}

/// Sets every ball rolling.
void StartBalls(const Orvel::Scene& scene)
{
    int i = 0;
    for (Orvel::Rigidbody* body : Balls(scene))
        body->SetVelocity(RollingVelocity(i++));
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

/// The smash: one ball fired every kFireInterval into the stacks, each gone kBallLife after its launch;
/// the steps run from the first launch until the last ball is gone.
constexpr int kSmashBalls = 100;
int LaunchStep(int ball)
{
    return static_cast<int>(std::lround(static_cast<float>(ball) * kFireInterval / kStep));
}
constexpr int kLifeSteps = static_cast<int>(kBallLife / kStep + 0.5f);
const int kSmashSteps = LaunchStep(kSmashBalls - 1) + kLifeSteps + 1;

std::int64_t AllAllocations()
{
    return KfBench::MallocAllocations() + static_cast<std::int64_t>(Orvel::BulletMemory::SystemAllocations());
}

void ReportAllocations(benchmark::State& state, std::int64_t before, long steps)
{
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(AllAllocations() - before) /
                                                       static_cast<double>(std::max(1L, steps)));
}

// ---------------------------------------------------------------------------------------------------------
// Our physics world

/// An engine with the scene's bodies, the stacks settled and asleep.
struct OurWorld
{
    explicit OurWorld(int balls)
    {
        Orvel::EngineSettings settings;
        settings.fixedDeltaTime = kStep;
        engine = std::make_unique<Orvel::Engine>(settings);
        world = engine->AddSystem(std::make_unique<Orvel::PhysicsWorld>(Orvel::PhysicsSettings{}));
        BuildScene(engine->scene(), balls);
        for (int i = 0; i < 200; ++i)
            engine->Step(kStep);
    }
    std::unique_ptr<Orvel::Engine> engine;
    Orvel::PhysicsWorld* world = nullptr;
};

void BM_PhysicsStep(benchmark::State& state)
{
    OurWorld ours(static_cast<int>(state.range(0)));
    StartBalls(ours.engine->scene());
    for (int i = 0; i < 10; ++i)
        ours.engine->Step(kStep);
    const std::int64_t before = AllAllocations();
    long steps = 0;
    for (auto _ : state)
    {
        ours.engine->Step(kStep);
        ++steps;
    }
    ReportAllocations(state, before, steps);
    state.counters["awake"] = AwakeBodies(ours.engine->scene());
    state.counters["touching"] = ours.world->TouchingPairCount();
    state.counters["bodies"] = ours.world->BodyCount();
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_PhysicsSmash(benchmark::State& state)
{
    OurWorld ours(kSmashBalls);
    std::vector<Orvel::Rigidbody*> balls = Balls(ours.engine->scene());
    for (Orvel::Rigidbody* ball : balls)
        ball->gameObject().SetActive(false);
    ours.engine->Step(kStep);
    const std::int64_t before = AllAllocations();
    int step = 0;
    int mostAwake = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < kSmashBalls; ++b)
        {
            if (step == LaunchStep(b))
            {
                Orvel::GameObject& o = balls[static_cast<std::size_t>(b)]->gameObject();
                o.transform().SetPosition(LaunchPosition(b));
                o.SetActive(true);
                balls[static_cast<std::size_t>(b)]->SetVelocity(LaunchVelocity(b));
            }
            else if (step == LaunchStep(b) + kLifeSteps)
                balls[static_cast<std::size_t>(b)]->gameObject().SetActive(false);
        }
        ours.engine->Step(kStep);
        ++step;
        if (step % 50 == 0)
            mostAwake = std::max(mostAwake, AwakeBodies(ours.engine->scene()));
    }
    ReportAllocations(state, before, step);
    state.counters["most_awake"] = mostAwake;
    state.counters["steps"] = step;
}
BENCHMARK(BM_PhysicsSmash)->Unit(benchmark::kMicrosecond)->Iterations(kSmashSteps);

// ---------------------------------------------------------------------------------------------------------
// The same scenes built directly on Bullet

btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

/// Bullet's stock world with our settings: Dbvt broadphase, 10 solver iterations, gravity -9.81, sleeping
/// below 0.1 (linear and angular) for 0.5 s, friction 0.6 combined as the mean, one step of exactly 0.02 s.
/// Bodies as our components make them: one shape each (box margin 0.04), inertia from the shape, angular
/// damping 1 - e^-0.05 for boxes and 0 for balls, continuous collision below the inner radius.
struct BareWorld
{
    explicit BareWorld(const std::vector<BodyDesc>& descs)
    {
        gCalculateCombinedFrictionCallback = &MeanFriction;
        gCalculateCombinedRestitutionCallback = &MeanRestitution;
        gDeactivationTime = 0.5f;
        dispatcher = std::make_unique<btCollisionDispatcher>(&configuration);
        world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
        world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world->getSolverInfo().m_numIterations = 10;
        world->setForceUpdateAllAabbs(false);
        for (const BodyDesc& desc : descs)
            Add(desc);
        for (int i = 0; i < 200; ++i)
            Step();
    }
    ~BareWorld()
    {
        for (auto& body : bodies)
            if (body->isInWorld())
                world->removeRigidBody(body.get());
        for (auto& object : statics)
            world->removeCollisionObject(object.get());
    }

    void Add(const BodyDesc& desc)
    {
        const btTransform pose(btQuaternion::getIdentity(),
                               btVector3(desc.position.x, desc.position.y, desc.position.z));
        if (desc.kind == BodyDesc::Kind::Ball)
            shapes.push_back(std::make_unique<btSphereShape>(desc.radius));
        else
        {
            const btVector3 half(0.5f * desc.size.x, 0.5f * desc.size.y, 0.5f * desc.size.z);
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(std::min(0.04f, 0.25f * std::min(half.x(), std::min(half.y(), half.z()))));
            shapes.push_back(std::move(box));
        }
        btCollisionShape* shape = shapes.back().get();
        if (desc.kind == BodyDesc::Kind::StaticBox)
        {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape);
            object->setWorldTransform(pose);
            object->setFriction(0.6f);
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world->addCollisionObject(object.get());
            object->forceActivationState(ISLAND_SLEEPING);
            statics.push_back(std::move(object));
            return;
        }
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        info.m_angularDamping = desc.kind == BodyDesc::Kind::Ball ? 0.0f : 1.0f - std::exp(-0.05f);
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setCcdMotionThreshold(0.5f);
        body->setCcdSweptSphereRadius(0.45f);
        if (desc.kind == BodyDesc::Kind::Ball)
            balls.push_back(body.get());
        world->addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }

    void Step() { world->stepSimulation(kStep, 0, kStep); }

    int Awake() const
    {
        int awake = 0;
        for (const auto& body : bodies)
            awake += body->isInWorld() && body->isActive() ? 1 : 0;
        return awake;
    }

    btDefaultCollisionConfiguration configuration;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;
};

void BM_BareBulletStep(benchmark::State& state)
{
    BareWorld bare(SceneBodies(static_cast<int>(state.range(0))));
    for (std::size_t i = 0; i < bare.balls.size(); ++i)
    {
        const glm::vec3 v = RollingVelocity(static_cast<int>(i));
        bare.balls[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        bare.balls[i]->activate(true);
    }
    for (int i = 0; i < 10; ++i)
        bare.Step();
    const std::int64_t before = AllAllocations();
    long steps = 0;
    for (auto _ : state)
    {
        bare.Step();
        ++steps;
    }
    ReportAllocations(state, before, steps);
    state.counters["awake"] = bare.Awake();
    state.counters["bodies"] = static_cast<double>(bare.bodies.size());
}
BENCHMARK(BM_BareBulletStep)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_BareBulletSmash(benchmark::State& state)
{
    BareWorld bare(SceneBodies(kSmashBalls));
    for (btRigidBody* ball : bare.balls)
        bare.world->removeRigidBody(ball);
    const std::int64_t before = AllAllocations();
    int step = 0;
    int mostAwake = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < kSmashBalls; ++b)
        {
            btRigidBody* ball = bare.balls[static_cast<std::size_t>(b)];
            if (step == LaunchStep(b))
            {
                const glm::vec3 p = LaunchPosition(b);
                const glm::vec3 v = LaunchVelocity(b);
                ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
                ball->setInterpolationWorldTransform(ball->getWorldTransform());
                ball->setLinearVelocity(btVector3(v.x, v.y, v.z));
                ball->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
                bare.world->addRigidBody(ball);
                ball->activate(true);
            }
            else if (step == LaunchStep(b) + kLifeSteps)
                bare.world->removeRigidBody(ball);
        }
        bare.Step();
        ++step;
        if (step % 50 == 0)
            mostAwake = std::max(mostAwake, bare.Awake());
    }
    ReportAllocations(state, before, step);
    state.counters["most_awake"] = mostAwake;
    state.counters["steps"] = step;
}
BENCHMARK(BM_BareBulletSmash)->Unit(benchmark::kMicrosecond)->Iterations(kSmashSteps);

/// One ray across the busy scene (300 boxes and range(0) balls) right after a step that moved the rolling
/// balls: the ray brings up to date only what game code changed since (here nothing), not every body.
/// The step itself is not timed.
void BM_RaycastAfterStep(benchmark::State& state)
{
    OurWorld ours(static_cast<int>(state.range(0)));
    Orvel::Engine& engine = *ours.engine;
    Orvel::PhysicsWorld* world = ours.world;
    StartBalls(engine.scene());
    for (int i = 0; i < 10; ++i)
        engine.Step(kStep);
    Orvel::RaycastHit hit;
    long hits = 0;
    const long before = KfTest::HeapAllocations();
    for (auto _ : state)
    {
        state.PauseTiming();
        engine.Step(kStep);
        state.ResumeTiming();
        hits += world->Raycast({-30.0f, 0.5f, -10.0f}, {1.0f, 0.0f, 0.05f}, hit, 100.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs/ray"] = benchmark::Counter(static_cast<double>(KfTest::HeapAllocations() - before),
                                                      benchmark::Counter::kAvgIterations);
    state.counters["awake"] = AwakeBodies(engine.scene());
    state.counters["bodies"] = world->BodyCount();
}
BENCHMARK(BM_RaycastAfterStep)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(2000);
} // namespace

BENCHMARK_MAIN();
