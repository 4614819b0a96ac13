/*
 * Checks how the player ball and the balls following it move, collect pickups, spin, launch and
 * return to their template pool. Both fixtures load the scene, start play without the aiming pause
 * and add normal balls behind the scene's own ball, which stands first in the roster. Movement
 * tests set positions and states by hand and call UpdateBallPosition once, so the expected place
 * can be calculated. Tests of gravity, spin and clean-up advance frames or time instead, because
 * those results come from the running scene.
 */
#include "tests/game/GameSceneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;
using eBallType = GD::eBallType;

class BallTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene();
        PlayWithoutAimingPause();
        game()->AddBall(eBallType::NORMAL);
        // Index 0 is the scene's own ball, so the ball just added is at index 1.
        _follower = game()->_pBalls()[1].Get();
    }

    /// A pickup object with a trigger volume and the tag.
    Orvel::Collider* MakePickup(const std::string& tag)
    {
        // The pickup gets no position, because the tests hand its collider straight to
        // SendTriggerEnter instead of waiting for an overlap.
        Orvel::GameObject* pickup = scene().CreateObject("Pickup");
        pickup->SetTag(tag);
        auto* collider = pickup->AddComponent<Orvel::SphereCollider>();
        collider->SetTrigger(true);
        return collider;
    }

    Ball* _follower = nullptr;
};

// One row per state of the player ball; the follower itself stays ON_RUNWAY at the start of each
// case.
struct FollowCase
{
    eBallState playerState;
    float distanceBehind; // negative: no movement
    // Multiplies the player ball's forward speed to give the share of the gap closed per second.
    float rate;
    // True when the height jumps to the runway's 0.75 in one step; otherwise it is eased like x
    // and z.
    bool holdsRunwayHeight;
};

TEST_F(BallTest, AFollowerClosesOnTheBallAheadByThePlayerBallsState)
{
    const FollowCase cases[] = {
        {eBallState::ON_RUNWAY, 1.0f, 0.25f, true},
        {eBallState::LAUNCHING, 2.5f, 0.1f, true},
        {eBallState::MOVING_LEVEL, 2.0f, 4.0f, false},
        {eBallState::LAUNCHED, -1.0f, 0.0f, false},
    };
    const float s = Orvel::Time::fixedDeltaTime();
    const glm::vec3 ahead(2.0f, 0.75f, -320.0f);
    const glm::vec3 start(-1.0f, 3.0f, -330.0f);
    for (const auto& c : cases)
    {
        // Each case sets everything again, since the update before it moved and stopped the
        // follower. The non-zero velocity and the 45 degree turn are there so that clearing them
        // can be seen.
        player()->transform().SetPosition(ahead);
        player()->_pBallState(c.playerState);
        _follower->_pBallState(eBallState::ON_RUNWAY);
        _follower->transform().SetPosition(start);
        _follower->transform().SetEulerAngles(glm::vec3(0, 45, 0));
        _follower->_pBody()->SetVelocity(glm::vec3(1, 1, 1));

        _follower->UpdateBallPosition();

        const glm::vec3 now = _follower->transform().Position();
        EXPECT_EQ(_follower->_pBody()->Velocity(), glm::vec3(0.0f)) << "runway balls are held still";
        if (c.distanceBehind < 0.0f)
        {
            EXPECT_EQ(now, start) << "no movement while the player ball is launched";
            continue;
        }
        // For ON_RUNWAY the target is 1 behind z -320, so (2, 0.75, -321); for LAUNCHING it is z
        // -322.5. The follower covers only a fraction of the way from z -330 in one step.
        const glm::vec3 target = glm::vec3(ahead.x, 0.75f, ahead.z) - glm::vec3(0, 0, c.distanceBehind);
        glm::vec3 expected = glm::mix(start, target, s * player()->_pForwardSpeed() * c.rate);
        if (c.holdsRunwayHeight)
            expected.y = 0.75f;
        EXPECT_NEAR(glm::distance(now, expected), 0.0f, 1e-4f)
            << "player state " << static_cast<int>(c.playerState);
        if (c.playerState == eBallState::MOVING_LEVEL)
        {
            EXPECT_NEAR(glm::length(_follower->transform().EulerAngles()), 0.0f, 1e-3f) << "rotation reset";
        }
    }
}

