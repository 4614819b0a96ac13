/*
 * Drives the game manager of a loaded scene through its states and checks what each change brings
 * about: the pairs raised by the change event, the ball roster, the per-zone counters and the
 * static aiming flags. A test either writes the state through _pGameState or provokes a change
 * with calls such as SetPlayerNextBall and LevelComplete. Tests that need a running game call
 * PlayWithoutAimingPause first. Record subscribes after the scene has loaded, and that position in
 * the handler order decides the sequence in which nested changes are recorded.
 */
#include "tests/game/GameSceneFixture.h"

#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

#include <utility>
#include <vector>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using Change = std::pair<eGameState, eGameState>;

class GameStateTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override { LoadScene(); }

    /// Records every change seen by a handler added now (after the managers' own handlers).
    void Record()
    {
        // Each pair is stored as (state left, state entered). The handler captures this, so it may
        // only be raised while the test object exists.
        game()->_gameStateChangedEvent.Add(
            [this](eGameState a, eGameState b) {
                _changes.push_back({a, b});
            });
    }

    std::vector<Change> _changes;
};

TEST_F(GameStateTest, StartsOnTheTitleAndWritingTheSameStateRaisesNothing)
{
    EXPECT_EQ(game()->_pGameState(), eGameState::TITLE_SCREEN);
    Record();
    // The scene already stands on the title, so this write changes nothing and must not reach the
    // handler.
    game()->_pGameState(eGameState::TITLE_SCREEN);
    EXPECT_TRUE(_changes.empty());
    // Two writes of the same state give one pair, since the second finds GAMEOVER already stored.
    game()->_pGameState(eGameState::GAMEOVER);
    game()->_pGameState(eGameState::GAMEOVER);
    EXPECT_EQ(_changes, (std::vector<Change>{{eGameState::TITLE_SCREEN, eGameState::GAMEOVER}}));
}

TEST_F(GameStateTest, GameStartMovesToPlayingInANestedChangeSeenFirstByLaterHandlers)
{
    Record();
    // Starts at a value other than the expected one, so a handler that is never called fails the
    // test.
    eGameState seenInsideOuter = eGameState::TITLE_SCREEN;
    game()->_gameStateChangedEvent.Add(
        [&](eGameState, eGameState now)
        {
            if (now == eGameState::GAME_START)
                seenInsideOuter = game()->_pGameState();
        });

    // Storing GAME_START raises the outer event. An earlier handler answers by writing PLAYING,
    // which raises a second event that runs to its end first. The recorder therefore gets
    // (GAME_START, PLAYING), and only then (TITLE_SCREEN, GAME_START) as the outer event goes on
    // to it.
    game()->_pGameState(eGameState::GAME_START);

    EXPECT_EQ(_changes, (std::vector<Change>{{eGameState::GAME_START, eGameState::PLAYING},
                                             {eGameState::TITLE_SCREEN, eGameState::GAME_START}}))
        << "the nested pair comes first, and later handlers still receive the outer pair";
    EXPECT_EQ(seenInsideOuter, eGameState::PLAYING) << "the state was stored before the nested event";
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
}

TEST_F(GameStateTest, TheLastRosterBallLaunchedStartsTheCountdown)
{
    PlayWithoutAimingPause();
    Ball* ball = player();
    ball->transform().SetPosition(TransformOf("LaunchPoint").Position());
    // Stops as soon as the ball has left, so the counters and the state are read right after the
    // launch. The limit of 60 steps turns a ball that never launches into a failure at the
    // assertion below instead of an endless loop.
    for (int i = 0; i < 60 && ball->_pBallState() != GD::eBallState::LAUNCHED; ++i)
        PhysicsStep();
    ASSERT_EQ(ball->_pBallState(), GD::eBallState::LAUNCHED);
    EXPECT_TRUE(game()->_pBalls().empty());
    EXPECT_EQ(game()->_pPlayerBall(), ball) << "the player ball stays on the ball that left last";
    EXPECT_EQ(game()->_pGameState(), eGameState::COUNTDOWN);
    EXPECT_EQ(game()->_launchesPerZone(), 1);
    EXPECT_EQ(SoundCount("Shoot"), 1);
}

TEST_F(GameStateTest, TheLastRosterBallLostUnlaunchedEndsTheRunOnTheNextPhysicsStep)
{
    PlayWithoutAimingPause();
    Ball* ball = player();
    // What an obstacle does to the player ball on the runway.
    game()->BallExplosionEffect(*ball);
    ball->gameObject().SetActive(false);
    // Takes the ball off the roster, which is now empty. Because its state is not LAUNCHED the
    // game stays in PLAYING, and the empty roster is only acted on in the next physics step.
    game()->SetPlayerNextBall(ball);
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING)
        << "a ball that was not launched starts no countdown";
    PhysicsStep();
    EXPECT_EQ(game()->_pGameState(), eGameState::GAMEOVER);
}

TEST_F(GameStateTest, FollowersArePromotedInRosterOrder)
{
    PlayWithoutAimingPause();
    Ball* first = player();
    game()->AddBall(GD::eBallType::NORMAL);
    game()->AddBall(GD::eBallType::EXPLOSIVE);
    const auto& roster = game()->_pBalls();
    ASSERT_EQ(roster.size(), 3u);
    // The pointers are taken before the promotion, because that removes the first ball and shifts
    // the others down by one index.
    Ball* second = roster[1].Get();
    Ball* third = roster[2].Get();
    EXPECT_EQ(second->_pBallToFollow(), first);
    EXPECT_EQ(third->_pBallToFollow(), second);
    EXPECT_EQ(third->_pBallType(), GD::eBallType::EXPLOSIVE);

    game()->SetPlayerNextBall(first);
    EXPECT_EQ(game()->_pPlayerBall(), second);
    EXPECT_EQ(second->_pBallToFollow(), nullptr) << "the new player ball follows nothing";
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
}

