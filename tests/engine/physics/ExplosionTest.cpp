/*
 * Checks the push of an explosion, first as a pure function and then as an impulse on a rigidbody.
 * The table calls ExplosionForceAt with fixed inputs and compares the three components. The body
 * tests read the velocity straight after AddExplosionForce, so they also show that the impulse
 * does not wait for a step.
 */
#include "engine/physics/Explosion.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace
{
using Orvel::ForceMode;

struct ExplosionCase
{
    const char* name;
    glm::vec3 body;
    float upwardsModifier;
    glm::vec3 expected; // for force 100 at the origin, radius 8
};

void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.name; }

class ExplosionTableTest : public ::testing::TestWithParam<ExplosionCase>
{
};

TEST_P(ExplosionTableTest, FallsOffLinearlyToTheRadius)
{
    const ExplosionCase& c = GetParam();
    const glm::vec3 push = Orvel::ExplosionForceAt(100.0f, glm::vec3(0.0f), 8.0f, c.upwardsModifier, c.body);
    EXPECT_NEAR(push.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(push.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(push.z, c.expected.z, 1e-4f);
}

// The push is 100 * (1 - distance / 8), so 4 units away gives 50 and 1 unit gives 87.5. The upward
// modifier bends the direction but leaves the distance alone: at x = 7.9 the falloff stays 1 -
// 7.9/8, a push of 1.25 along (7.9, 0.25, 0) normalised.
INSTANTIATE_TEST_SUITE_P(
    Table, ExplosionTableTest,
    ::testing::Values(ExplosionCase{"halfway_inside", {4.0f, 0.0f, 0.0f}, 0.0f, {50.0f, 0.0f, 0.0f}},
                      ExplosionCase{"near_the_centre", {0.0f, 0.0f, -1.0f}, 0.0f, {0.0f, 0.0f, -87.5f}},
                      ExplosionCase{"at_the_radius", {8.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
                      ExplosionCase{"beyond_the_radius", {0.0f, 12.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
                      // Centre lowered by 4: direction (3, 4, 0) / 5, falloff 1 - 3/8.
                      ExplosionCase{"upward_modifier_lifts", {3.0f, 0.0f, 0.0f}, 4.0f, {37.5f, 50.0f, 0.0f}},
                      ExplosionCase{"modifier_does_not_widen_the_radius", {7.9f, 0.0f, 0.0f}, 0.25f,
                                    {1.24937f, 0.03954f, 0.0f}},
                      ExplosionCase{"at_the_centre_pushes_up", {0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 100.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

class ExplosionBodyTest : public KfTest::PhysicsFixture
{
};

TEST_F(ExplosionBodyTest, TheImpulseModeChangesVelocityByThePushOverTheMass)
{
    // The game's explosive ball: force 100, radius 32, upward modifier 0.25, centred on the target.
    Orvel::Rigidbody& body = BodyOf(Ball("Target", {0.0f, 10.0f, 4.0f}, 0.5f, 2.0f));
    body.SetUseGravity(false);
    ASSERT_TRUE(body.AddExplosionForce(100.0f, {0.0f, 10.0f, 0.0f}, 32.0f, 0.25f, ForceMode::Impulse));
    const glm::vec3 expected = Orvel::ExplosionForceAt(100.0f, {0.0f, 10.0f, 0.0f}, 32.0f, 0.25f, {0.0f, 10.0f, 4.0f});
    // The ball weighs 2, so half the push arrives as velocity. At 4 of 32 units the push is 87.5,
    // nearly all of it along z.
    EXPECT_NEAR(body.Velocity().z, expected.z / 2.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, expected.y / 2.0f, 1e-4f);
    EXPECT_GT(body.Velocity().y, 0.0f);

    // At 40 units the ball lies beyond the radius of 32. The call still returns true, although it
    // adds no velocity.
    Orvel::Rigidbody& far = BodyOf(Ball("Far", {0.0f, 10.0f, 40.0f}));
    far.SetUseGravity(false);
    ASSERT_TRUE(far.AddExplosionForce(100.0f, {0.0f, 10.0f, 0.0f}, 32.0f, 0.25f, ForceMode::Impulse));
    EXPECT_EQ(far.Velocity(), glm::vec3(0.0f));
}

TEST_F(ExplosionBodyTest, KinematicBodiesIgnoreExplosionsUntilTheyTurnDynamic)
{
    Orvel::Rigidbody& body = BodyOf(Box("Block", {2.0f, 10.0f, 0.0f}, glm::vec3(1.0f)));
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.AddExplosionForce(100.0f, {0.0f, 10.0f, 0.0f}, 8.0f, 0.0f, ForceMode::Impulse);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    // Made dynamic inside the same frame (as a target hit by a ball): the push takes at once.
    body.SetKinematic(false);
    body.AddExplosionForce(100.0f, {0.0f, 10.0f, 0.0f}, 8.0f, 0.0f, ForceMode::Impulse);
    // At 2 of 8 units the push is 100 * 0.75, and Box gives a mass of 1 by default.
    EXPECT_NEAR(body.Velocity().x, 75.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(body.Position().x, 2.0f + 75.0f * kStep, 1e-3f);
}

} // namespace
