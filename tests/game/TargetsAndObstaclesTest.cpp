/*
 * Plays out what happens when balls, blocks and boards touch the king, the blocks and the
 * obstacles, and how effects, labels and fog behave over time. The fixture loads a level and
 * starts the run; the tests then build objects from JSON descriptions or by hand. Contacts are
 * sent directly to the touched object instead of coming from the simulation, so the toucher and
 * the speed are exact. The outcome is read from the shared managers: game state, score, hits in
 * the zone, ball roster and recorded sounds.
 */
#include "tests/game/LevelSceneFixture.h"

#include "game/DestroyPrefab.h"
#include "game/GroundFogMover.h"
#include "game/Obstacle.h"
#include "game/TargetObject.h"
#include "game/UIElementDisabler.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/TemplatePool.h"
#include "engine/time/Time.h"
#include "tests/support/LogCapture.h"

#include <ostream>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;
using eBallType = GD::eBallType;
using nlohmann::json;

class TargetFixture : public KfTest::LevelSceneFixture
{
protected:
    void SetUp() override
    {
        LoadLevels({"A", "B"});
        // Starts the run; the tests below then expect the state to be PLAYING until something
        // completes the zone or ends the game.
        game()->_pGameState(eGameState::GAME_START);
    }

    // Builds a one-off template from the description and places a copy of it without rotation; the
    // default position is shared with MakeTarget.
    Orvel::GameObject* Instantiate(const json& desc, const glm::vec3& position = glm::vec3(0, 2, 40))
    {
        Orvel::TemplateRef templ(Orvel::TemplateAsset::FromJson(desc, "test object"));
        return scene().Instantiate(templ, position, glm::quat(1, 0, 0, 0));
    }

    /// A block (or the king) as the zones have them: kinematic, on the play layer.
    Orvel::GameObject* MakeTarget(bool king, bool hasGivenScore = false,
                                  const glm::vec3& position = {0, 2, 40})
    {
        // Kinematic and without gravity, the target stays where it is put until a contact releases
        // it, so a test can tell the two conditions apart.
        return Instantiate(
            {{"name", king ? "King" : "Block"},
             {"layer", 11},
             {"components",
              {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
               {{"type", "BoxCollider"}},
               {{"type", "TargetObject"}, {"_isKing", king}, {"_hasGivenScore", hasGivenScore}}}}},
            position);
    }

    // A bare object without body or collider is enough, because Touch delivers the contact itself
    // and the rules under test look at the tag.
    Orvel::GameObject* MakeObject(const std::string& name, const std::string& tag)
    {
        Orvel::GameObject* object = scene().CreateObject(name);
        object->SetTag(tag);
        return object;
    }

    Ball* AddBall(eBallType type)
    {
        // The new ball is taken from the back of the roster, so this helper depends on AddBall
        // appending.
        game()->AddBall(type);
        return game()->_pBalls().back().Get();
    }

    // Fills in just the other object and the relative velocity, whose length is the given speed.
    // No physics step runs, so the effects can be checked right after the call.
    static void Touch(Orvel::GameObject* target, Orvel::GameObject* other, float speed)
    {
        Orvel::Contact contact;
        contact.other = other;
        contact.relativeVelocity = glm::vec3(0, 0, -speed);
        target->SendContactBegin(contact);
    }

    static Orvel::Rigidbody* Body(Orvel::GameObject* object)
    {
        return object->GetComponent<Orvel::Rigidbody>();
    }
};

// ---------------------------------------------------------------------------------------------------------
// The king

enum class Toucher
{
    BALL,
    // A ball whose _hasHitBlock flag is already set: its contact can still score but adds no hit.
    BALL_THAT_HIT_BEFORE,
    BLOCK,
    BOARD,
};

// One contact with a fresh king and the state expected after it. A fall means that the king is
// switched off, the zone is complete and the break sound has been played once.
struct KingCase
{
    const char* name;
    Toucher toucher;
    float speed;
    bool falls;
    int score;
    int hits;
};

void PrintTo(const KingCase& c, std::ostream* os)
{
    *os << c.name;
}