struct KingFallCase
{
    eGameState before;
    eGameState after;
};

TEST_F(GameStateTest, TheKingFallingCompletesTheZoneUnlessTheRunIsOver)
{
    const KingFallCase cases[] = {
        {eGameState::PLAYING, eGameState::ZONE_COMPLETE},
        {eGameState::COUNTDOWN, eGameState::ZONE_COMPLETE},
        {eGameState::GAMEOVER, eGameState::GAMEOVER},
        {eGameState::LEVEL_COMPLETE, eGameState::LEVEL_COMPLETE},
    };
    Orvel::GameObject* zone = scene().CreateObject("Zone");
    // The king needs a parent of its own, as the effect is expected to appear beside it under the
    // zone.
    Orvel::GameObject* king = scene().CreateObject("King", &zone->transform());
    king->transform().SetPosition(glm::vec3(1, 2, 3));
    const Orvel::TemplateRef effect(Orvel::TemplateAsset::Load("templates/effect.json"));
    for (const auto& c : cases)
    {
        game()->_pGameState(c.before);
        // Raised after the state write, so that handlers of that write cannot clear the flags and
        // the checks below depend on LevelComplete alone.
        GD::_pauseBeforeShoot = true;
        GD::_pauseOnce = true;
        const int effectsBefore = Orvel::TemplatePool::SpawnedCount(effect);
        // Effects from earlier rows stay under the zone, so the test compares growth and not
        // totals. The old count is also the index of the new child: with only the king present it
        // is 1, and Child(1) is the effect.
        const std::size_t childrenBefore = zone->transform().ChildCount();

        game()->LevelComplete(king->transform());

        EXPECT_EQ(game()->_pGameState(), c.after) << static_cast<int>(c.before);
        EXPECT_EQ(Orvel::TemplatePool::SpawnedCount(effect), effectsBefore + 1)
            << "the effect is spawned in every state";
        ASSERT_EQ(zone->transform().ChildCount(), childrenBefore + 1) << "the effect joins the king's parent";
        EXPECT_EQ(zone->transform().Child(childrenBefore)->Position(), glm::vec3(1, 2, 3));
        EXPECT_FALSE(GD::_pauseBeforeShoot);
        EXPECT_FALSE(GD::_pauseOnce);
        // Also holds when the scene has no object of that name.
        EXPECT_FALSE(Object("Arrow") && Object("Arrow")->ActiveSelf()) << "the arrow is hidden";
        // Puts the game back into PLAYING so that a row ending in GAMEOVER or LEVEL_COMPLETE does
        // not carry over into the next.
        game()->_pGameState(eGameState::PLAYING);
    }
}

TEST_F(GameStateTest, CompletingAZoneWithAnEmptyRosterMakesAPlayerBallAtTheCameraRig)
{
    PlayWithoutAimingPause();
    Ball* lost = player();
    lost->gameObject().SetActive(false);
    // Empties the roster while the inactive ball still exists, which keeps the comparison of fresh
    // with lost meaningful.
    game()->SetPlayerNextBall(lost);
    ASSERT_TRUE(game()->_pBalls().empty());
    // A place chosen by the test, so a ball created at its own default position would be noticed.
    TransformOf("CameraRig").SetPosition(glm::vec3(0, 4, -310));

    game()->_pGameState(eGameState::ZONE_COMPLETE);

    ASSERT_EQ(game()->_pBalls().size(), 1u);
    Ball* fresh = game()->_pBalls().front().Get();
    EXPECT_EQ(game()->_pPlayerBall(), fresh);
    EXPECT_NE(fresh, lost);
    EXPECT_EQ(fresh->_pBallToFollow(), nullptr);
    EXPECT_EQ(fresh->_pBallType(), GD::eBallType::NORMAL);
    EXPECT_EQ(fresh->transform().Position(), glm::vec3(0, 4, -310));
}

TEST_F(GameStateTest, ResetPlayerPutsAFreshBallAtTheStartAndClearsTheZone)
{
    PlayWithoutAimingPause();
    GD::_pauseBeforeShoot = true;
    // The counters start away from zero; otherwise the reset could not be told from counters that
    // were never touched.
    game()->_hitsPerZone(4);
    game()->_launchesPerZone(5);
    game()->AddBall(GD::eBallType::NORMAL);
    Ball* sceneBall = player();
    Ball* pooled = game()->_pBalls().back().Get();
    {
        // The capture lives only in this block, so it judges the warnings of RemoveAllBalls and
        // none from ResetPlayer.
        KfTest::LogCapture log;
        game()->RemoveAllBalls();
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();
    }
    EXPECT_TRUE(game()->_pBalls().empty());
    EXPECT_FALSE(sceneBall->gameObject().ActiveSelf()) << "the ball placed in the scene is put away";
    EXPECT_FALSE(pooled->gameObject().ActiveInHierarchy()) << "a pooled ball goes back to its pool";

    game()->ResetPlayer();

    EXPECT_FALSE(GD::_pauseBeforeShoot);
    EXPECT_FALSE(GD::_pauseOnce);
    EXPECT_EQ(game()->_hitsPerZone(), 0);
    EXPECT_EQ(game()->_launchesPerZone(), 0);
    EXPECT_EQ(game()->_collectedPerZone(), 1) << "the fresh ball is counted by AddBall after the reset";
    ASSERT_EQ(game()->_pBalls().size(), 1u);
    EXPECT_EQ(player(), game()->_pBalls().front().Get());
    EXPECT_EQ(player()->transform().Position(), GameManager::PLAYER_START_POSITION);
}
} // namespace