TEST_F(BallTest, OnlyThePlayerBallCollectsPickups)
{
    // The same pickup goes to the follower first and must stay active, which leaves it for the
    // player ball to collect. The roster then grows from 2 to 3, and to 4 with the explosive one.
    Orvel::Collider* normal = MakePickup("Pickup");
    _follower->gameObject().SendTriggerEnter(*normal);
    EXPECT_TRUE(normal->gameObject().ActiveSelf());
    EXPECT_EQ(game()->_pBalls().size(), 2u);

    player()->gameObject().SendTriggerEnter(*normal);
    EXPECT_FALSE(normal->gameObject().ActiveSelf());
    ASSERT_EQ(game()->_pBalls().size(), 3u);
    EXPECT_EQ(game()->_pBalls().back()->_pBallType(), eBallType::NORMAL);

    Orvel::Collider* explosive = MakePickup("Pickup Explosive");
    player()->gameObject().SendTriggerEnter(*explosive);
    EXPECT_FALSE(explosive->gameObject().ActiveSelf());
    ASSERT_EQ(game()->_pBalls().size(), 4u);
    EXPECT_EQ(game()->_pBalls().back()->_pBallType(), eBallType::EXPLOSIVE);
    auto* look = game()->_pBalls().back()->gameObject().GetComponentInChildren<Orvel::MeshRenderer>();
    ASSERT_TRUE(look && look->SharedMaterial());
    EXPECT_EQ(look->SharedMaterial()->Name(), "Ball Explosive");
    // Looks again at the ball from the first pickup, to show that adding an explosive ball did not
    // change the material of a normal one.
    look = game()->_pBalls()[2]->gameObject().GetComponentInChildren<Orvel::MeshRenderer>();
    ASSERT_TRUE(look && look->SharedMaterial());
    EXPECT_EQ(look->SharedMaterial()->Name(), "Ball Normal");

    Orvel::Collider* other = MakePickup("Untagged");
    player()->gameObject().SendTriggerEnter(*other);
    EXPECT_TRUE(other->gameObject().ActiveSelf());
    EXPECT_EQ(game()->_pBalls().size(), 4u);
}

TEST_F(BallTest, OnlyTheFirstBallOfAZoneAtTheLaunchPointBeginsTheAimingPause)
{
    // Arms the pause again, which the set-up had turned off. The flag is static, so it is not
    // reset by moving or changing balls.
    GD::_pauseOnce = false;
    const float launchZ = TransformOf("LaunchPoint").Position().z;
    player()->transform().SetPosition(glm::vec3(0, 0.75f, launchZ));
    player()->UpdateBallPosition();
    EXPECT_EQ(player()->_pBallState(), eBallState::LAUNCHING);
    EXPECT_TRUE(GD::_pauseBeforeShoot);
    EXPECT_FLOAT_EQ(game()->_pLaunchAngle(), 0.0f);

    // Cleared by hand so that a second pause would show. The follower still switches to LAUNCHING,
    // 5 units past the launch point, but must leave the flag alone.
    GD::_pauseBeforeShoot = false;
    _follower->transform().SetPosition(glm::vec3(0, 0.75f, launchZ + 5.0f));
    _follower->UpdateBallPosition();
    EXPECT_EQ(_follower->_pBallState(), eBallState::LAUNCHING);
    EXPECT_FALSE(GD::_pauseBeforeShoot) << "once per zone";
}

TEST_F(BallTest, GravityAndTheFlightOfFollowersFollowTheGameState)
{
    Step(1);
    EXPECT_TRUE(player()->_pBody()->UseGravity());
    EXPECT_FALSE(_follower->_pBody()->UseGravity());

    // One step after the zone is complete both balls are in flight, although the test sets neither
    // ball's state.
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    Step(1);
    EXPECT_EQ(_follower->_pBallState(), eBallState::MOVING_LEVEL);
    EXPECT_EQ(player()->_pBallState(), eBallState::MOVING_LEVEL) << "the level manager started the flight";
}

TEST_F(BallTest, NoBallSpinsWhileThePlayerBallWaitsAtTheLaunchPoint)
{
    auto* spin = _follower->GetComponent<Orvel::Animation>();
    ASSERT_NE(spin, nullptr);
    Step(1);
    EXPECT_TRUE(spin->IsPlaying());
    // The player ball's state is changed but the follower's animation is checked, so the spin
    // depends on the ball in front. RETRY must stop it too.
    player()->_pBallState(eBallState::LAUNCHING);
    Step(1);
    EXPECT_FALSE(spin->IsPlaying());
    player()->_pBallState(eBallState::LAUNCHED);
    Step(1);
    EXPECT_TRUE(spin->IsPlaying());
    game()->_pGameState(eGameState::RETRY);
    Step(1);
    EXPECT_FALSE(spin->IsPlaying());
}

