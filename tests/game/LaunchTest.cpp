/*
 * Covers the two ways a ball is sent off: the shot through the timed gate at the launch point, and
 * the flight to the next zone. The gate tests run with a short physics step, and either step the
 * physics or call UpdateBallPosition by hand to leave physics out. The flight tests take the
 * velocity from CalculateVelocity and follow it with a separate integration, so the result is
 * checked by where the ball lands and not by repeating the formula. Gravity is engine-wide, so the
 * flight fixture saves it and puts it back.
 */
#include "tests/game/GameSceneFixture.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <vector>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;

// A step of 0.01 s divides the gate period of 0.15 s into 15 whole steps.
Orvel::EngineSettings FineSteps()
{
    Orvel::EngineSettings settings;
    settings.fixedDeltaTime = 0.01f;
    return settings;
}

class FireGateTest : public KfTest::GameSceneFixture
{
protected:
    FireGateTest() : GameSceneFixture(FineSteps()) {}
    void SetUp() override
    {
        LoadScene();
        PlayWithoutAimingPause();
        // The player ball just short of the launch point, four followers in a chain behind it.
        const float launchZ = TransformOf("LaunchPoint").Position().z;
        // Half a unit short of the launch point, so the test spends little time rolling. With the
        // four followers the roster holds five balls, which is the number of launches expected
        // later.
        player()->transform().SetPosition(glm::vec3(0.0f, 0.75f, launchZ - 0.5f));
        for (int i = 0; i < 4; ++i)
            game()->AddBall(GD::eBallType::NORMAL);
    }
};

TEST_F(FireGateTest, LaunchesComeOnlyThroughTheOpenGateOneAtATime)
{
    const float step = Orvel::Time::fixedDeltaTime();
    std::vector<int> launchSteps;
    int gateOpenings = 0;
    int previousLaunches = 0;
    // The launch of the last ball moves the game to COUNTDOWN and ends the loop. The limit of 2000
    // steps, 20 s of game time, stops a run in which the gate never opens.
    for (int i = 0; i < 2000 && game()->_pGameState() == eGameState::PLAYING; ++i)
    {
        PhysicsStep();
        // Counts the steps after which the gate is found open, whether or not a ball was there to
        // use it.
        gateOpenings += game()->_pCanLaunch() ? 1 : 0;
        const int launches = game()->_launchesPerZone();
        if (launches == previousLaunches)
            continue;
        EXPECT_EQ(launches - previousLaunches, 1) << "one launch per open gate, step " << i;
        EXPECT_TRUE(game()->_pCanLaunch()) << "a launch only in a step in which the gate opened, step " << i;
        launchSteps.push_back(i);
        previousLaunches = launches;
    }
    ASSERT_EQ(launchSteps.size(), 5u);
    EXPECT_EQ(game()->_pGameState(), eGameState::COUNTDOWN);
    EXPECT_EQ(SoundCount("Shoot"), 5);
    // Rounded because the float division can land just under 15, which a plain cast would cut to
    // 14.
    const int gatePeriod = static_cast<int>(std::round(0.15f / step));
    // Steps run divided by gate openings gives the average period. The last index plus one is the
    // number of steps, so 150 steps with 10 openings would give 15.
    EXPECT_NEAR(static_cast<float>(launchSteps.back() + 1) / static_cast<float>(gateOpenings),
                static_cast<float>(gatePeriod), 1.0f)
        << "the gate opens every 0.15 s";
    // Compares neighbouring launches, as the average above would hide two that came too close
    // together. The small allowance absorbs float rounding in the product.
    for (std::size_t i = 1; i < launchSteps.size(); ++i)
        EXPECT_GE(static_cast<float>(launchSteps[i] - launchSteps[i - 1]) * step, 0.15f - 1e-4f)
            << "launch " << i;
}

TEST_F(FireGateTest, ABallAtTheLaunchPointDuringZoneCompleteIsHeldAndNotLaunched)
{
    GD::_pauseOnce = true;
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    Ball* ball = game()->_pBalls()[1].Get();
    ball->_pBallState(eBallState::LAUNCHING);
    for (int i = 0; i < 40; ++i)
    {
        // Opened again before each update, so a closed gate cannot be what holds the ball. The 40
        // updates are also twice the number that the next test allows for the launch delay.
        game()->_pCanLaunch(true);
        ball->UpdateBallPosition();
    }
    EXPECT_EQ(ball->_pBallState(), eBallState::LAUNCHING);
    EXPECT_EQ(game()->_launchesPerZone(), 0);
}

