/*
 * Steps small physics scenes forward and checks when bodies move, rest, leave the world or repeat
 * exactly. The fixture tests place balls and mostly a static floor, advance time with Steps, then
 * read transforms, velocities and contacts back. The determinism test leaves the fixture aside:
 * RunPile builds its own engine and physics world, steps it by hand and returns the final
 * positions, so two runs can be compared number by number.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <memory>

namespace
{
using KfTest::ContactRecorder;
using KfTest::PhysicsFixture;

class SimulationTest : public PhysicsFixture
{
};

TEST_F(SimulationTest, AutomaticSimulationOffFreezesEverything)
{
    StaticBox("Floor");
    Orvel::GameObject* flying = Ball("Flying", {0.0f, 20.0f, 0.0f});
    BodyOf(flying).SetVelocity({3.0f, 12.0f, 1.0f});
    Orvel::GameObject* faller = Ball("Faller", {5.0f, 1.0f, 0.0f});
    auto* log = faller->AddComponent<ContactRecorder>();
    // Enough steps to get both balls moving, yet few enough that the faller has not reached the
    // floor: the contact list must still be empty below.
    Steps(5);
    const glm::vec3 position = flying->transform().Position();
    const glm::vec3 velocity = BodyOf(flying).Velocity();
    const glm::vec3 fallerPosition = faller->transform().Position();

    Orvel::Physics::SetAutoSimulation(false);
    EXPECT_FALSE(Orvel::Physics::AutoSimulation());
    Steps(100);
    // Compared exactly, without tolerance, because a frozen world must not touch these values at
    // all.
    EXPECT_EQ(flying->transform().Position(), position);
    EXPECT_EQ(BodyOf(flying).Velocity(), velocity);
    EXPECT_EQ(faller->transform().Position(), fallerPosition);
    EXPECT_TRUE(log->contacts.empty()) << "no contacts while frozen";

    // The flight resumes where it stopped.
    Orvel::Physics::SetAutoSimulation(true);
    Steps(1);
    // Only one step of gravity may show. If the 100 frozen steps were caught up on resuming, the
    // drop in speed would be about 101 times as large.
    EXPECT_NEAR(BodyOf(flying).Velocity().y, velocity.y - 9.81f * kStep, 1e-4f);
    EXPECT_NEAR(flying->transform().Position().x, position.x + velocity.x * kStep, 1e-4f);
    Steps(60);
    // The faller's landing is the one contact recorded.
    EXPECT_EQ(log->contacts.size(), 1u);
}

TEST_F(SimulationTest, DeactivatingRemovesFromTheWorldAndReactivatingAddsBack)
{
    StaticBox("Floor");
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
    Steps(5);
    // The floor has no rigidbody, so the ball alone is counted.
    EXPECT_EQ(physics().BodyCount(), 1);
    ball->SetActive(false);
    EXPECT_EQ(physics().BodyCount(), 0);
    // A body dropped where the inactive ball is falls through to the floor.
    Orvel::GameObject* other = Ball("Other", {0.0f, 3.0f, 0.0f});
    Steps(100);
    // 0.5 is a ball resting on the floor. Had the inactive ball's collider stayed behind at height
    // 0.5, this one would have stopped on top of it near 1.5.
    EXPECT_NEAR(other->transform().Position().y, 0.5f, 0.05f);

    // The second ball has to leave first, as it lies straight below the spot where the first one
    // comes back.
    other->SetActive(false);
    // Moved while out of the world, so reactivation has to start from the new position and not
    // from the one it left with.
    ball->transform().SetPosition({0.0f, 4.0f, 0.0f});
    ball->SetActive(true);
    EXPECT_EQ(physics().BodyCount(), 1);
    Steps(100);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f) << "back in the world, it lands on the floor";
}

TEST_F(SimulationTest, AColliderWithoutABodyIsStaticAndCollidersFollowTheirBody)
{
    Orvel::GameObject* floor = StaticBox("Floor");
    auto* floorCollider = floor->GetComponent<Orvel::BoxCollider>();
    EXPECT_EQ(floorCollider->AttachedRigidbody(), nullptr);
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
    auto* sphere = ball->GetComponent<Orvel::SphereCollider>();
    EXPECT_EQ(sphere->AttachedRigidbody(), &BodyOf(ball));

    // Without its body the ball's collider is static: it stays in the air.
    BodyOf(ball).SetEnabled(false);
    EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
    Steps(20);
    EXPECT_EQ(ball->transform().Position().y, 5.0f);
    Orvel::GameObject* dropped = Ball("Dropped", {0.0f, 7.0f, 0.0f});
    Steps(100);
    // The static ball's centre is at 5.0, and two radii of 0.5 put the upper centre at 6.0.
    EXPECT_NEAR(dropped->transform().Position().y, 6.0f, 0.05f) << "lands on the static ball";

    // Moved under another body, the collider belongs to that body.
    ball->transform().SetParent(&dropped->transform());
    // The ball's own body is still disabled, so the lookup passes it over and reaches the
    // parent's.
    EXPECT_EQ(sphere->AttachedRigidbody(), &BodyOf(dropped));
}

/// Positions of a small pile of balls and boxes after the given steps, in a fresh engine.
std::vector<glm::vec3> RunPile(int steps)
{
    Orvel::Engine engine;
    auto* world = engine.AddSystem(std::make_unique<Orvel::PhysicsWorld>(Orvel::PhysicsSettings{}));
    Orvel::Scene& scene = engine.scene();
    Orvel::GameObject* floor = scene.CreateObject("Floor");
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<Orvel::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    std::vector<Orvel::GameObject*> objects;
    for (int i = 0; i < 24; ++i)
    {
        Orvel::GameObject* o = scene.CreateObject("Body" + std::to_string(i));
        const float f = static_cast<float>(i);
        // Start poses are plain functions of the index, with no random source. Body 0 starts at
        // (-3, 1, 0) and body 23 at (3.9, 26.3, 3.91).
        o->transform().SetPosition({0.3f * f - 3.0f, 1.0f + 1.1f * f, 0.17f * f});
        o->transform().SetEulerAngles({7.0f * f, 13.0f * f, 0.0f});
        auto* body = o->AddComponent<Orvel::Rigidbody>();
        body->SetMass(1.0f + 0.1f * f);
        // Odd indices get spheres and even ones boxes, so the pile mixes both kinds of contact.
        if (i % 2)
            o->AddComponent<Orvel::SphereCollider>()->SetRadius(0.4f);
        else
            o->AddComponent<Orvel::BoxCollider>()->SetSize({0.8f, 0.5f, 1.2f});
        body->SetVelocity({0.5f * std::sin(f), 0.0f, 0.5f * std::cos(f)});
        objects.push_back(o);
    }
    for (int i = 0; i < steps; ++i)
        world->Simulate(0.02f);
    std::vector<glm::vec3> positions;
    for (auto* o : objects)
        positions.push_back(o->transform().Position());
    return positions;
}

TEST(SimulationDeterminismTest, TheSameInputsGiveTheSamePositionsAfterAThousandSteps)
{
    const std::vector<glm::vec3> first = RunPile(1000);
    const std::vector<glm::vec3> second = RunPile(1000);
    ASSERT_EQ(first.size(), second.size());
    // Exact equality is the point here: a tolerance would hide small differences in the order of
    // the arithmetic.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "body " << i;
    // Guards against an empty success: a pile that never moved would also repeat exactly. Ten
    // steps cover 0.2 s, a thousand cover 20 s.
    const std::vector<glm::vec3> early = RunPile(10);
    EXPECT_NE(early[23], first[23]) << "the pile did move";
}

} // namespace
