/*
 * Plays parts of the real game scene with simulated input and checks the pause for aiming, the
 * steering of the player ball and the adding of balls. The aiming tests bring the ball to the
 * launch point, which starts a pause held in static flags; it ends by timeout or by a fresh press,
 * and only then do balls launch. The steering tests skip that pause and step frames exactly as
 * long as a physics step, so movement can be predicted. The last group calls AddBall in different
 * game states and checks the ball list, effects, sounds and log.
 */
#include "tests/game/GameSceneFixture.h"

#include "game/Screen_HUD.h"

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <cmath>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;

class AimingPauseTest : public KfTest::GameSceneFixture
{
protected:
    // Two extra balls are added before the pause so that the tests have more than the player ball
    // to watch.
    void SetUp() override
    {
        LoadScene();
        game()->_pGameState(eGameState::GAME_START);
        game()->AddBall(GD::eBallType::NORMAL);
        game()->AddBall(GD::eBallType::NORMAL);
    }

    /// Puts the player ball on the launch point and runs until it begins the aiming pause.
    void ReachLaunchPoint()
    {
        // Only the launch point's z is used, so the ball reaches the line in the middle of the
        // track, at x = 0.
        const glm::vec3 launch = TransformOf("LaunchPoint").Position();
        player()->transform().SetPosition(glm::vec3(0.0f, 0.75f, launch.z));
        PhysicsStep();
        ASSERT_EQ(player()->_pBallState(), eBallState::LAUNCHING);
        ASSERT_TRUE(GD::_pauseBeforeShoot);
        ASSERT_TRUE(GD::_pauseOnce);
    }

    // Copies the positions, so the result still holds the old values after the balls have moved.
    std::vector<glm::vec3> BallPositions()
    {
        std::vector<glm::vec3> out;
        for (const auto& ball : game()->_pBalls())
            out.push_back(ball->transform().Position());
        return out;
    }

    bool ArrowShown() { return Object("Arrow") != nullptr; }
};

TEST_F(AimingPauseTest, EndsByItselfAfterOneAndAHalfSecondsWithoutInput)
{
    ReachLaunchPoint();
    float paused = Orvel::Time::fixedDeltaTime(); // the pause began in that frame
    // The cap of 3 seconds makes a pause that never ends fail the checks below instead of hanging
    // the test.
    while (GD::_pauseBeforeShoot && paused < 3.0f)
    {
        Step(1);
        paused += 1.0f / 60.0f;
        // The arrow is checked only for the first second, well before the pause runs out.
        if (paused < 1.0f)
        {
            EXPECT_TRUE(ArrowShown()) << "the arrow points straight ahead during the pause";
        }
    }
    EXPECT_GT(paused, GameManager::BEGIN_LAUNCH_TIME);
    // 0.05 seconds is three frames at 60 a second, which allows for the frame in which the timer
    // is noticed.
    EXPECT_LT(paused, GameManager::BEGIN_LAUNCH_TIME + 0.05f);
    EXPECT_EQ(game()->_launchesPerZone(), 0) << "nothing launches during the pause";
    EXPECT_FLOAT_EQ(game()->_pBallCountAlpha(), 0.0f) << "the ball-count label faded out";
    ASSERT_NE(Screen_HUD::_pInstance(), nullptr);
    EXPECT_FLOAT_EQ(Screen_HUD::_pInstance()->BallCountTextAlpha(), 0.0f);

    RunFor(0.5f);
    EXPECT_GT(game()->_launchesPerZone(), 0) << "the balls launch after the pause";
    EXPECT_TRUE(GD::_pauseOnce) << "no second pause in this zone";
}

TEST_F(AimingPauseTest, AFreshPressAfterTheHeldInputIsReleasedEndsIt)
{
    // Pressed one step before the launch point is reached, so that the pause begins with input
    // already held.
    _input->PressPointer(glm::vec2(270, 300));
    Step(1);
    ReachLaunchPoint();
    EXPECT_EQ(game()->_pInitialLaunchPosition(), glm::vec3(270, 300, 0))
        << "the pause starts the drag where the pointer is";

    // The input held at the start of the pause aims.
    _input->MovePointer(glm::vec2(320, 300));
    Step(10);
    EXPECT_TRUE(GD::_pauseBeforeShoot);
    // The pointer moved from 270 to 320, which makes a tenth of a degree per pixel.
    EXPECT_NEAR(game()->_pLaunchAngle(), 5.0f, 1e-4f)
        << "50 pixels to the right turn the aim 5 degrees right";

    _input->ReleasePointer();
    // The frames stepped in this pause come to about a third of a second, so the time limit cannot
    // be what ends it.
    Step(10);
    EXPECT_TRUE(GD::_pauseBeforeShoot) << "releasing alone does not end the pause";

    _input->PressPointer(glm::vec2(320, 300));
    Step(1);
    EXPECT_FALSE(GD::_pauseBeforeShoot) << "a fresh press ends it";
    EXPECT_FLOAT_EQ(game()->_pBallCountAlpha(), 0.0f);
}

