/*
 * Tests how pointer movement becomes a delta per frame and how the camera rig follows the player
 * ball. The input test feeds a simulated pointer and steps whole frames, so the input manager runs
 * as it does in play. The camera tests mostly place the rig and the ball by hand and call the
 * follower directly, which lets one call be compared with a computed position. They also check
 * that state changes and the world-shift event reach the rig.
 */
#include "tests/game/GameSceneFixture.h"

#include "game/CameraCollider.h"

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <optional>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;

class InputDeltaTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override { LoadScene(); }
};

enum class Pointer
{
    None,
    Press,
    Move,
    Release,
};

struct DeltaRow
{
    // Empty means that the state left by the previous row stays in force.
    std::optional<eGameState> state; // written before the frame
    Pointer pointer;
    // Read only for Press and Move; the other two actions ignore it.
    glm::vec2 at;
    glm::vec2 expected;
    const char* why;
};

TEST_F(InputDeltaTest, DeltasFollowThePointerOnlyWhilePlaying)
{
    // The rows form one continuous sequence and cannot be reordered, since each delta depends on
    // the position remembered before. For example, the last position measured in play is x 260.
    // The move to 300 during COUNTDOWN is not measured and leaves the delta at 60, and the move to
    // 310 back in PLAYING gives 310 - 260 = 50.
    const DeltaRow rows[] = {
        {eGameState::GAME_START, Pointer::Press, {100, 50}, {0, 0}, "the first frame of a press gives 0"},
        {{}, Pointer::Move, {130, 40}, {30, -10}, "movement since the last frame"},
        {{}, Pointer::None, {}, {0, 0}, "held still"},
        {{}, Pointer::Move, {120, 40}, {-10, 0}, "to the left"},
        {{}, Pointer::Release, {}, {0, 0}, "release clears"},
        {{}, Pointer::None, {}, {0, 0}, "nothing held"},
        {{}, Pointer::Press, {200, 40}, {0, 0}, "a new press starts from nothing"},
        {{}, Pointer::Move, {260, 40}, {60, 0}, ""},
        {eGameState::COUNTDOWN, Pointer::Move, {300, 40}, {60, 0}, "outside PLAYING the delta is kept"},
        {eGameState::PLAYING, Pointer::Move, {310, 40}, {50, 0}, "measured from the last frame played"},
        {eGameState::GAMEOVER, Pointer::None, {}, {0, 0}, "game over clears"},
        {eGameState::PLAYING,
         Pointer::None,
         {},
         {0, 0},
         "after a clear the held pointer starts from nothing"},
        {{}, Pointer::Move, {320, 40}, {10, 0}, ""},
        {eGameState::ZONE_COMPLETE, Pointer::None, {}, {0, 0}, "zone complete clears"},
        {eGameState::TITLE_SCREEN, Pointer::Move, {400, 40}, {0, 0}, "the title clears and does not measure"},
    };
    InputManager* input = InputManager::_pInstance();
    ASSERT_NE(input, nullptr);
    for (const auto& row : rows)
    {
        // The state goes in before the pointer action and the frame, so the frame already sees the
        // new state.
        if (row.state)
            game()->_pGameState(*row.state);
        switch (row.pointer)
        {
        case Pointer::Press:
            _input->PressPointer(row.at);
            break;
        case Pointer::Move:
            _input->MovePointer(row.at);
            break;
        case Pointer::Release:
            _input->ReleasePointer();
            break;
        case Pointer::None:
            break;
        }
        Step(1);
        EXPECT_FLOAT_EQ(input->_pDeltaTouchX(), row.expected.x) << row.why;
        EXPECT_FLOAT_EQ(input->_pDeltatouchY(), row.expected.y) << row.why;
    }
}

// ---------------------------------------------------------------------------------------------------------

class CameraFollowerTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene();
        PlayWithoutAimingPause();
        _follower = Object("CameraRig")->GetComponent<CameraFollower>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_NE(_follower, nullptr);
    }
    Orvel::Transform& Rig() { return TransformOf("CameraRig"); }
    CameraFollower* _follower = nullptr;
};