class KingRulesTest : public TargetFixture, public ::testing::WithParamInterface<KingCase>
{
};

TEST_P(KingRulesTest, FallsOnAFastContactOrTheBoardOnly)
{
    const KingCase& c = GetParam();
    Orvel::GameObject* king = MakeTarget(true);
    Orvel::GameObject* other = nullptr;
    if (c.toucher == Toucher::BALL || c.toucher == Toucher::BALL_THAT_HIT_BEFORE)
    {
        // Made through the game manager, so the contact comes from a real ball of the roster with
        // its own hit flag.
        Ball* ball = AddBall(eBallType::NORMAL);
        ball->_hasHitBlock(c.toucher == Toucher::BALL_THAT_HIT_BEFORE);
        other = &ball->gameObject();
    }
    else
    {
        // Both objects are alike except for name and tag, so a difference in outcome comes from
        // the Board tag.
        other = MakeObject(c.toucher == Toucher::BOARD ? "Board" : "Rubble",
                           c.toucher == Toucher::BOARD ? "Board" : "Untagged");
    }

    Touch(king, other, c.speed);

    EXPECT_FALSE(Body(king)->IsKinematic()) << "every contact makes the target dynamic";
    EXPECT_EQ(!king->ActiveSelf(), c.falls);
    EXPECT_EQ(game()->_pGameState(), c.falls ? eGameState::ZONE_COMPLETE : eGameState::PLAYING);
    EXPECT_EQ(SoundCount("Break"), c.falls ? 1 : 0);
    EXPECT_EQ(score()->_pCurrentScore(), c.score);
    EXPECT_EQ(game()->_hitsPerZone(), c.hits);
}

