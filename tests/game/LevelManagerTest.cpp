/*
 * Checks how the level manager spawns zones from a list of levels, carries the player from one
 * zone to the next and rebuilds a level on retry or reset. The first part is a table: a row sets
 * saved values, loads a scene, takes one path and compares the active zones with the spawn cursor.
 * The second part drives the game state by hand: ZONE_COMPLETE spawns a zone and opens the flight,
 * and a physics step with the ball past the land point closes it and shifts the world back by one
 * zone length of 620.
 */
#include "tests/game/LevelSceneFixture.h"

#include "game/MoveEventListener.h"

#include "engine/physics/Rigidbody.h"
#include "engine/platform/TemplatePool.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <ostream>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;
using Layout = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------------------
// The spawn cursor on every path

enum class Path
{
    // A saved virtual level of 1 still counts as a first run, so the saved level is ignored; from
    // 2 on, the rows start at the saved level.
    START,     // first run or returning player, by the saved values
    RETRY,     // a retry after the start, with SAVE_LEVEL set to savedLevel first
    RESET,     // a reset after the start, likewise
    NEXT_ZONE, // nextZones finished zones after the start
};

struct CursorCase
{
    const char* name;
    Layout layout;
    Path path;
    int savedVirtual; // 0: no "SAVE_VIRTUAL"
    int savedLevel;   // a value of "SAVE_LEVEL"; -100: none
    int nextZones;
    std::vector<std::string> activeZones; // names of the active zones afterwards, oldest first
    // The cursor names the zone to spawn next, not the one being played; the counter is the
    // player's zone counted over all levels. With A, BC, D the first run spawns A and B, so the
    // cursor is level 1, zone 1 (C) and the counter is 0.
    int level, zone, zoneCounter;         // the cursor and the counter afterwards
    int fallbackWarnings;                 // "[ZoneManager]" warning lines
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CursorCase; without it a failing case is printed as raw bytes.
void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.name;
}

// Kept far from the small negative values, because one of those is stored on purpose: a row saves
// -3 to check the fallback.
constexpr int NONE = -100;
// Four zones in all, so the counter runs from 0 to 3 for A, B, C, D and then wraps. The one-zone
// levels at both ends make the cursor move on to another level after a single spawn.
const Layout kThreeLevels{"A", "BC", "D"};

class SpawnCursorTest : public KfTest::LevelSceneFixture, public ::testing::WithParamInterface<CursorCase>
{
};