TEST_F(BallTest, AFollowerTrailsTheFlightToTheNextZone)
{
    player()->transform().SetPosition(glm::vec3(0, 20, -100));
    _follower->transform().SetPosition(glm::vec3(0, 0.75f, -300));
    _follower->_pBallState(eBallState::MOVING_LEVEL);
    // Set beforehand so that the update can be seen to clear it.
    _follower->_hasHitBlock(true);
    _follower->UpdateBallPosition();
    // The follower's own MOVING_LEVEL state chooses this path. It aims 4 behind the player ball at
    // the same height, so z -100 gives -104, and closes the gap at a quarter of the forward speed.
    const float f = Orvel::Time::fixedDeltaTime() * player()->_pForwardSpeed() * 0.25f;
    const glm::vec3 expected = glm::mix(glm::vec3(0, 0.75f, -300), glm::vec3(0, 20, -104), f);
    EXPECT_NEAR(glm::distance(_follower->transform().Position(), expected), 0.0f, 1e-4f);
    EXPECT_FALSE(_follower->_hasHitBlock());
}

class BallCleanUpTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene();
        PlayWithoutAimingPause();
        game()->AddBall(eBallType::NORMAL);
        game()->AddBall(eBallType::NORMAL);
    }

    /// Launches the front ball of the roster once the scene's own ball has left it, so a pooled one.
    Ball* LaunchPooledBall()
    {
        Ball* sceneBall = player();
        // The scene's own ball was not handed out by the pool, so it is switched off and taken out
        // of the roster. The front is then one of the two balls added in SetUp.
        sceneBall->gameObject().SetActive(false);
        game()->SetPlayerNextBall(sceneBall);
        Ball* ball = game()->_pBalls().front().Get();
        ball->_pBallState(eBallState::LAUNCHING);
        game()->_pCanLaunch(true);
        // The launch may take several updates. The limit of 30 makes a ball that never launches
        // fail the check below instead of looping forever.
        for (int i = 0; i < 30 && ball->_pBallState() == eBallState::LAUNCHING; ++i)
            ball->UpdateBallPosition();
        EXPECT_EQ(ball->_pBallState(), eBallState::LAUNCHED);
        return ball;
    }
};

TEST_F(BallCleanUpTest, ALaunchedBallReturnsToItsPoolThreeSecondsLater)
{
    Ball* ball = LaunchPooledBall();
    const Orvel::TemplateRef templ(Orvel::TemplateAsset::Load("templates/ball.json"));
    // Counted after the launch but before the clean-up, so exactly one more ready ball is expected
    // afterwards.
    const int ready = Orvel::TemplatePool::ReadyCount(templ);
    // 2.9 seconds is just short of the delay and 3.1 just past it, which pins the clean-up to
    // about three seconds.
    RunFor(2.9f);
    EXPECT_TRUE(ball->gameObject().ActiveInHierarchy());
    RunFor(0.2f);
    EXPECT_FALSE(ball->gameObject().ActiveInHierarchy());
    EXPECT_EQ(Orvel::TemplatePool::ReadyCount(templ), ready + 1);
    EXPECT_EQ(ball->_pBallToFollow(), nullptr);
}

TEST_F(BallCleanUpTest, ABallReusedBeforeItsCleanUpIsNotTakenOutOfTheRoster)
{
    Ball* ball = LaunchPooledBall();
    RunFor(1.0f);
    // Something else takes the ball back early, and the next pickup gets it again.
    ASSERT_TRUE(Orvel::TemplatePool::Recycle(&ball->gameObject()));
    game()->AddBall(eBallType::NORMAL);
    // If the pool handed out another ball, the checks below would say nothing about reuse, so the
    // test stops here.
    ASSERT_EQ(game()->_pBalls().back().Get(), ball) << "the pool hands the same ball out again";

    // With the 1.0 second before, this reaches 3.5 seconds after the old launch, past the moment
    // its clean-up was due, but only 2.5 seconds into the ball's new use.
    RunFor(2.5f);
    EXPECT_TRUE(ball->gameObject().ActiveInHierarchy())
        << "the old launch's clean-up must not recycle the reused ball";
    EXPECT_EQ(ball->_pBallState(), eBallState::ON_RUNWAY);
}
} // namespace
