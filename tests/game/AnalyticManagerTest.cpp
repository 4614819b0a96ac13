// The game's analytics reports through a real level flow: their log lines, event ids and "Level" values.

#include "tests/game/LevelSceneFixture.h"

#include "game/AnalyticManager.h"

#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/IAnalyticsSystem.h"

#include <gtest/gtest.h>

namespace
{
using KorvaEngine::Analytics::AnalyticsData;
using KorvaEngine::Analytics::AnalyticsFacade;

/// A back-end that records every event it is given.
class RecordingAnalyticsSystem : public Orvel::Behaviour, public KorvaEngine::Analytics::IAnalyticsSystem
{
    ORVEL_REFLECT(RecordingAnalyticsSystem)

public:
    KorvaEngine::Analytics::EGlobalDataHandling _pGlobalDataHandling() const override
    {
        return KorvaEngine::Analytics::EGlobalDataHandling::NONE;
    }
    // Returns false and leaves the callback uncalled, yet Load expects the facade to be
    // initialised straight after OnStartInitialising, so its readiness does not wait on this
    // back-end.
    bool Initialise(DOnComplete) override { return false; }
    void SetGlobalData(const std::string&, const AnalyticsData&) override {}
    void SetAllGlobalData(const AnalyticsData&) override {}
    bool CustomEvent(const std::string& eventId, const AnalyticsData& eventData) override
    {
        // Joins the id and the level into one string, such as "Game_Start 1_1", so a test can
        // compare a whole history at once. An event without a "Level" entry is still recorded,
        // with "?" in its place.
        events.push_back(eventId + " " + eventData.value("Level", std::string("?")));
        return true;
    }
    std::string_view _pSystemName() const override { return "RecordingAnalyticsSystem"; }

    // Kept in arrival order and not cleared by the tests, so index 0 is the first event since
    // Load.
    std::vector<std::string> events;
};
// Load names this type as a string in its scene JSON, so the two names must stay the same.
ORVEL_REGISTER_PLAIN_TYPE(RecordingAnalyticsSystem, Orvel::Behaviour);

class AnalyticManagerTest : public KfTest::LevelSceneFixture
{
protected:
    AnalyticManagerTest() { KorvaEngine::Analytics::AnalyticsOutbox::Shared().SetFilePath("-"); }
    // The queue is static and outlives a test's scene. Emptying it keeps events left waiting by
    // one test from reaching the next test's recorder.
    ~AnalyticManagerTest() override { AnalyticsFacade::ClearQueue(); }

    /// A ready facade that survives the scene load, then the level scene with an AnalyticManager.
    void Load(const Layout& layout)
    {
        // The path in "_mainEventSystems" must match the object names in this tree. The extra
        // braces matter: nlohmann turns a list of string-keyed pairs into an object, so one more
        // level is needed for an array of one object.
        const nlohmann::json facade = {
            {"objects",
             {{{"name", "Analytics"},
               {"components", {{{"type", "AnalyticsFacade"}, {"_mainEventSystems", {"Analytics/Recorder"}}}}},
               {"children",
                {{{"name", "Recorder"}, {"components", {{{"type", "RecordingAnalyticsSystem"}}}}}}}}}}};
        ASSERT_TRUE(scene().LoadJson(facade, "analytics.json"));
        scene().KeepAcrossLoads(scene().Find("Analytics"));
        // The facade must be ready before the level scene loads, because the first Game_Start is
        // expected to have arrived by the time Load returns.
        AnalyticsFacade::_pInstance()->OnStartInitialising();
        ASSERT_TRUE(AnalyticsFacade::_pInstance()->_pIsInitialized());
        _recorder = scene().Find("Analytics/Recorder")->GetComponent<RecordingAnalyticsSystem>();

        nlohmann::json json = SceneJson(layout);
        json["objects"].push_back(
            {{"name", "AnalyticManager"}, {"components", {{{"type", "AnalyticManager"}}}}});
        LoadSceneJson(json);
    }

    /// Finishes the zone being played and lands in the next one.
    void FinishZoneAndLand()
    {
        game()->_pGameState(eGameState::ZONE_COMPLETE);
        // Completing the last zone of a level moves the state on to LEVEL_COMPLETE. Going back to
        // PLAYING lets this helper be called again for a zone of the next level.
        if (game()->_pGameState() == eGameState::LEVEL_COMPLETE)
            game()->_pGameState(eGameState::PLAYING);
        // Puts the ball just past the land point and calls the level manager's physics step by
        // hand, so the landing does not depend on a simulated flight.
        player()->transform().SetPosition(levels()->_pLandPoint()->Position() + glm::vec3(0, 0, 0.5f));
        levels()->OnPhysicsStep();
        Step(1); // the progress bar enters the new zone in its frame step
    }