// A level without zones is passed over: with A, an empty level and D, a saved level of 1 falls
// back to ZoneA, then spawns ZoneD, and the cursor wraps to 0, 0 with one warning.
TEST_P(SpawnCursorTest, SpawnsTheZonesAndWrapsTheCursor)
{
    const CursorCase& c = GetParam();
    if (c.savedVirtual != 0)
        Orvel::Prefs::SetInt(GD::SAVE_VIRTUAL_LEVEL, c.savedVirtual);
    // On the retry and reset paths the value is written after the load instead, so the start is a
    // plain first run and only the rebuild sees the saved level.
    if (c.savedLevel != NONE && c.path == Path::START)
        Orvel::Prefs::SetInt(GD::SAVE_LEVEL, c.savedLevel);
    KfTest::LogCapture log;
    LoadLevels(c.layout);

    if (c.path == Path::RETRY || c.path == Path::RESET)
    {
        Orvel::Prefs::SetInt(GD::SAVE_LEVEL, c.savedLevel);
        if (c.path == Path::RETRY)
            levels()->Retry(true);
        else
            levels()->Reset(true);
    }
    // Calls the spawn directly, without game states or a flight. From the first run, one call adds
    // C; the second adds D, and A drops out because at most three zones stay active.
    for (int i = 0; i < c.nextZones; ++i)
        levels()->NextZone();

    EXPECT_EQ(ActiveZoneNames(), c.activeZones);
    EXPECT_EQ(levels()->_pLevel(), c.level);
    EXPECT_EQ(levels()->_pZone(), c.zone);
    EXPECT_EQ(levels()->_pZoneCounter(), c.zoneCounter);
    EXPECT_EQ(log.Count("[ZoneManager]"), c.fallbackWarnings) << log.Dump();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnCursorTest,
    ::testing::Values(
        CursorCase{"first_run", kThreeLevels, Path::START, 0, NONE, 0, {"ZoneA", "ZoneB"}, 1, 1, 0, 0},
        CursorCase{"first_run_ignores_saved_level", kThreeLevels, Path::START, 1, 2, 0, {"ZoneA", "ZoneB"}, 1, 1, 0, 0},
        CursorCase{"returning_player", kThreeLevels, Path::START, 2, 1, 0, {"ZoneB", "ZoneC"}, 2, 0, 1, 0},
        CursorCase{"returning_player_last_level_wraps", kThreeLevels, Path::START, 5, 2, 0, {"ZoneD", "ZoneA"}, 1, 0, 3, 0},
        CursorCase{"returning_player_without_saved_level", kThreeLevels, Path::START, 3, NONE, 0, {"ZoneA", "ZoneB"}, 1, 1, 0, 0},
        CursorCase{"retry_last_level_wraps", kThreeLevels, Path::RETRY, 0, 2, 0, {"ZoneD", "ZoneA"}, 1, 0, 3, 0},
        CursorCase{"retry_middle_level", kThreeLevels, Path::RETRY, 0, 1, 0, {"ZoneB", "ZoneC"}, 2, 0, 1, 0},
        CursorCase{"reset_last_level_wraps", kThreeLevels, Path::RESET, 0, 2, 0, {"ZoneD", "ZoneA"}, 1, 0, 3, 0},
        CursorCase{"next_zone_within_level", kThreeLevels, Path::NEXT_ZONE, 0, NONE, 1, {"ZoneA", "ZoneB", "ZoneC"}, 2, 0, 1, 0},
        CursorCase{"next_zone_retires_the_oldest", kThreeLevels, Path::NEXT_ZONE, 0, NONE, 2, {"ZoneB", "ZoneC", "ZoneD"}, 0, 0, 2, 0},
        CursorCase{"next_zone_last_zone_wraps", kThreeLevels, Path::NEXT_ZONE, 0, NONE, 3, {"ZoneC", "ZoneD", "ZoneA"}, 1, 0, 3, 0},
        CursorCase{"next_zone_counter_wraps", kThreeLevels, Path::NEXT_ZONE, 0, NONE, 4, {"ZoneD", "ZoneA", "ZoneB"}, 1, 1, 0, 0},
        // Every level of one zone: the first run stops after two zones (it would spawn forever otherwise).
        CursorCase{"first_run_one_zone_levels", {"A", "B"}, Path::START, 0, NONE, 0, {"ZoneA", "ZoneB"}, 0, 0, 0, 0},
        CursorCase{"first_run_one_zone_in_all", {"A"}, Path::START, 0, NONE, 0, {"ZoneA", "ZoneA"}, 0, 0, 0, 0},
        CursorCase{"first_run_three_one_zone_levels", {"A", "B", "C"}, Path::START, 0, NONE, 0, {"ZoneA", "ZoneB"}, 2, 0, 0, 0},
        // A first level of two zones: one spawn, the cursor stays in the level (the data is laid out so
        // that this does not happen).
        CursorCase{"first_run_two_zone_first_level", {"AB", "C"}, Path::START, 0, NONE, 0, {"ZoneA"}, 0, 1, 0, 0},
        // Stale or edited saves fall back to the first level.
        CursorCase{"saved_level_past_the_list", kThreeLevels, Path::START, 2, 9, 0, {"ZoneA", "ZoneB"}, 1, 1, 0, 1},
        CursorCase{"saved_level_negative", kThreeLevels, Path::START, 2, -3, 0, {"ZoneA", "ZoneB"}, 1, 1, 0, 1},
        CursorCase{"saved_level_without_zones", {"A", "", "D"}, Path::START, 2, 1, 0, {"ZoneA", "ZoneD"}, 0, 0, 0, 1},
        CursorCase{"retry_with_saved_level_past_the_list", kThreeLevels, Path::RETRY, 0, 7, 0, {"ZoneA", "ZoneB"}, 1, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------------------------------------------------
// Zone flow: spawning, the flight, the landing and the world moving back

class ZoneFlowTest : public KfTest::LevelSceneFixture
{
protected:
    void SetUp() override
    {
        LoadLevels(kThreeLevels);
        game()->_pGameState(eGameState::GAME_START);
    }

    // Read afresh on each call. The land point stays where it is when the world moves back, so it
    // gives the same z of 287.3 before and after a landing.
    glm::vec3 LandPoint() const { return levels()->_pLandPoint()->Position(); }

    /// Puts the player ball this far past the land point (negative: before it) and runs the test.
    void PlaceAndTest(float pastLandPoint)
    {
        // Only z is offset. Calling the level manager's physics step alone runs the landing test
        // without the simulation moving the ball first.
        player()->transform().SetPosition(LandPoint() + glm::vec3(0, 0, pastLandPoint));
        levels()->OnPhysicsStep();
    }
};

// Zones are 620 apart: two stand at 0 and 620 after the start, the finished zone adds one at 1240,
// and the offset for the spawn after that becomes 1860.
TEST_F(ZoneFlowTest, TheKingFallingSpawnsTheNextZoneAndStartsTheFlight)
{
    ASSERT_EQ(ActiveZoneZs(), (std::vector<float>{0.0f, 620.0f}));
    int zoneCompleteEvents = 0;
    levels()->_onZoneComplete.Add([&] { ++zoneCompleteEvents; });

    game()->_pGameState(eGameState::ZONE_COMPLETE);
    EXPECT_EQ(zoneCompleteEvents, 1);
    EXPECT_EQ(ActiveZoneZs(), (std::vector<float>{0.0f, 620.0f, 1240.0f}));
    EXPECT_FLOAT_EQ(levels()->_pZOffset(), 1860.0f);
    EXPECT_EQ(player()->_pBallState(), eBallState::MOVING_LEVEL);
    EXPECT_TRUE(levels()->_pDistanceCheck());
    EXPECT_EQ(levels()->_pActiveBuildings().size(), 3u);
    EXPECT_EQ(Orvel::Prefs::GetInt(GD::SAVE_LEVEL, -1), 1) << "the zone entered belongs to level 1";
}

// The ball is first put at 286.3, short of the land point's 287.3, and the distance check stays
// on. At 287.8 the landing counts, and the shift of 620 leaves the ball at -332.2.
TEST_F(ZoneFlowTest, TheLandingIsRecognisedOnlyPastTheLandPoint)
{
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    PlaceAndTest(-1.0f);
    EXPECT_EQ(game()->_pGameState(), eGameState::ZONE_COMPLETE) << "not there yet";
    EXPECT_TRUE(levels()->_pDistanceCheck());

    PlaceAndTest(0.5f);
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_EQ(player()->_pBallState(), eBallState::ON_RUNWAY);
    EXPECT_FALSE(levels()->_pDistanceCheck());
    EXPECT_NEAR(player()->transform().Position().z, LandPoint().z + 0.5f - 620.0f, 1e-3f) << "moved back";
}

// LEVEL_COMPLETE only suspends the landing test: the distance check stays set, so the same ball
// position counts as a landing once the state is PLAYING.
TEST_F(ZoneFlowTest, TheLandingTestWaitsWhileTheResultsAreShown)
{
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    game()->_pGameState(eGameState::LEVEL_COMPLETE);
    PlaceAndTest(2.0f);
    EXPECT_EQ(game()->_pGameState(), eGameState::LEVEL_COMPLETE);
    EXPECT_TRUE(levels()->_pDistanceCheck());
    EXPECT_EQ(ActiveZoneZs().front(), 0.0f) << "the world did not move";

    game()->_pGameState(eGameState::PLAYING); // the player continues; the flight was still under way
    PlaceAndTest(2.0f);
    EXPECT_FALSE(levels()->_pDistanceCheck());
    EXPECT_EQ(ActiveZoneZs().front(), -620.0f);
}

// A landing subtracts 620 from the zones, the camera rig, the balls and an object with an enabled
// MoveEventListener, so their distances to each other stay the same.
TEST_F(ZoneFlowTest, AfterTheLandingTheZonesStandOneLengthApartAroundTheOrigin)
{
    game()->AddBall(GD::eBallType::NORMAL);
    Ball* follower = game()->_pBalls()[1].Get();
    Orvel::GameObject* moved = scene().CreateObject("Moved");
    moved->AddComponent<MoveEventListener>();
    Orvel::GameObject* disabled = scene().CreateObject("Disabled");
    disabled->AddComponent<MoveEventListener>()->SetEnabled(false);
    Orvel::GameObject* plain = scene().CreateObject("Plain");
    const glm::vec3 rigBefore = TransformOf("CameraRig").Position();
    int moveEvents = 0;
    levels()->_moveObjectEvent.Add([&] { ++moveEvents; });

    game()->_pGameState(eGameState::ZONE_COMPLETE);
    // Turned by one radian so that the identity check after the landing proves a reset instead of
    // passing on an untouched rotation.
    follower->transform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    const glm::vec3 followerBefore = follower->transform().Position();
    PlaceAndTest(0.1f);

    EXPECT_EQ(ActiveZoneZs(), (std::vector<float>{-620.0f, 0.0f, 620.0f}));
    EXPECT_FLOAT_EQ(levels()->_pZOffset(), 1240.0f);
    EXPECT_EQ(moveEvents, 1);
    EXPECT_EQ(moved->transform().Position().z, -620.0f);
    EXPECT_EQ(disabled->transform().Position().z, 0.0f) << "a disabled listener stays out of step";
    EXPECT_EQ(plain->transform().Position().z, 0.0f);
    EXPECT_NEAR(TransformOf("CameraRig").Position().z, rigBefore.z - 620.0f, 1e-3f);
    EXPECT_NEAR(follower->transform().Position().z, followerBefore.z - 620.0f, 1e-3f);
    EXPECT_EQ(follower->_pBallState(), eBallState::ON_RUNWAY);
    // GLM takes w first here, so this is the identity rotation.
    EXPECT_EQ(follower->transform().Rotation(), glm::quat(1, 0, 0, 0));
    for (const auto& building : levels()->_pActiveBuildings())
        EXPECT_LE(building->transform().Position().z, 620.0f);

    // The next finished zone goes to 1240, and the oldest of four is retired.
    Orvel::GameObject* oldest = levels()->_pActiveZoneObjects().front().Get();
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    EXPECT_EQ(ActiveZoneZs(), (std::vector<float>{0.0f, 620.0f, 1240.0f}));
    ASSERT_EQ(levels()->_pZonesToDestroy().size(), 1u);
    EXPECT_EQ(levels()->_pZonesToDestroy().front().Get(), oldest);
    EXPECT_FALSE(oldest->ActiveSelf()) << "retired, not destroyed";
    EXPECT_EQ(levels()->_pActiveBuildings().size(), 3u);
}

// The follower must enter MOVING_LEVEL inside the ZONE_COMPLETE change itself. If it waited for
// its next frame step, the state would already have moved on through LEVEL_COMPLETE to PLAYING and
// it would miss the flight.
TEST_F(ZoneFlowTest, FollowersTrailTheFlightEvenWhenTheResultsComeUpFirst)
{
    // The zone finished was the last of its level: the results come up in the same frame, before the
    // followers' own frame steps have seen the zone complete.
    game()->AddBall(GD::eBallType::NORMAL);
    game()->AddBall(GD::eBallType::NORMAL);
    Ball* follower = game()->_pBalls()[2].Get();
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    EXPECT_EQ(follower->_pBallState(), eBallState::MOVING_LEVEL);
    game()->_pGameState(eGameState::LEVEL_COMPLETE);
    game()->_pGameState(eGameState::PLAYING); // continue from the results

    // The flight goes on over the launch point; nobody is shot from mid-air.
    for (int i = 0; i < 400 && levels()->_pDistanceCheck(); ++i)
    {
        // The loop ends when the landing clears the distance check, or after 400 steps, so that a
        // flight without a landing cannot hang the test.
        PhysicsStep();
        EXPECT_NE(follower->_pBallState(), eBallState::LAUNCHED) << "step " << i;
    }
    EXPECT_EQ(game()->_launchesPerZone(), 0);
    EXPECT_EQ(game()->_pBalls().size(), 3u);
}

// Two finished zones take the player to zone C of level 1. The retry goes back to the level's
// first zone, so B and C are spawned anew at 0 and 620 and the counter drops from 2 to 1.
TEST_F(ZoneFlowTest, RetryRebuildsTheLevelFromItsFirstZone)
{
    // Play into level 1, then fail in it.
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    PlaceAndTest(0.1f);
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    PlaceAndTest(0.1f);
    std::vector<Orvel::Ref<Orvel::GameObject>> oldZones(levels()->_pActiveZoneObjects().begin(),
                                                        levels()->_pActiveZoneObjects().end());
    score()->AddScore(12);
    TransformOf("CameraRig").SetPosition(glm::vec3(3, 4, 5));
    game()->_pGameState(eGameState::GAMEOVER);
    game()->SetPlayerNextBall(player()); // the last ball left the roster
    std::vector<eGameState> states;
    // Added after GAMEOVER, so the list holds just the two changes the retry makes.
    game()->_gameStateChangedEvent.Add([&](eGameState, eGameState now) { states.push_back(now); });

    levels()->Retry(true);
    EXPECT_EQ(states, (std::vector<eGameState>{eGameState::RETRY, eGameState::PLAYING}));
    EXPECT_EQ(ActiveZoneNames(), (std::vector<std::string>{"ZoneB", "ZoneC"}))
        << "level 1 from its first zone";
    EXPECT_EQ(ActiveZoneZs(), (std::vector<float>{0.0f, 620.0f}));
    EXPECT_EQ(levels()->_pZoneCounter(), 1);
    EXPECT_TRUE(levels()->_pZonesToDestroy().empty());
    EXPECT_EQ(score()->_pCurrentScore(), 0);
    EXPECT_EQ(Screen_HUD::_pInstance()->ScoreText(), "0");
    EXPECT_EQ(TransformOf("CameraRig").Position(), glm::vec3(0, 1, -332.7f));
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->transform().Position(), glm::vec3(0, 0.75f, -332.7f));
    EXPECT_EQ(game()->_pBalls().size(), 1u);

    Step(1); // destruction takes effect at the end of the frame
    for (const auto& zone : oldZones)
        EXPECT_FALSE(zone) << "the old zones are destroyed";
}

// Had the reset left the distance check on, the ball at 292.3 would count as landed and the zones
// would move to -620 and 0.
TEST_F(ZoneFlowTest, AFlightAbandonedByAResetIsNeverLanded)
{
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    game()->_pGameState(eGameState::LEVEL_COMPLETE);
    levels()->Reset(true); // home from the results while the ball was in flight
    game()->_pGameState(eGameState::TITLE_SCREEN);
    EXPECT_FALSE(levels()->_pDistanceCheck());

    // In the rebuilt level a launched ball rolls past the land point's z: the world must stay put.
    game()->_pGameState(eGameState::GAME_START);
    PlaceAndTest(5.0f);
    EXPECT_EQ(ActiveZoneZs(), (std::vector<float>{0.0f, 620.0f}));
}

// Colours go by spawn order, not by level: the fourth zone takes index 3 % 3 = 0 and is red again,
// like the first.
TEST_F(ZoneFlowTest, SpawnedZonesTakeTheLevelColoursInTurnAndExplosivePickupsTheirLook)
{
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    PlaceAndTest(0.1f);
    game()->_pGameState(eGameState::ZONE_COMPLETE); // a fourth zone: the colours start again
    const glm::vec4 expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::vector<Orvel::GameObject*> zones;
    // Retired zones come first, then the active ones, which restores the order of spawning: A,
    // then B, C and D.
    for (const auto& z : levels()->_pZonesToDestroy())
        zones.push_back(z.Get());
    for (const auto& z : levels()->_pActiveZoneObjects())
        zones.push_back(z.Get());
    ASSERT_EQ(zones.size(), 4u);
    for (std::size_t i = 0; i < zones.size(); ++i)
    {
        auto* floor =
            zones[i]->transform().FindChild("Floor")->gameObject().GetComponent<Orvel::MeshRenderer>();
        EXPECT_EQ(floor->DrawMaterial().Color(), expected[i % 3]) << "zone " << i;
    }
    auto* normal =
        zones[3]->transform().FindChild("Pickup")->Child(0)->gameObject().GetComponent<Orvel::MeshRenderer>();
    auto* explosive = zones[3]
                          ->transform()
                          .FindChild("Explosive Pickup")
                          ->Child(0)
                          ->gameObject()
                          .GetComponent<Orvel::MeshRenderer>();
    EXPECT_EQ(normal->SharedMaterial()->Name(), "Ball Normal");
    EXPECT_EQ(explosive->SharedMaterial()->Name(), "Ball Explosive");
}

// LevelComplete does not raise the number itself: 4 goes in, and 4 is announced, logged and saved.
// The virtual zone goes from 3 back to 1.
TEST_F(ZoneFlowTest, LevelCompleteSavesAndAnnouncesTheVirtualLevel)
{
    levels()->_pVirtualLevel(4);
    levels()->_pVirtualZone(3);
    std::vector<int> announced;
    levels()->_onLevelComplete.Add([&](int level) { announced.push_back(level); });
    KfTest::LogCapture log;
    levels()->LevelComplete();
    EXPECT_EQ(game()->_pGameState(), eGameState::LEVEL_COMPLETE);
    EXPECT_EQ(levels()->_pVirtualZone(), 1);
    EXPECT_EQ(announced, std::vector<int>{4});
    EXPECT_EQ(log.Count("Saving Level: 4"), 1);
    EXPECT_EQ(Orvel::Prefs::GetInt(GD::SAVE_VIRTUAL_LEVEL), 4);
    EXPECT_FALSE(Orvel::Prefs::Store().IsDirty()) << "the save is flushed";
}

// Kept apart from ZoneFlowTest, whose SetUp would load the three levels first.
class EmptyLevelListTest : public KfTest::LevelSceneFixture
{
};

// The load and two state changes pass without a zone, yet the message comes once and not as an
// error.
TEST_F(EmptyLevelListTest, SpawnsNothingAndSaysSoOnce)
{
    KfTest::LogCapture log;
    LoadLevels({});
    game()->_pGameState(eGameState::GAME_START);
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    EXPECT_TRUE(levels()->_pActiveZoneObjects().empty());
    EXPECT_EQ(log.Count("the level list is empty"), 1) << log.Dump();
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
}

} // namespace