TEST_F(FireGateTest, ALaunchShootsAlongTheAimWithTheLaunchForce)
{
    Ball* ball = player();
    ball->_pBallState(eBallState::LAUNCHING);
    // Starts from rest, so the velocity read below comes from the launch alone. No physics step
    // runs in this test either, so gravity has not changed it.
    ball->_pBody()->SetVelocity(glm::vec3(0.0f));
    game()->_pLaunchAngle(30.0f);
    game()->_pCanLaunch(true);
    for (int i = 0; i < 20 && ball->_pBallState() == eBallState::LAUNCHING; ++i)
        ball->UpdateBallPosition(); // the launch delay passes, then the open gate lets it go

    ASSERT_EQ(ball->_pBallState(), eBallState::LAUNCHED);
    const glm::vec3 v = ball->_pBody()->Velocity();
    // (0, r, 2) x 70 with r in [0.14, 0.15], turned 30 degrees to the right.
    const float forward = 140.0f;
    // The sideways and forward parts are 140 * sin 30 = 70 and 140 * cos 30, about 121.2. The
    // upward part is random within its range, so it is only bounded: 0.14 * 70 = 9.8 to 0.15 * 70
    // = 10.5.
    EXPECT_NEAR(v.x, forward * std::sin(glm::radians(30.0f)), 1e-2f);
    EXPECT_NEAR(v.z, forward * std::cos(glm::radians(30.0f)), 1e-2f);
    EXPECT_GE(v.y, 0.14f * 70.0f - 1e-3f);
    EXPECT_LE(v.y, 0.15f * 70.0f + 1e-3f);
    EXPECT_EQ(ball->_pBallToFollow(), nullptr);
    EXPECT_EQ(game()->_pPlayerBall(), game()->_pBalls().front().Get()) << "the next ball took over";
}

// ---------------------------------------------------------------------------------------------------------

class FlightTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene();
        _gravity = Orvel::Physics::Gravity();
    }
    // Needed because one test switches gravity off, and the setting would outlast the scene.
    void TearDown() override { Orvel::Physics::SetGravity(_gravity); }

    /// Flies from p with velocity v under gravity until it comes down through the height y; the horizontal
    /// place where it does, and the highest point reached.
    static void Fly(glm::dvec3 p, glm::dvec3 v, glm::dvec3 g, double landY, glm::vec3& landedAt, float& apex)
    {
        const double dt = 1e-4;
        double top = p.y;
        // At most 200 s of flight, so a path that never comes down still ends.
        for (int i = 0; i < 2'000'000; ++i)
        {
            // Exact for constant acceleration, so the step length adds no drift to the path and
            // only limits how finely the apex is sampled.
            const glm::dvec3 next = p + v * dt + 0.5 * g * dt * dt;
            v += g * dt;
            top = std::max(top, next.y);
            // The downward check matters when the landing height is above the start: the ball is
            // below it during the climb as well, and that must not count as landing.
            if (v.y < 0.0 && next.y <= landY)
            {
                // The fraction of the last step at which the height is crossed. Going from 0.752
                // to 0.748 with a landing height of 0.75 gives 0.002 / 0.004 = 0.5.
                const double f = (p.y - landY) / (p.y - next.y);
                landedAt = glm::vec3(p + (next - p) * f);
                apex = static_cast<float>(top);
                return;
            }
            p = next;
        }
        // NaN fails every EXPECT_NEAR, so a flight that never lands cannot pass by accident.
        landedAt = glm::vec3(NAN);
        apex = NAN;
    }

    glm::vec3 _gravity{0.0f};
};

struct FlightCase
{
    glm::vec3 from;
    glm::vec3 to;
    // Measured from the start of the flight, not from the ground: a ball starting at y 10 peaks at
    // 35.
    float expectedApexAboveBall;
    bool warns;
};