TEST_F(AimingPauseTest, NothingMovesOrLaunchesWhileItHolds)
{
    _input->PressPointer(glm::vec2(100, 300));
    Step(1);
    ReachLaunchPoint();
    const auto before = BallPositions();
    for (int i = 0; i < 30; ++i)
    {
        // The pointer sweeps from 100 to 390, which would steer the ball if the pause did not hold
        // it. The 30 frames last half a second, short of the time limit.
        _input->MovePointer(glm::vec2(100.0f + 10.0f * static_cast<float>(i), 300.0f));
        Step(1);
    }
    ASSERT_TRUE(GD::_pauseBeforeShoot);
    const auto after = BallPositions();
    // An assertion, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        // Only x and z are compared, as height plays no part in steering or launching.
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f) << "ball " << i;
        EXPECT_NEAR(after[i].z, before[i].z, 1e-3f) << "ball " << i;
    }
    EXPECT_EQ(game()->_launchesPerZone(), 0);
    EXPECT_EQ(SoundCount("Shoot"), 0);
}

TEST_F(AimingPauseTest, TheAimIsClampedToFortyFiveDegrees)
{
    _input->PressPointer(glm::vec2(700, 300));
    Step(1);
    ReachLaunchPoint();
    // At a tenth of a degree per pixel this asks for -60 degrees and the next move, 700 to the
    // right of the start, for 70. Both pass the limit, one on each side.
    _input->MovePointer(glm::vec2(100, 300)); // 600 pixels to the left
    Step(1);
    EXPECT_FLOAT_EQ(game()->_pLaunchAngle(), -45.0f);
    _input->MovePointer(glm::vec2(1400, 300));
    Step(1);
    EXPECT_FLOAT_EQ(game()->_pLaunchAngle(), 45.0f);
}

// ---------------------------------------------------------------------------------------------------------

class SteeringTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene();
        PlayWithoutAimingPause();
    }
};

// A ball placed at startX in the given state must be at expectedX after one control call.
struct ClampCase
{
    eBallState state;
    float startX;
    float expectedX;
};

TEST_F(SteeringTest, ThePlayerBallIsClampedNarrowerOnTheRunwayThanAfterIt)
{
    // The limit is 14 on the runway and 16 in the other states. The row from -15 tells them apart:
    // it is left alone while launching, though the runway would have pulled it in to -14.
    const ClampCase cases[] = {
        {eBallState::ON_RUNWAY, 20.0f, 14.0f},    {eBallState::ON_RUNWAY, -20.0f, -14.0f},
        {eBallState::ON_RUNWAY, 13.0f, 13.0f},    {eBallState::LAUNCHING, 20.0f, 16.0f},
        {eBallState::LAUNCHING, -15.0f, -15.0f},  {eBallState::LAUNCHED, -20.0f, -16.0f},
        {eBallState::MOVING_LEVEL, 20.0f, 16.0f},
    };
    for (const auto& c : cases)
    {
        player()->_pBallState(c.state);
        player()->transform().SetPosition(glm::vec3(c.startX, 0.75f, -320.0f));
        // Called directly instead of through a frame, so no forward movement or physics takes part
        // in the result.
        game()->ControlPlayerBall();
        EXPECT_FLOAT_EQ(player()->transform().Position().x, c.expectedX)
            << "state " << static_cast<int>(c.state) << " from " << c.startX;
    }
}

TEST_F(SteeringTest, ThePointerMovesTheBallSidewaysAndTheRunwayCarriesItForward)
{
    _input->PressPointer(glm::vec2(200, 400));
    // A frame as long as a physics step makes each Step run one physics step, which the expected
    // distances below depend on.
    Step(1, Orvel::Time::fixedDeltaTime());
    const float perPixel = game()->_pScreenMoveDeltaToWorldCord();
    EXPECT_GT(perPixel, 0.0f) << "computed from the main camera";
    const glm::vec3 start = player()->transform().Position();

    _input->MovePointer(glm::vec2(230, 400));
    Step(1, Orvel::Time::fixedDeltaTime()); // the delta is measured in this frame
    ASSERT_FLOAT_EQ(InputManager::_pInstance()->_pDeltaTouchX(), 30.0f);
    Step(1, Orvel::Time::fixedDeltaTime()); // and steers in the next physics step

    const glm::vec3 now = player()->transform().Position();
    // The 30 pixels move the ball in two parts added together: a tenth of a unit per pixel, which
    // is 3 units, and the camera-based factor per pixel.
    EXPECT_NEAR(now.x - start.x, 30.0f / 10.0f + 30.0f * perPixel, 1e-3f);
    // Two steps have passed since the start position was taken, so the ball has gone forward
    // twice.
    EXPECT_NEAR(now.z - start.z, 2.0f * Orvel::Time::fixedDeltaTime() * player()->_pForwardSpeed(), 1e-3f);
}