TEST_F(CameraFollowerTest, FollowsThePlayerInHeightAndAlongTheRunwayKeepingItsOwnX)
{
    // The rig's x of 1 differs from the ball's x of 5, which shows whether the rig keeps its own.
    Rig().SetPosition(glm::vec3(1, 1, -332.7f));
    player()->transform().SetPosition(glm::vec3(5, 3, -320));
    const float s = Orvel::Time::fixedDeltaTime();

    _follower->FollowPlayer();

    // The rig's own x, the ball's height, and a z 2 units behind the ball: -320 - 2 = -322.
    const glm::vec3 target(1, 3, -322);
    // One call covers the share s * 2 of the remaining way. With a step of 0.02 s that would be 4
    // percent, taking y from 1 to 1.08.
    const glm::vec3 expected = glm::mix(glm::vec3(1, 1, -332.7f), target, s * 2.0f);
    const glm::vec3 now = Rig().Position();
    EXPECT_NEAR(now.x, expected.x, 1e-4f);
    EXPECT_NEAR(now.y, expected.y, 1e-4f);
    EXPECT_NEAR(now.z, expected.z, 1e-3f);
}

TEST_F(CameraFollowerTest, HoldsTheLaunchFramingWhileThePlayerBallWaitsAtTheLaunchPoint)
{
    Orvel::Transform& launch = TransformOf("LaunchPoint");
    // Turned sideways so that the framing must use the launch point's own forward direction and
    // not the world's z axis.
    launch.SetEulerAngles(glm::vec3(0, 90, 0));
    player()->_pBallState(eBallState::LAUNCHING);
    // The rig approaches its place gradually, so it gets many steps to settle within 0.01 of it.
    for (int i = 0; i < 400; ++i)
        _follower->OnPhysicsStep();
    EXPECT_TRUE(_follower->_pIsLaunching());
    const glm::vec3 framing = launch.Position() - launch.Forward() * 35.0f;
    EXPECT_NEAR(glm::distance(Rig().Position(), framing), 0.0f, 1e-2f);

    // No physics step follows, so the state change itself has to end the framing.
    game()->_pGameState(eGameState::RETRY);
    EXPECT_FALSE(_follower->_pIsLaunching()) << "retry leaves the launch framing";

    game()->_pGameState(eGameState::PLAYING);
    // Enters the framing a second time, so that leaving it through MOVING_LEVEL can be checked
    // separately.
    player()->_pBallState(eBallState::LAUNCHING);
    _follower->OnPhysicsStep();
    player()->_pBallState(eBallState::MOVING_LEVEL);
    _follower->OnPhysicsStep();
    EXPECT_FALSE(_follower->_pIsLaunching()) << "the flight to the next zone leaves it too";
}

TEST_F(CameraFollowerTest, StaysPutWithAnEmptyRoster)
{
    Ball* ball = player();
    ball->_pBallState(eBallState::LAUNCHED);
    game()->SetPlayerNextBall(ball);
    ASSERT_TRUE(game()->_pBalls().empty());
    const glm::vec3 before = Rig().Position();
    // Moved after the rig's position was noted. The player ball still refers to this launched
    // ball, so a follower that ignored the empty roster would move towards it.
    ball->transform().SetPosition(glm::vec3(0, 10, -250));
    _follower->FollowPlayer();
    EXPECT_EQ(Rig().Position(), before);
}

TEST_F(CameraFollowerTest, ResetsToTheStartOfTheRunwayAndMovesBackWithTheWorld)
{
    Orvel::Camera* camera = Orvel::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Neither this angle nor the position below matches the reset values, so both must really be
    // written.
    camera->SetFieldOfView(60.0f);
    Rig().SetPosition(glm::vec3(3, 5, 100));

    CameraFollower::ResetCameraPosition();
    EXPECT_EQ(Rig().Position(), glm::vec3(0, 1, -332.7f));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 90.0f);

    const glm::vec3 offsetToPlayer = Rig().Position() - player()->transform().Position();
    // The test shifts the ball back by one level offset itself; the event then has to make the rig
    // take the same shift.
    player()->transform().Translate(glm::vec3(0, 0, -levels()->_pLevelOffset()));
    levels()->_moveObjectEvent.Raise();
    EXPECT_EQ(Rig().Position() - player()->transform().Position(), offsetToPlayer)
        << "the rig keeps its place relative to the player ball";
}

TEST_F(CameraFollowerTest, TheCameraColliderDeactivatesWhatEntersIt)
{
    Orvel::GameObject* collider = scene().CreateObject("CameraCollider");
    collider->AddComponent<CameraCollider>();
    Orvel::GameObject* block = scene().CreateObject("Block");
    auto* blockCollider = block->AddComponent<Orvel::SphereCollider>();
    // The trigger is sent directly, so the test needs no overlap and no physics step.
    collider->SendTriggerEnter(*blockCollider);
    EXPECT_FALSE(block->ActiveSelf());
}
} // namespace
