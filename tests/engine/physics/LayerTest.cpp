/*
 * Checks which layers collide, both by asking the matrix directly and by watching bodies rest,
 * fall through or fire triggers. Layers and matrix entries are changed between steps, and the
 * following steps show the effect.
 */
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using KfTest::ContactRecorder;
using KfTest::PhysicsFixture;

class LayerTest : public PhysicsFixture
{
};

TEST_F(LayerTest, TheProjectSettingsLetBallsPassTargetsOnLayerNine)
{
    // settings/physics.json: layer 8 (balls) and 9 (targets while the player flies) do not collide.
    EXPECT_FALSE(Orvel::Physics::LayerCollides(8, 9));
    EXPECT_FALSE(Orvel::Physics::LayerCollides(9, 8));
    EXPECT_TRUE(Orvel::Physics::LayerCollides(8, 11));
    EXPECT_TRUE(Orvel::Physics::LayerCollides(0, 0));
    EXPECT_NEAR(Orvel::Physics::Gravity().y, -9.81f, 1e-6f);
}

TEST_F(LayerTest, ALayerChangeTakesEffectOnTheNextStep)
{
    Orvel::GameObject* target = Box("Target", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    // Kinematic, so the target hangs in place without a floor and does not sink under the ball.
    BodyOf(target).SetKinematic(true);
    target->SetLayer(11);
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 1.6f, 0.0f});
    ball->SetLayer(8);
    auto* log = ball->AddComponent<ContactRecorder>();
    Steps(50);
    ASSERT_EQ(log->contacts.size(), 1u);
    // The target's top is at y = 1 and the ball's radius is 0.5.
    EXPECT_NEAR(ball->transform().Position().y, 1.5f, 0.05f) << "resting on the target";

    target->SetLayer(9);
    // Thirty steps last 0.6 s, a free fall of about 1.8 units, enough to bring the ball from 1.5
    // to below zero.
    Steps(30);
    EXPECT_LT(ball->transform().Position().y, 0.0f) << "falls through once the target is on layer 9";
    EXPECT_EQ(log->contacts.size(), 1u);
}

TEST_F(LayerTest, TheMatrixCanBeChangedAtRunTime)
{
    StaticBox("Floor");
    Orvel::GameObject* ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
    ball->SetLayer(3);
    Steps(20);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);
    ASSERT_TRUE(Orvel::Physics::SetLayerCollision(0, 3, false));
    // Written as (0, 3) and read as (3, 0): a pair has one entry, whichever way round it is named.
    EXPECT_FALSE(Orvel::Physics::LayerCollides(3, 0));
    Steps(20);
    EXPECT_LT(ball->transform().Position().y, 0.0f);
    // Collisions back on: a second ball stands on the floor again.
    ASSERT_TRUE(Orvel::Physics::SetLayerCollision(3, 0, true));
    // Placed 3 units aside, since the first ball has already sunk below the floor's top.
    Orvel::GameObject* second = Ball("Second", {3.0f, 0.5f, 0.0f});
    second->SetLayer(3);
    Steps(20);
    EXPECT_NEAR(second->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(LayerTest, LayersOutsideTheRangeAreRefused)
{
    KfTest::LogCapture log;
    EXPECT_FALSE(Orvel::Physics::SetLayerCollision(0, 32, false));
    EXPECT_FALSE(Orvel::Physics::SetLayerCollision(-1, 0, false));
    // Counted before the reads below, so the two errors belong to the two refused writes.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2);
    EXPECT_FALSE(Orvel::Physics::LayerCollides(0, 32));
    EXPECT_TRUE(Orvel::Physics::LayerCollides(0, 31));
}

TEST_F(LayerTest, TriggersFollowTheMatrixToo)
{
    Orvel::GameObject* zone = StaticBox("Zone", {0.0f, 1.0f, 0.0f}, glm::vec3(2.0f));
    zone->GetComponent<Orvel::BoxCollider>()->SetTrigger(true);
    zone->SetLayer(5);
    auto* log = zone->AddComponent<ContactRecorder>();
    ASSERT_TRUE(physics().SetLayerCollision(5, 6, false));
    for (int layer : {6, 7})
    {
        Orvel::GameObject* ball = Ball("Layer" + std::to_string(layer), {0.0f, 1.0f, 0.0f});
        ball->SetLayer(layer);
        BodyOf(ball).SetUseGravity(false);
    }
    Steps(5);
    // Comparing the whole list also proves that the ball on layer 7 entered just once.
    EXPECT_EQ(log->triggers, std::vector<std::string>{"Layer7"});
}

} // namespace