TEST_F(FlightTest, TheFlightComesDownOnTheLandPoint)
{
    // The usual apex is 25 above the ball. In the fourth row the land point is 35.75 - 0.75 = 35
    // above it, out of reach of that apex, so the expected apex becomes 36 and one warning is
    // logged.
    const FlightCase cases[] = {
        {{0, 0.75f, -40}, {0, 0.75f, 300}, 25.0f, false},
        {{3, 10, 250}, {0, 0.75f, 300}, 25.0f, false},    // landing below the start
        {{-5, 0.75f, 200}, {8, 20, 300}, 25.0f, false},   // landing above the start, below the apex
        {{0, 0.75f, 280}, {0, 35.75f, 300}, 36.0f, true}, // above the usual apex: the apex is raised
        {{0, 0.75f, 300}, {0, 0.75f, 300}, 25.0f, false}, // straight up and down
    };
    Orvel::Transform& land = TransformOf("LandPoint");
    for (const auto& c : cases)
    {
        // A new capture for each row, so the warning count belongs to that row only.
        KfTest::LogCapture log;
        land.SetPosition(c.to);
        player()->transform().SetPosition(c.from);
        const glm::vec3 v = game()->CalculateVelocity(*player());
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "to y " << c.to.y;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), c.warns ? 1 : 0) << log.Dump();

        glm::vec3 landed;
        float apex;
        Fly(c.from, v, Orvel::Physics::Gravity(), c.to.y, landed, apex);
        EXPECT_NEAR(landed.x, c.to.x, 0.02f) << "to y " << c.to.y;
        EXPECT_NEAR(landed.z, c.to.z, 0.02f) << "to y " << c.to.y;
        EXPECT_NEAR(apex - c.from.y, c.expectedApexAboveBall, 0.02f) << "to y " << c.to.y;
    }
}

TEST_F(FlightTest, WithoutDownwardGravityTheBallFliesStraightToTheLandPoint)
{
    KfTest::LogCapture log;
    Orvel::Physics::SetGravity(glm::vec3(0.0f));
    TransformOf("LandPoint").SetPosition(glm::vec3(0, 0.75f, 300));
    player()->transform().SetPosition(glm::vec3(2, 0.75f, 0));
    const glm::vec3 v = game()->CalculateVelocity(*player());
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    const glm::vec3 travel = glm::vec3(0, 0.75f, 300) - glm::vec3(2, 0.75f, 0);
    // A cross product of zero also fits a ball at rest or one flying the wrong way; the positive
    // dot product below rules out both.
    EXPECT_NEAR(glm::length(glm::cross(v, travel)), 0.0f, 1e-2f) << "along the line to the land point";
    EXPECT_GT(glm::dot(v, travel), 0.0f);
}

TEST_F(FlightTest, LaunchToNextLevelSendsThePlayerAndStopsTheRest)
{
    PlayWithoutAimingPause();
    game()->AddBall(GD::eBallType::NORMAL);
    GD::_pauseBeforeShoot = true;
    Ball* follower = game()->_pBalls()[1].Get();
    // The follower is set moving so that the zero velocity checked below proves it was stopped.
    follower->_pBody()->SetVelocity(glm::vec3(1, 2, 3));

    game()->LaunchToNextLevel();

    EXPECT_FALSE(GD::_pauseBeforeShoot);
    EXPECT_FALSE(GD::_pauseOnce);
    EXPECT_EQ(player()->_pBallState(), eBallState::MOVING_LEVEL);
    EXPECT_EQ(follower->_pBody()->Velocity(), glm::vec3(0.0f));
    // Nothing has moved since the launch, as no physics step ran, so computing the velocity again
    // must give exactly the same vector.
    const glm::vec3 expected = game()->CalculateVelocity(*player());
    EXPECT_EQ(player()->_pBody()->Velocity(), expected);
}

TEST_F(FlightTest, WithoutALandPointThereIsNoFlight)
{
    // Removed at once and not at the end of a frame, so the call below already finds no target.
    // The result is then a zero velocity and a log line.
    scene().DestroyImmediate(Object("LandPoint"));
    KfTest::LogCapture log;
    EXPECT_EQ(game()->CalculateVelocity(*player()), glm::vec3(0.0f));
    EXPECT_TRUE(log.Contains("[GameManager] CalculateVelocity: there is no land point")) << log.Dump();
}
} // namespace
