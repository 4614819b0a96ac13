// The road of one zone played headless from scripted input: the title press, steering to a pickup off
// the centre line, three pickups, the aiming pause at the launch point ended by a fresh press, aiming by
// a drag, and every ball launched through the fire-rate gate until the countdown.

#include "tests/game/GameSceneFixture.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

#include <map>
#include <set>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;
using eBallType = GD::eBallType;

/// Stands in for the title screen: the first press on the title starts the game.
class TitlePress : public Orvel::Behaviour
{
    ORVEL_REFLECT(TitlePress)
public:
    void OnFrameStep() override
    {
        GameManager* game = GameManager::_pInstance();
        if (game && game->_pGameState() == eGameState::TITLE_SCREEN && Orvel::Input::PointerPressed())
            game->_pGameState(eGameState::GAME_START);
    }
};
ORVEL_REGISTER_PLAIN_TYPE(TitlePress, Orvel::Behaviour);

class ZoneRoadScenarioTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene("scenes/zone_road.json");
        game()->_gameStateChangedEvent.Add([this](eGameState, eGameState now) { _states.push_back(now); });
    }

    std::vector<eGameState> _states;
};

TEST_F(ZoneRoadScenarioTest, OneZoneFromTheTitleToTheLastLaunch)
{
    const glm::vec2 centre(270, 480);
    _input->Tap(2, centre);
    Step(3);
    ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_EQ(_states, (std::vector<eGameState>{eGameState::PLAYING, eGameState::GAME_START}))
        << "the nested change reaches a later handler first";

    // Steer 3 units right once the two centre pickups are behind: pixels = units / units per pixel.
    const float unitsPerPixel =
        1.0f / game()->_pCameraMovementCoef() + game()->_pScreenMoveDeltaToWorldCord();
    const float pixels = 3.0f / unitsPerPixel;
    const float steerAtZ = -316.0f;

    const Orvel::TemplateRef ballTemplate(Orvel::TemplateAsset::Load("templates/ball.json"));
    std::set<Ball*> seen;
    std::map<Ball*, glm::vec3> launchVelocity;
    std::vector<Ball*> launchOrder;
    int pauseFrames = 0;
    int pauseStartFrame = -1;
    int aimStartFrame = -1;
    glm::vec3 playerAtPause(0.0f);
    bool steered = false;
    bool aimed = false;
    const glm::vec3 rigAtStart = TransformOf("CameraRig").Position();

    for (int frame = 0; frame < 60 * 30 && game()->_pGameState() == eGameState::PLAYING; ++frame)
    {
        Ball* playerBall = player();
        if (!steered && playerBall->transform().Position().z >= steerAtZ)
        {
            steered = true;
            _input->Drag(Orvel::Time::frameCount() + 1, centre, centre + glm::vec2(pixels, 0.0f), 12);
        }
        if (GD::_pauseBeforeShoot)
        {
            if (pauseStartFrame < 0)
            {
                pauseStartFrame = frame;
                playerAtPause = playerBall->transform().Position();
            }
            ++pauseFrames;
            // The runway and the steering stand still (the body may still settle on the floor).
            EXPECT_NEAR(playerBall->transform().Position().x, playerAtPause.x, 1e-3f)
                << "no steering in the pause";
            EXPECT_NEAR(playerBall->transform().Position().z, playerAtPause.z, 1e-3f)
                << "no runway in the pause";
            if (frame == pauseStartFrame + 10)
                _input->Tap(Orvel::Time::frameCount() + 1, centre); // a fresh press ends the pause
        }
        else if (pauseStartFrame >= 0 && !aimed && frame > pauseStartFrame + 20)
        {
            // Aim 10 degrees to the right for the balls still waiting.
            aimed = true;
            aimStartFrame = frame;
            _input->Drag(Orvel::Time::frameCount() + 1, centre, centre + glm::vec2(100.0f, 0.0f), 5);
        }

        Step(1);

        for (const auto& ball : game()->_pBalls())
            seen.insert(ball.Get());
        for (Ball* ball : seen)
            if (ball->_pBallState() == eBallState::LAUNCHED && !launchVelocity.count(ball))
            {
                launchVelocity[ball] = ball->_pBody()->Velocity();
                launchOrder.push_back(ball);
            }
    }

    // The road: three pickups collected by the player ball, in the order met.
    EXPECT_TRUE(steered);
    EXPECT_EQ(game()->_collectedPerZone(), 3);
    for (const char* pickup : {"Pickup A", "Pickup B", "Pickup C"})
        EXPECT_FALSE(scene().FindRoot(pickup)->ActiveSelf()) << pickup;
    EXPECT_EQ(SoundCount("Pickup"), 3);

    // The aiming pause came once, at the launch point, and a fresh press ended it early.
    EXPECT_GT(pauseStartFrame, 0);
    EXPECT_GE(pauseFrames, 10);
    EXPECT_LT(pauseFrames, 60) << "ended by the press, not by the 1.5 s timer";
    EXPECT_NEAR(playerAtPause.z, TransformOf("LaunchPoint").Position().z, 0.2f);

    // Every ball launched, one at a time, and the last launch started the countdown.
    EXPECT_EQ(game()->_pGameState(), eGameState::COUNTDOWN);
    EXPECT_EQ(_states.back(), eGameState::COUNTDOWN);
    EXPECT_TRUE(game()->_pBalls().empty());
    ASSERT_EQ(launchOrder.size(), 4u);
    EXPECT_EQ(game()->_launchesPerZone(), 4);
    EXPECT_EQ(SoundCount("Shoot"), 4);
    EXPECT_EQ(launchOrder[2]->_pBallType(), eBallType::EXPLOSIVE) << "the roster keeps pickup order";
    for (Ball* ball : launchOrder)
        EXPECT_GT(launchVelocity[ball].z, 100.0f) << "shot at the targets";
    EXPECT_TRUE(aimed);
    EXPECT_GT(aimStartFrame, 0);
    EXPECT_GT(launchVelocity[launchOrder.back()].x, 10.0f) << "the last ball was shot along the aim";

    // The camera swung toward the launch framing.
    const glm::vec3 framing = TransformOf("LaunchPoint").Position() - glm::vec3(0, 0, 35);
    EXPECT_LT(glm::distance(TransformOf("CameraRig").Position(), framing),
              glm::distance(rigAtStart, framing));

    // Three seconds after their launch the pooled balls are back in the pool.
    RunFor(3.5f);
    EXPECT_EQ(Orvel::TemplatePool::SpawnedCount(ballTemplate), 0);
}
} // namespace