    // Null until Load has run; the facade test below that skips Load must not use it.
    RecordingAnalyticsSystem* _recorder = nullptr;
};

TEST_F(AnalyticManagerTest, AFreshInstallStartsWithGameStartOneOne)
{
    // The capture has to exist before Load, since the report is logged while the scene comes up.
    KfTest::LogCapture log;
    Load({"A", "BCD"});
    EXPECT_EQ(_recorder->events, std::vector<std::string>{"Game_Start 1_1"});
    EXPECT_EQ(log.Count("[AnalyticManager] ANALYTICS DATA - Game_Start: 1_1"), 1) << log.Dump();
}

TEST_F(AnalyticManagerTest, ARetryStartsAgainAtZoneOneAfterReportingTheZoneThatFailed)
{
    // Reports use the virtual level, here 2, while the saved level 1 is a zero-based index that
    // picks "BCD", a level with a second zone to fail in.
    Orvel::Prefs::SetInt(GD::SAVE_VIRTUAL_LEVEL, 2);
    Orvel::Prefs::SetInt(GD::SAVE_LEVEL, 1);
    Load({"A", "BCD"});
    game()->_pGameState(eGameState::GAME_START);
    FinishZoneAndLand();
    ASSERT_EQ(levels()->_pVirtualZone(), 2) << "the progress bar entered the second zone";
    // Capturing starts only now, so the log holds one "Game_Start: 2_1", the one from the retry,
    // while the recorder has two.
    KfTest::LogCapture log;
    game()->_pGameState(eGameState::GAMEOVER);
    game()->_pGameState(eGameState::RETRY);
    EXPECT_EQ(_recorder->events, (std::vector<std::string>{"Game_Start 2_1", "Level_Complete 2_1",
                                                           "Level_Failed 2_2", "Game_Start 2_1"}));
    EXPECT_EQ(log.Count("[AnalyticManager] ANALYTICS DATA - Level_Failed: 2_2"), 1) << log.Dump();
    EXPECT_EQ(log.Count("[AnalyticManager] ANALYTICS DATA - Game_Start: 2_1"), 1);
}

TEST_F(AnalyticManagerTest, FinishingTheThirdZoneOfLevelFourReportsFourThree)
{
    Orvel::Prefs::SetInt(GD::SAVE_VIRTUAL_LEVEL, 4);
    Orvel::Prefs::SetInt(GD::SAVE_LEVEL, 1);
    Load({"A", "BCD"});
    game()->_pGameState(eGameState::GAME_START);
    for (int zone = 0; zone < 3; ++zone)
        FinishZoneAndLand();
    // Guards the indexing below. The size is a minimum because finishing the third zone ends the
    // level, and later reports are not checked here.
    ASSERT_GE(_recorder->events.size(), 4u);
    EXPECT_EQ(_recorder->events[0], "Game_Start 4_1");
    EXPECT_EQ(_recorder->events[1], "Level_Complete 4_1");
    EXPECT_EQ(_recorder->events[2], "Level_Complete 4_2");
    EXPECT_EQ(_recorder->events[3], "Level_Complete 4_3");
}

TEST_F(AnalyticManagerTest, WithoutAFacadeReportsAreLoggedAndDroppedWithOneWarning)
{
    KfTest::LogCapture log;
    // Builds the scene without Load, so no facade exists. The two reports come from the start and
    // the game over, but the warning appears once rather than once per report.
    nlohmann::json json = SceneJson({"A", "BCD"});
    json["objects"].push_back({{"name", "AnalyticManager"}, {"components", {{{"type", "AnalyticManager"}}}}});
    LoadSceneJson(json);
    game()->_pGameState(eGameState::GAME_START);
    game()->_pGameState(eGameState::GAMEOVER);
    EXPECT_EQ(log.Count("[AnalyticManager] ANALYTICS DATA - "), 2);
    EXPECT_EQ(log.Count("[AnalyticManager] There is no analytics facade"), 1) << log.Dump();
}
} // namespace
