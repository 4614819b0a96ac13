// The screens' flow over the game state: the countdown layer, the game-over layer's timing and retry, and
// the results' accuracy and continue.

#include "engine/physics/Physics.h"
#include "game/ScreenLayer_Countdown.h"
#include "game/ScreenLayer_GameOver.h"
#include "game/ScreenLayer_Results.h"
#include "game/UIManager.h"
#include "tests/game/GameSceneFixture.h"

#include <set>

namespace
{
class GameScreensFlowTest : public KfTest::GameSceneFixture
{
protected:
    void SetUp() override
    {
        LoadScene();
        // The layers are scene objects the UI manager switches on and off.
        auto layer = [this](const char* name) {
            Orvel::GameObject* o = scene().CreateObject(name);
            o->SetActive(false);
            return o;
        };
        _countdownObject = layer("Countdown");
        _countdown = _countdownObject->AddComponent<ScreenLayer_Countdown>();
        _gameOverObject = layer("Game Over");
        _gameOverObject->AddComponent<ScreenLayer_GameOver>();
        _resultsObject = layer("Results");
        _results = _resultsObject->AddComponent<ScreenLayer_Results>();
        _title = scene().CreateObject("Title");
        nlohmann::json fields = {{"_titleScreen", "/Title"},       {"_resultsScreen", "/Results"},
                                 {"_countdownLayer", "/Countdown"}, {"_gameOverLayer", "/Game Over"}};
        nlohmann::json sceneJson = {{"objects", {{{"name", "UI Manager"},
                                                  {"components", {{{"type", "UIManager"}}}}}}}};
        for (auto& [key, value] : fields.items())
            sceneJson["objects"][0]["components"][0][key] = value;
        ASSERT_TRUE(scene().LoadJson(sceneJson, "ui_manager.json", Orvel::LoadMode::Additive));
        Step();
    }

    void Enter(eGameState state) { game()->_pGameState(state); }

    Orvel::GameObject* _countdownObject = nullptr;
    ScreenLayer_Countdown* _countdown = nullptr;
    Orvel::GameObject* _gameOverObject = nullptr;
    Orvel::GameObject* _resultsObject = nullptr;
    ScreenLayer_Results* _results = nullptr;
    Orvel::GameObject* _title = nullptr;
};

TEST_F(GameScreensFlowTest, CountdownShowsFiveToOneThenEndsTheRun)
{
    PlayWithoutAimingPause();
    EXPECT_FALSE(_title->ActiveSelf()) << "the title goes once play starts";
    Enter(eGameState::COUNTDOWN);
    ASSERT_TRUE(_countdownObject->ActiveSelf());
    EXPECT_EQ(_countdown->_pShownText(), "5");
    std::set<std::string> shown;
    for (int frame = 0; frame < 60 * 5 + 5 && game()->_pGameState() == eGameState::COUNTDOWN; ++frame)
    {
        Step(1, 1.0f / 60.0f);
        shown.insert(_countdown->_pShownText());
    }
    EXPECT_EQ(game()->_pGameState(), eGameState::GAMEOVER);
    EXPECT_EQ(shown.count("0"), 0u) << "never shows 0";
    EXPECT_EQ(shown.count("1"), 1u);
    EXPECT_TRUE(_gameOverObject->ActiveSelf()) << "after the countdown the game-over layer comes at once";
}

TEST_F(GameScreensFlowTest, AKingFallingDuringTheCountdownKeepsTheZone)
{
    PlayWithoutAimingPause();
    Enter(eGameState::COUNTDOWN);
    RunFor(2.0f);
    Enter(eGameState::ZONE_COMPLETE);
    EXPECT_FALSE(_countdownObject->ActiveSelf()) << "the countdown layer is removed";
    RunFor(4.0f);
    EXPECT_NE(game()->_pGameState(), eGameState::GAMEOVER);
}

TEST_F(GameScreensFlowTest, GameOverFromPlayingShowsItsLayerLater)
{
    PlayWithoutAimingPause();
    Enter(eGameState::GAMEOVER);
    EXPECT_FALSE(_gameOverObject->ActiveSelf());
    RunFor(0.5f);
    EXPECT_FALSE(_gameOverObject->ActiveSelf());
    RunFor(0.4f);
    EXPECT_TRUE(_gameOverObject->ActiveSelf()) << "0.75 s of game time later";
    EXPECT_EQ(game()->_launchesPerLevel(), 0);
    _gameOverObject->GetComponent<ScreenLayer_GameOver>()->OnRetry();
    EXPECT_FALSE(_gameOverObject->ActiveSelf()) << "retry removes the layers";
}

TEST_F(GameScreensFlowTest, ResultsAccuracyIsCappedAndContinueCarriesTheBallsOver)
{
    struct Case
    {
        int hits, launches;
        const char* text;
    };
    for (const Case& c : {Case{3, 4, "75%"}, Case{9, 4, "100%"}, Case{0, 0, "0%"}, Case{1, 3, "33%"}})
        EXPECT_EQ(ScreenLayer_Results::AccuracyText(c.hits, c.launches), c.text) << c.hits << "/" << c.launches;

    PlayWithoutAimingPause();
    game()->AddBall(eBallType::NORMAL);
    game()->AddBall(eBallType::NORMAL);
    game()->_launchesPerLevel(7);
    game()->_hitsPerZone(2);
    Enter(eGameState::LEVEL_COMPLETE);
    EXPECT_TRUE(_resultsObject->ActiveSelf());
    EXPECT_FALSE(Orvel::Physics::AutoSimulation()) << "the world freezes behind the results";
    _results->OnContinuePressed();
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_TRUE(Orvel::Physics::AutoSimulation());
    EXPECT_FALSE(_resultsObject->ActiveSelf());
    EXPECT_EQ(game()->_launchesPerLevel(), 0);
    EXPECT_EQ(game()->_hitsPerZone(), 0);
    EXPECT_EQ(game()->_collectedPerLevel(), static_cast<int>(game()->_pBalls().size()) - 1)
        << "the balls carried over, not counting the player ball";
}
} // namespace
