/*
 * Checks how a rigidbody moves under gravity, forces, drag, direct writes and parents, mostly
 * against values worked out by hand. Tests set up a body, run a known number of 0.02 s steps and
 * compare its position or velocity with the formula. Others cover the link between body and
 * transform in both directions, and how kinematic bodies push dynamic ones. The last tests check
 * shapes made of child colliders and scaled ones by the height at which they rest.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

namespace
{
using KfTest::PhysicsFixture;
using Orvel::ForceMode;

class RigidbodyMotionTest : public PhysicsFixture
{
};

TEST_F(RigidbodyMotionTest, FreeFallMatchesTheClosedForm)
{
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 100.0f, 0.0f});
    Orvel::Rigidbody& body = BodyOf(ball);
    const float g = physics().Gravity().y;
    int done = 0;
    for (int steps : {10, 50, 100})
    {
        // The counts are totals since the start, so only the difference is run: 10, then 40, then
        // 50 steps.
        Steps(steps - done);
        done = steps;
        const float t = steps * kStep;
        // The integrator is first order: its position runs ahead of the exact fall by |g| dt t / 2.
        const float tolerance = 0.5f * std::abs(g) * kStep * t + 1e-3f;
        EXPECT_NEAR(body.Position().y, 100.0f + 0.5f * g * t * t, tolerance) << "t = " << t;
        // Velocity gains g * dt in each step and has no such lead, so it gets a tight tolerance.
        EXPECT_NEAR(body.Velocity().y, g * t, 1e-3f) << "t = " << t;
        EXPECT_EQ(ball->transform().Position(), body.Position()) << "the transform follows the body";
    }
}

struct ForceCase
{
    const char* name;
    float mass;
    glm::vec3 amount;
    ForceMode mode;
    glm::vec3 expectedChange; // of velocity, after one step of 0.02 s
};

void PrintTo(const ForceCase& c, std::ostream* os)
{
    *os << c.name;
}

// PhysicsFixture is already a test class, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase>
{
};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays)
{
    const ForceCase& c = GetParam();
    Orvel::Rigidbody& body = BodyOf(Ball("Ball", {0.0f, 10.0f, 0.0f}, 0.5f, c.mass));
    body.SetUseGravity(false);
    // A starting velocity shows that a force adds to the motion instead of replacing it.
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(body.AddForce(c.amount, c.mode));
    // Impulses would show without a step, but running one lets the same check serve the modes that
    // act over time.
    Steps(1);
    const glm::vec3 change = body.Velocity() - glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(change.x, c.expectedChange.x, 1e-4f);
    EXPECT_NEAR(change.y, c.expectedChange.y, 1e-4f);
    EXPECT_NEAR(change.z, c.expectedChange.z, 1e-4f);
}

// The velocity change is amount / mass for an impulse (4 / 2 = 2) and amount / mass * dt for a
// force (10 / 2 * 0.02 = 0.1). An acceleration leaves out the mass (10 * 0.02 = 0.2), and a
// velocity change is taken as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceModeTest,
    ::testing::Values(
        ForceCase{"impulse_over_mass", 2.0f, {4.0f, 0.0f, -6.0f}, ForceMode::Impulse, {2.0f, 0.0f, -3.0f}},
        ForceCase{
            "impulse_on_a_light_body", 0.25f, {0.0f, 1.0f, 0.0f}, ForceMode::Impulse, {0.0f, 4.0f, 0.0f}},
        ForceCase{"velocity_change_ignores_mass",
                  5.0f,
                  {3.0f, 0.0f, 0.0f},
                  ForceMode::VelocityChange,
                  {3.0f, 0.0f, 0.0f}},
        ForceCase{"force_over_one_step", 2.0f, {10.0f, 0.0f, 0.0f}, ForceMode::Force, {0.1f, 0.0f, 0.0f}},
        ForceCase{"acceleration_over_one_step",
                  7.0f,
                  {0.0f, 0.0f, 10.0f},
                  ForceMode::Acceleration,
                  {0.0f, 0.0f, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyMotionTest, ImpulseIsInstantAndForceWaitsForTheStep)
{
    Orvel::Rigidbody& body = BodyOf(Ball("Ball", {0.0f, 10.0f, 0.0f}, 0.5f, 4.0f));
    body.SetUseGravity(false);
    body.AddForce({8.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // 8 / 4 = 2, readable before any step has run.
    EXPECT_FLOAT_EQ(body.Velocity().x, 2.0f);
    body.AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Force);
    EXPECT_FLOAT_EQ(body.Velocity().x, 2.0f);
    Steps(1);
    // The waiting force adds 100 / 4 * 0.02 = 0.5 in this step. The second step must leave the
    // speed at 2.5, which shows that the force was cleared after use.
    EXPECT_NEAR(body.Velocity().x, 2.0f + 100.0f / 4.0f * kStep, 1e-4f);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, 2.0f + 100.0f / 4.0f * kStep, 1e-4f) << "a force lasts one step";
}

TEST_F(RigidbodyMotionTest, DragDecaysVelocityExponentially)
{
    Orvel::Rigidbody& body = BodyOf(Ball("Ball", {0.0f, 10.0f, 0.0f}));
    body.SetUseGravity(false);
    body.SetDrag(1.5f);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    Steps(50);
    // Fifty steps make one second, so the speed falls to 10 * exp(-1.5), about 2.23.
    EXPECT_NEAR(body.Velocity().x, 10.0f * std::exp(-1.5f), 1e-3f);
}

TEST_F(RigidbodyMotionTest, GravitySwitchAndWorldGravity)
{
    Orvel::Rigidbody& floating = BodyOf(Ball("Floating", {0.0f, 10.0f, 0.0f}));
    Orvel::Rigidbody& falling = BodyOf(Ball("Falling", {5.0f, 10.0f, 0.0f}));
    floating.SetUseGravity(false);
    Steps(25);
    EXPECT_FLOAT_EQ(floating.Position().y, 10.0f);
    EXPECT_LT(falling.Position().y, 9.0f);

    ASSERT_TRUE(Orvel::Physics::SetGravity({0.0f, 0.0f, 2.0f}));
    // Clears the speed gained under the old gravity, so that one second under the new one gives
    // exactly 2 along z.
    falling.SetVelocity(glm::vec3(0.0f));
    floating.SetUseGravity(true);
    Steps(50);
    EXPECT_NEAR(falling.Velocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(floating.Velocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(floating.Velocity().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyMotionTest, TransformWritesTeleportAndKeepVelocity)
{
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 50.0f, 0.0f});
    Orvel::Rigidbody& body = BodyOf(ball);
    Steps(10);
    const glm::vec3 velocity = body.Velocity();
    ball->transform().SetPosition({20.0f, 80.0f, -5.0f});
    // The body reports the written position before a step has carried it over, so code that reads
    // the body and code that reads the transform agree.
    EXPECT_EQ(body.Position(), glm::vec3(20.0f, 80.0f, -5.0f)) << "a pending write is where the body goes";
    Steps(1);
    EXPECT_NEAR(body.Position().x, 20.0f, 1e-5f);
    EXPECT_NEAR(body.Position().z, -5.0f, 1e-5f);
    // Gravity changes the velocity first, and the new velocity then moves the body. Ten steps gave
    // about -1.96, so this step uses about -2.16 and ends near y = 79.957.
    EXPECT_NEAR(body.Position().y, 80.0f + (velocity.y - 9.81f * kStep) * kStep, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, velocity.y - 9.81f * kStep, 1e-4f);
}

TEST_F(RigidbodyMotionTest, PoseWritesMoveTheTransformAtOnce)
{
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 5.0f, 0.0f});
    Orvel::Rigidbody& body = BodyOf(ball);
    ASSERT_TRUE(body.SetPosition({3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(ball->transform().Position(), glm::vec3(3.0f, 4.0f, 5.0f));
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(body.SetRotation(turned));
    // For unit quaternions a dot product of 1 means the same rotation. The position is checked
    // again because turning must not undo the earlier move.
    EXPECT_NEAR(glm::dot(ball->transform().Rotation(), turned), 1.0f, 1e-5f);
    EXPECT_EQ(ball->transform().Position(), glm::vec3(3.0f, 4.0f, 5.0f));
}

TEST_F(RigidbodyMotionTest, KinematicBodyFollowsWritesAndPushesDynamicOnes)
{
    StaticBox("Floor");
    Orvel::GameObject* pusher = Box("Pusher", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f);
    BodyOf(pusher).SetKinematic(true);
    Orvel::GameObject* crate = Box("Crate", {1.6f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f);
    Steps(10);
    for (int i = 1; i <= 60; ++i)
    {
        // 0.05 units in a step of 0.02 s is a speed of 2.5. The pusher has to gain that speed from
        // the writes, or it would not shove the crate along.
        pusher->transform().SetPosition({0.05f * static_cast<float>(i), 0.5f, 0.0f});
        Steps(1);
        EXPECT_EQ(BodyOf(pusher).Position(), glm::vec3(0.05f * static_cast<float>(i), 0.5f, 0.0f));
    }
    // The pusher ends at x = 3 and both boxes are 1 wide, so the crate's centre should be near 4
    // or beyond. The bound leaves 0.1 for contact overlap.
    EXPECT_GT(crate->transform().Position().x, 3.0f + 0.9f) << "the crate stays ahead of the pusher";
    EXPECT_NEAR(BodyOf(pusher).Velocity().x, 2.5f, 1e-3f) << "its velocity is its motion";
    // A step without a write must bring the velocity back to zero, or the body would go on pushing
    // as if it still moved.
    Steps(1);
    EXPECT_NEAR(BodyOf(pusher).Velocity().x, 0.0f, 1e-4f) << "not moved in the last step";
}

TEST_F(RigidbodyMotionTest, MovePositionSweepsAKinematicBody)
{
    StaticBox("Floor");
    Orvel::Rigidbody& pusher = BodyOf(Box("Pusher", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f)));
    pusher.SetKinematic(true);
    Orvel::GameObject* crate = Box("Crate", {1.6f, 0.5f, 0.0f}, glm::vec3(1.0f));
    Steps(10);
    for (int i = 1; i <= 40; ++i)
    {
        // Does through the body what the previous test did through the transform, with the same
        // 0.05 per step and so the same speed of 2.5.
        pusher.MovePosition({0.05f * static_cast<float>(i), 0.5f, 0.0f});
        Steps(1);
    }
    EXPECT_NEAR(pusher.Velocity().x, 2.5f, 1e-3f);
    EXPECT_GT(crate->transform().Position().x, 2.0f + 0.9f);
}

TEST_F(RigidbodyMotionTest, BodiesUnderAMovingParentFollowIt)
{
    Orvel::GameObject* zone = scene().CreateObject("Zone");
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    // The zone is still at the origin, so local and world positions are the same when the parent
    // is set.
    ball->transform().SetParent(&zone->transform());
    BodyOf(ball).SetUseGravity(false);
    Orvel::GameObject* wall = StaticBox("Wall", {0.0f, 2.0f, 10.0f}, {4.0f, 4.0f, 1.0f});
    wall->transform().SetParent(&zone->transform());
    Steps(2);
    // A long jump of the parent must carry the ball along without being taken for motion: its
    // velocity stays zero and its local position unchanged.
    zone->transform().SetPosition({0.0f, 0.0f, -620.0f});
    Steps(1);
    EXPECT_NEAR(BodyOf(ball).Position().z, -620.0f, 1e-3f);
    EXPECT_NEAR(ball->transform().LocalPosition().z, 0.0f, 1e-3f);
    EXPECT_EQ(BodyOf(ball).Velocity(), glm::vec3(0.0f));
    Orvel::RaycastHit hit;
    ASSERT_TRUE(Orvel::Physics::Raycast({0.0f, 2.0f, -620.0f}, {0.0f, 0.0f, 1.0f}, hit, 50.0f));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
    // The wall has no body and must follow its parent too. Its near face is at 10 - 0.5 = 9.5 from
    // the zone.
    EXPECT_NEAR(hit.point.z, -620.0f + 9.5f, 1e-3f);
}

TEST_F(RigidbodyMotionTest, ChildCollidersFormOneBody)
{
    StaticBox("Floor");
    Orvel::GameObject* root = scene().CreateObject("Dumbbell");
    root->transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto* body = root->AddComponent<Orvel::Rigidbody>();
    // The ends carry colliders but no bodies of their own, so both must attach to the Rigidbody on
    // the root.
    for (float x : {-1.0f, 1.0f})
    {
        Orvel::GameObject* end = scene().CreateObject("End", &root->transform());
        end->transform().SetLocalPosition({x, 0.0f, 0.0f});
        end->AddComponent<Orvel::SphereCollider>()->SetRadius(0.5f);
    }
    Steps(150);
    std::vector<Orvel::SphereCollider*> ends;
    root->GetComponentsInChildren(ends);
    ASSERT_EQ(ends.size(), 2u);
    for (auto* end : ends)
    {
        EXPECT_EQ(end->AttachedRigidbody(), body);
        EXPECT_NEAR(end->transform().Position().y, 0.5f, 0.05f) << "both ends rest on the floor";
    }
    // The ends stay 2 apart, as they were built, because they are parts of one rigid shape.
    EXPECT_NEAR(std::abs(ends[0]->transform().Position().x - ends[1]->transform().Position().x), 2.0f, 1e-3f);
}

TEST_F(RigidbodyMotionTest, ScaledCollidersAreScaled)
{
    StaticBox("Floor");
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 3.0f, 0.0f}, 0.5f);
    ball->transform().SetLocalScale(glm::vec3(3.0f));
    Steps(150);
    // The radius of 0.5 times the scale of 3 puts the resting centre at 1.5.
    EXPECT_NEAR(ball->transform().Position().y, 1.5f, 0.05f);
    // Shrinking the settled ball leaves its bottom 1 unit above the floor, so it has to start
    // falling again and come to rest at its plain radius.
    ball->transform().SetLocalScale(glm::vec3(1.0f));
    Steps(150);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
}

} // namespace