TEST_F(SteeringTest, TheArrowStopsTheSidewaysSteering)
{
    // The arrow is switched on by hand, without a pause, so that its effect on steering is tested
    // alone.
    scene().FindRoot("Arrow")->SetActive(true);
    player()->_pBallState(eBallState::LAUNCHING);
    const float x = player()->transform().Position().x;
    _input->PressPointer(glm::vec2(200, 400));
    Step(1, Orvel::Time::fixedDeltaTime());
    _input->MovePointer(glm::vec2(260, 400));
    // Two steps are needed, because a drag measured in one frame would move the ball only in the
    // next.
    Step(2, Orvel::Time::fixedDeltaTime());
    EXPECT_NEAR(player()->transform().Position().x, x, 1e-4f);
}

// ---------------------------------------------------------------------------------------------------------

class AddBallTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override { LoadScene(); }
    // Counts the instances of the effect template that the pool has out, so a test can see an
    // effect without looking for its object.
    int EffectsSpawned()
    {
        return Orvel::TemplatePool::SpawnedCount(Orvel::TemplateAsset::Load("templates/effect.json"));
    }
};

TEST_F(AddBallTest, WhilePlayingANewBallJoinsBehindTheNewestWithEffectSoundAndHaptics)
{
    PlayWithoutAimingPause();
    Step(1); // opens the pickup-effect gate
    // The capture starts after the setup step, so that only messages from AddBall are counted.
    KfTest::LogCapture log;
    // A copy taken before the call, since the newest ball is a different one afterwards.
    const glm::vec3 last = game()->_pLastBallSpawned()->transform().Position();

    game()->AddBall(GD::eBallType::NORMAL);

    Ball* added = game()->_pLastBallSpawned();
    EXPECT_EQ(added, game()->_pBalls().back().Get());
    // The new ball goes 3 units behind along z, at the same x and height.
    EXPECT_EQ(added->transform().Position(), last + glm::vec3(0, 0, -3));
    EXPECT_EQ(EffectsSpawned(), 1);
    EXPECT_EQ(SoundCount("Pickup"), 1);
    EXPECT_EQ(log.Count("Selection feedback"), 1) << log.Dump();
    EXPECT_EQ(game()->_collectedPerZone(), 1);
}

TEST_F(AddBallTest, DuringRetryItOnlyJoinsAndCounts)
{
    game()->_pGameState(eGameState::RETRY);
    Step(1);
    KfTest::LogCapture log;
    // The scene already has balls at this point, so the test compares with the earlier size
    // instead of a fixed number.
    const std::size_t before = game()->_pBalls().size();

    game()->AddBall(GD::eBallType::NORMAL);

    ASSERT_EQ(game()->_pBalls().size(), before + 1);
    Ball* added = game()->_pBalls().back().Get();
    EXPECT_EQ(game()->_pLastBallSpawned(), added);
    EXPECT_EQ(added->transform().Position(), glm::vec3(0.0f)) << "not placed behind the newest ball";
    EXPECT_EQ(EffectsSpawned(), 0);
    EXPECT_TRUE(_sounds.empty());
    EXPECT_EQ(log.Count("Selection feedback"), 0) << log.Dump();
    EXPECT_EQ(game()->_collectedPerZone(), 1) << "still counted as collected";
}

TEST_F(AddBallTest, ABallTemplateWithoutABallIsRefused)
{
    // The scene's own manager has to be gone at once, before the additive load brings in another,
    // so that _pInstance returns the one with the faulty template.
    scene().DestroyImmediate(Object("GameManager"));
    KfTest::LogCapture log;
    ASSERT_TRUE(scene().LoadFile("scenes/ball_without_ball.json", Orvel::LoadMode::Additive));
    GameManager* broken = GameManager::_pInstance();
    ASSERT_NE(broken, nullptr);
    const std::size_t before = broken->_pBalls().size();

    broken->AddBall(GD::eBallType::NORMAL);

    // A refused ball must leave no trace: neither the list nor the collected count may change.
    EXPECT_EQ(broken->_pBalls().size(), before);
    EXPECT_EQ(broken->_collectedPerZone(), 0);
    EXPECT_TRUE(log.Contains("[GameManager] the ball template 'templates/effect.json' has no Ball component"))
        << log.Dump();
}
} // namespace