// The king falls when the speed is above 30: 31 fells it and exactly 30 does not. The board needs
// no speed, as 0.5 is enough. A ball that fells the king scores nothing but still counts its first
// hit, whereas a slower ball scores 1. Blocks and the board give neither score nor hit.
INSTANTIATE_TEST_SUITE_P(
    Table, KingRulesTest,
    ::testing::Values(KingCase{"fast_ball", Toucher::BALL, 31.0f, true, 0, 1},
                      KingCase{"ball_at_the_death_impact", Toucher::BALL, 30.0f, false, 1, 1},
                      KingCase{"slow_ball", Toucher::BALL, 10.0f, false, 1, 1},
                      KingCase{"slow_ball_that_hit_before", Toucher::BALL_THAT_HIT_BEFORE, 10.0f, false, 1,
                               0},
                      KingCase{"fast_ball_that_hit_before", Toucher::BALL_THAT_HIT_BEFORE, 50.0f, true, 0, 0},
                      KingCase{"fast_block", Toucher::BLOCK, 40.0f, true, 0, 0},
                      KingCase{"slow_block", Toucher::BLOCK, 5.0f, false, 0, 0},
                      KingCase{"board", Toucher::BOARD, 0.5f, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetFixture, AKingThatDropsToMinusEightCompletesTheZone)
{
    // The king starts just above the limit and the block far below it. The first step shows that
    // -7.9 is still in play; the move to -8.0 then shows that the limit itself counts as fallen.
    Orvel::GameObject* king = MakeTarget(true, false, glm::vec3(0, -7.9f, 40));
    Orvel::GameObject* block = MakeTarget(false, false, glm::vec3(5, -30, 40));
    Step(1);
    EXPECT_TRUE(king->ActiveSelf());
    king->transform().SetPosition(glm::vec3(0, -8.0f, 40));
    Step(1);
    EXPECT_FALSE(king->ActiveSelf());
    EXPECT_EQ(game()->_pGameState(), eGameState::ZONE_COMPLETE);
    EXPECT_TRUE(block->ActiveSelf()) << "only the king falls off";

    // Removed once: the king's steps and contacts are over.
    game()->_pGameState(eGameState::PLAYING);
    // A board fells a live king at any speed in the table, so it is a telling contact for one
    // already removed. With the state put back to PLAYING, a second completion would show.
    Touch(king, MakeObject("Board", "Board"), 1.0f);
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_EQ(SoundCount("Break"), 1);
}

// ---------------------------------------------------------------------------------------------------------
// Blocks: score, hits, explosions, layers

TEST_F(TargetFixture, EveryBallContactScoresButEachBallCountsOneHit)
{
    // Three ball contacts give 3 points, but the first ball's second contact is no new hit, so the
    // hits stop at 2. The fast rubble adds nothing to either count.
    Orvel::GameObject* block = MakeTarget(false);
    Ball* first = AddBall(eBallType::NORMAL);
    Ball* second = AddBall(eBallType::NORMAL);
    Touch(block, &first->gameObject(), 50.0f);
    Touch(block, &first->gameObject(), 2.0f);
    Touch(block, &second->gameObject(), 1.0f);
    Touch(block, MakeObject("Rubble", "Untagged"), 50.0f);
    EXPECT_EQ(score()->_pCurrentScore(), 3);
    EXPECT_EQ(Screen_HUD::_pInstance()->ScoreText(), "3");
    EXPECT_EQ(game()->_hitsPerZone(), 2);
    EXPECT_TRUE(block->ActiveSelf()) << "a block is not a king";
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);

    Orvel::GameObject* scored = MakeTarget(false, true);
    // A new ball that has hit nothing yet, so the missing hit is due to the block's flag and not
    // to the ball's.
    Touch(scored, &AddBall(eBallType::NORMAL)->gameObject(), 5.0f);
    EXPECT_EQ(score()->_pCurrentScore(), 3) << "_hasGivenScore: no score";
    EXPECT_EQ(game()->_hitsPerZone(), 2) << "and no hit";
    EXPECT_FALSE(Body(scored)->IsKinematic());
}

TEST_F(TargetFixture, AnExplosiveBallExplodesOnItsFirstCountedHitOnly)
{
    Orvel::GameObject* block = MakeTarget(false);
    // Stands 10 units to the side and takes the normal ball first, as the comparison: that contact
    // must leave its velocity at zero.
    Orvel::GameObject* other = MakeTarget(false, false, glm::vec3(10, 2, 40));
    Ball* explosive = AddBall(eBallType::EXPLOSIVE);
    Ball* normal = AddBall(eBallType::NORMAL);

    Touch(other, &normal->gameObject(), 10.0f);
    EXPECT_EQ(Body(other)->Velocity(), glm::vec3(0.0f)) << "a normal ball does not explode";

    Touch(block, &explosive->gameObject(), 10.0f);
    const glm::vec3 pushed = Body(block)->Velocity();
    EXPECT_GT(pushed.y, 50.0f) << "blown upward by the explosion centred on the block";
    // The explosion is centred on the block, so the push has no sideways part.
    EXPECT_NEAR(pushed.x, 0.0f, 1e-3f);
    EXPECT_EQ(SoundCount("ExplosiveBall"), 1);

    // Stopped by hand, so that any further explosion would show up as a new velocity.
    Body(block)->SetVelocity(glm::vec3(0.0f));
    Touch(block, &explosive->gameObject(), 10.0f);
    // Tried on a block this ball has not touched before: the single explosion belongs to the ball,
    // not to the block.
    Touch(other, &explosive->gameObject(), 10.0f);
    EXPECT_EQ(Body(block)->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(Body(other)->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(SoundCount("ExplosiveBall"), 1);
    // Every ball contact still scores: one from the normal ball and three from the explosive one.
    EXPECT_EQ(score()->_pCurrentScore(), 4);
}

TEST_F(TargetFixture, TargetsLeaveTheBallsLayerWhileThePlayerFlies)
{
    Orvel::GameObject* block = MakeTarget(false);
    // Moved off the play layer it was built on, so the next check proves that a step sets the
    // layer.
    block->SetLayer(0);
    Step(1);
    EXPECT_EQ(block->Layer(), TargetObject::PLAY_LAYER);
    player()->_pBallState(eBallState::MOVING_LEVEL);
    Step(1);
    EXPECT_EQ(block->Layer(), TargetObject::FLIGHT_LAYER);
    // Back on the runway the block must return to the play layer, so the layer follows the ball
    // state in both directions.
    player()->_pBallState(eBallState::ON_RUNWAY);
    Step(1);
    EXPECT_EQ(block->Layer(), TargetObject::PLAY_LAYER);
}

// ---------------------------------------------------------------------------------------------------------
// Obstacles

struct ObstacleCase
{
    const char* name;
    // Picks the ball that meets the obstacle: the player's own, or the one waiting behind it.
    bool playerBall;
    eBallState ballState;
    eGameState gameState;
    // Sent as a trigger entry when true, otherwise as a collision contact; both routes must obey
    // the same rule.
    bool byTrigger;
    bool destroyed;
};

void PrintTo(const ObstacleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ObstacleTest : public TargetFixture, public ::testing::WithParamInterface<ObstacleCase>
{
};

TEST_P(ObstacleTest, DestroysOnlyThePlayerBallOnTheRunway)
{
    const ObstacleCase& c = GetParam();
    // Pooled balls: the scene's own player ball leaves the roster first.
    Ball* front = AddBall(eBallType::NORMAL);
    Ball* next = AddBall(eBallType::NORMAL);
    // Passing on from the scene's ball makes the first added ball the player's and leaves two in
    // the roster, front and next.
    game()->SetPlayerNextBall(player());
    ASSERT_EQ(player(), front);
    // Set once the roster is ready, so the obstacle meets the ball in exactly the state of the
    // case.
    game()->_pGameState(c.gameState);

    Orvel::GameObject* obstacle = scene().CreateObject("Obstacle");
    auto* trigger = obstacle->AddComponent<Orvel::BoxCollider>();
    trigger->SetTrigger(true);
    obstacle->AddComponent<Obstacle>();
    Ball* ball = c.playerBall ? front : next;
    ball->_pBallState(c.ballState);
    if (c.byTrigger)
        obstacle->SendTriggerEnter(*ball->GetComponent<Orvel::Collider>());
    else
        Touch(obstacle, &ball->gameObject(), 3.0f);

    EXPECT_EQ(!ball->gameObject().ActiveInHierarchy(), c.destroyed);
    EXPECT_EQ(SoundCount("Fail"), c.destroyed ? 1 : 0);
    // Losing the player's ball hands play to the next one and shrinks the roster from 2 to 1;
    // otherwise both stay as they were.
    EXPECT_EQ(player(), c.destroyed ? next : front);
    EXPECT_EQ(game()->_pBalls().size(), c.destroyed ? 1u : 2u);
}

// The ball is lost when it is the player's, on the runway, and the game is in PLAYING or
// COUNTDOWN. Each of the last four rows breaks one of these conditions and must leave the ball
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleTest,
    ::testing::Values(
        ObstacleCase{"player_on_runway", true, eBallState::ON_RUNWAY, eGameState::PLAYING, false, true},
        ObstacleCase{"player_on_runway_by_trigger", true, eBallState::ON_RUNWAY, eGameState::PLAYING, true,
                     true},
        ObstacleCase{"player_on_runway_in_countdown", true, eBallState::ON_RUNWAY, eGameState::COUNTDOWN,
                     true, true},
        ObstacleCase{"player_launching", true, eBallState::LAUNCHING, eGameState::PLAYING, true, false},
        ObstacleCase{"player_launched", true, eBallState::LAUNCHED, eGameState::PLAYING, false, false},
        ObstacleCase{"follower_on_runway", false, eBallState::ON_RUNWAY, eGameState::PLAYING, true, false},
        ObstacleCase{"zone_complete", true, eBallState::ON_RUNWAY, eGameState::ZONE_COMPLETE, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetFixture, TheScenesOwnPlayerBallLeavesPlayAndTheLastBallEndsTheRun)
{
    Orvel::GameObject* obstacle = scene().CreateObject("Obstacle");
    obstacle->AddComponent<Obstacle>();
    // No ball is added here, so the scene's own ball is the whole roster and losing it empties the
    // list.
    Ball* only = player();
    Touch(obstacle, &only->gameObject(), 3.0f); // placed in the scene, it is put away
    EXPECT_FALSE(only->gameObject().ActiveSelf());
    EXPECT_TRUE(game()->_pBalls().empty());
    // The roster is empty straight after the contact, but the end of the run is checked after a
    // physics step.
    PhysicsStep();
    EXPECT_EQ(game()->_pGameState(), eGameState::GAMEOVER);
}

// ---------------------------------------------------------------------------------------------------------
// Effects and moving props

TEST_F(TargetFixture, AnEffectGoesBackToItsPoolAfterItsLifetimeOfGameTime)
{
    Orvel::TemplateRef effect(Orvel::TemplateAsset::FromJson(
        {{"name", "Puff"}, {"components", {{{"type", "DestroyPrefab"}, {"_lifeTime", 0.5}}}}}, "puff"));
    // With a pool of one, a ready count of 1 proves the effect's return, and the next spawn has to
    // hand out the same object.
    ASSERT_TRUE(Orvel::TemplatePool::CreatePool(effect, 1));
    Orvel::GameObject* puff = Orvel::TemplatePool::Spawn(effect, glm::vec3(0));
    RunFor(0.4f);
    EXPECT_TRUE(puff->ActiveInHierarchy());
    Orvel::Time::SetTimeScale(0.0f);
    // One second is twice the lifetime, so a timer on real time would have expired here.
    RunFor(1.0f);
    EXPECT_TRUE(puff->ActiveInHierarchy()) << "frozen while paused";
    Orvel::Time::SetTimeScale(1.0f);
    // Brings the game time to 0.4 + 0.15 = 0.55 s, just past the lifetime of 0.5 s.
    RunFor(0.15f);
    EXPECT_FALSE(puff->ActiveInHierarchy());
    EXPECT_EQ(Orvel::TemplatePool::ReadyCount(effect), 1);

    // Spawned again it lives its whole lifetime again.
    ASSERT_EQ(Orvel::TemplatePool::Spawn(effect, glm::vec3(0)), puff);
    // Had the timer kept its earlier time, these 0.4 s would have taken it well over 0.5 s; the
    // effect still shows because the spawn started it afresh.
    RunFor(0.4f);
    EXPECT_TRUE(puff->ActiveInHierarchy());
}

TEST_F(TargetFixture, AFeedbackLabelHidesItselfAfterItsLifetime)
{
    Orvel::GameObject* label = Instantiate(
        {{"name", "Label"}, {"components", {{{"type", "UIElementDisabler"}, {"_lifeTime", 1.0}}}}});
    RunFor(0.9f);
    EXPECT_TRUE(label->ActiveSelf());
    // Reaches 1.1 s in all, past the lifetime of 1 s. The label is merely switched off, so the
    // same object can be shown again below.
    RunFor(0.2f);
    EXPECT_FALSE(label->ActiveSelf());
    label->SetActive(true);
    RunFor(0.9f);
    EXPECT_TRUE(label->ActiveSelf()) << "shown again, the timer starts again";
}

TEST_F(TargetFixture, TheGroundFogKeepsLevelWithTheCameraRig)
{
    Orvel::GameObject* fog = Instantiate(
        {{"name", "Fog"}, {"components", {{{"type", "GroundFogMover"}, {"_cameraRig", "/CameraRig"}}}}},
        glm::vec3(3, -1, 0));
    // The rig moves on all three axes, so a fog that copied more than z would be caught by the x
    // and y checks.
    TransformOf("CameraRig").SetPosition(glm::vec3(9, 9, -120));
    Step(1);
    EXPECT_NEAR(fog->transform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(fog->transform().Position().y, -1.0f, 1e-5f);
    // Compared with the rig's position after the step rather than with -120, so the check holds
    // even if the rig moves during that step.
    EXPECT_NEAR(fog->transform().Position().z, TransformOf("CameraRig").Position().z, 1e-4f);
}

} // namespace
