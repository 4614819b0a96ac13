// The game's own scene (assets/scenes/game.json) played headless with scripted input: the first level
// from the title to its results, the flight and the re-centred world, the saved keys in the store file,
// and a retry that rebuilds the level.

#include "tests/game/GameScenarioFixture.h"

#include "engine/ui/UIPoint.h"
#include "engine/ui/UIRect.h"
#include "game/LevelUI.h"
#include "game/ProgressManager.h"
#include "game/ScreenLayer_GameOver.h"
#include "game/ScreenLayer_Results.h"
#include "game/Screen_HUD.h"
#include "game/Screen_Title.h"

#include "tests/support/LogCapture.h"

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;
using KfTest::kFrame;

class GameScenarioTest : public KfTest::GameScenarioFixture
{
protected:
    std::vector<std::string> BarNumbers()
    {
        std::vector<std::string> numbers;
        Orvel::GameObject* bar = nullptr;
        for (Orvel::Transform* child : Screen_HUD::_pInstance()->transform().Children())
            if (child->gameObject().Name() == "Progress Bar")
                bar = &child->gameObject();
        if (!bar)
            return numbers;
        for (Orvel::Transform* child : bar->transform().Children())
            if (!child->gameObject().IsDestroying())
                if (auto* level = child->gameObject().GetComponent<LevelUI>())
                    numbers.push_back(level->NumberText());
        return numbers;
    }
};

TEST_F(GameScenarioTest, TheFirstLevelPlaysFromTheTitleToItsResultsAndARetryRebuildsTheNext)
{
    KfTest::LogCapture log;
    Load();
    EXPECT_EQ(log.Count("Loaded Level: 1"), 1);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
    ASSERT_EQ(ZoneNames(), (std::vector<std::string>{"Zone 01 First Steps", "Zone 02 Slalom"}));
    EXPECT_EQ(ZoneZs(), (std::vector<float>{0.0f, 620.0f}));
    EXPECT_EQ(game()->_pGameState(), eGameState::TITLE_SCREEN);
    EXPECT_EQ(MainScreen(), Screen_Title::_pInstance());
    EXPECT_FALSE(Screen_HUD::_pInstance()->gameObject().ActiveSelf())
        << "the title comes without the play HUD";
    EXPECT_EQ(Screen_Title::_pInstance()->BestScoreText(), "0");
    EXPECT_EQ(BarNumbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Screen_HUD::_pInstance()->_pProgressManager()->_pZoneUIElements().size(), 1u);

    // The title waits for a press.
    _input->PressPointer(glm::vec2(270, 480));
    Step(1, kFrame);
    _input->ReleasePointer();
    Step(1, kFrame);
    ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);

    // Down the runway: the pickups on the centre line join the roster.
    ASSERT_TRUE(RunUntil([&] { return player()->_pBallState() == eBallState::LAUNCHING; }, 40.0f))
        << "the player ball never reached the launch point; z = " << player()->transform().Position().z;
    EXPECT_GT(game()->_pBalls().size(), 20u) << "pickups were collected";
    EXPECT_TRUE(GD::_pauseBeforeShoot) << "the aiming pause begins";

    // The pause ends by itself, the balls are shot and the king falls.
    ASSERT_TRUE(RunUntil([&] { return Entered(eGameState::ZONE_COMPLETE) > 0; }, 20.0f))
        << "the king never fell; balls left " << game()->_pBalls().size();
    EXPECT_GT(game()->_hitsPerLevel() + game()->_hitsPerZone(), 0);
    EXPECT_EQ(ZoneZs(), (std::vector<float>{0.0f, 620.0f, 1240.0f})) << "the next zone was spawned";
    EXPECT_EQ(SavedInt(GD::SAVE_LEVEL), 1) << "the zone entered belongs to level 2";

    // The only zone of the first level is done: the results come up while the ball is in flight.
    ASSERT_TRUE(RunUntil([&] { return game()->_pGameState() == eGameState::LEVEL_COMPLETE; }, 1.0f));
    EXPECT_EQ(levels()->_pVirtualLevel(), 2);
    EXPECT_EQ(SavedInt(GD::SAVE_VIRTUAL_LEVEL), 2);
    EXPECT_EQ(log.Count("Saving Level: 2"), 1);
    const int score = ScoreManager::_pInstance()->_pCurrentScore();
    EXPECT_EQ(Screen_HUD::_pInstance()->ScoreText(), std::to_string(score));
    EXPECT_EQ(SavedInt(GD::SAVE_BEST_SCORE), score > 0 ? score : -1)
        << "the best score is saved with the results";
    EXPECT_EQ(player()->_pBallState(), eBallState::MOVING_LEVEL);
    Step(1, kFrame);
    EXPECT_EQ(BarNumbers(), (std::vector<std::string>{"2", "3"})) << "a fresh bar for the second level";
    EXPECT_EQ(Screen_HUD::_pInstance()->_pProgressManager()->_pZoneUIElements().size(), 3u);

    // The results freeze the world; their continue button resumes the flight, which lands on the next
    // runway.
    EXPECT_FALSE(Orvel::Physics::AutoSimulation());
    const glm::vec3 frozen = player()->transform().Position();
    Step(30, kFrame);
    EXPECT_EQ(player()->transform().Position(), frozen) << "frozen while the results are shown";
    EXPECT_TRUE(levels()->_pDistanceCheck());
    ASSERT_TRUE(RunUntil([] { return ScreenLayer_Results::_pInstance()->_pIsRevealDone(); }, 10.0f));
    ASSERT_TRUE(PressButton(ScreenLayer_Results::_pInstance(), "Continue"));
    EXPECT_TRUE(Orvel::Physics::AutoSimulation());
    ASSERT_TRUE(RunUntil([&] { return !levels()->_pDistanceCheck(); }, 10.0f))
        << "the flight never landed; ball at z " << player()->transform().Position().z;
    EXPECT_EQ(ZoneZs(), (std::vector<float>{-620.0f, 0.0f, 620.0f})) << "the world moved back";
    EXPECT_FLOAT_EQ(levels()->_pZOffset(), 1240.0f);
    const glm::vec3 landed = player()->transform().Position();
    EXPECT_NEAR(landed.z, -332.7f, 1.5f) << "at the start of the next runway";
    EXPECT_NEAR(landed.x, 0.0f, 1.0f);
    EXPECT_GT(landed.y, 0.0f) << "on the runway, not under it";
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    Step(60, kFrame);
    EXPECT_GT(player()->transform().Position().z, landed.z + 5.0f) << "rolling on down the new runway";
    EXPECT_NEAR(player()->transform().Position().y, 0.75f, 0.1f);

    // A game over in the second level, and the game-over layer's retry: the level is rebuilt from its
    // first zone.
    game()->_pGameState(eGameState::GAMEOVER);
    ASSERT_TRUE(PressButton(ScreenLayer_GameOver::_pInstance(), "Retry"));
    EXPECT_EQ(Entered(eGameState::RETRY), 1);
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_EQ(ZoneNames(), (std::vector<std::string>{"Zone 02 Slalom", "Zone 03 Twin Lanes"}));
    EXPECT_EQ(ZoneZs(), (std::vector<float>{0.0f, 620.0f}));
    EXPECT_EQ(ScoreManager::_pInstance()->_pCurrentScore(), 0);
    EXPECT_EQ(Screen_HUD::_pInstance()->ScoreText(), "0");
    EXPECT_NEAR(player()->transform().Position().z, -332.7f, 1.0f);
    Step(1, kFrame);
    std::vector<Orvel::GameObject*> zoneRoots;
    for (Orvel::GameObject* object : scene().Objects())
        if (object && !object->transform().Parent() && object->Name().rfind("Zone ", 0) == 0)
            zoneRoots.push_back(object);
    EXPECT_EQ(zoneRoots.size(), 2u) << "the played zones are gone";
    EXPECT_EQ(SavedInt(GD::SAVE_LEVEL), 1);
    EXPECT_EQ(SavedInt(GD::SAVE_VIRTUAL_LEVEL), 2);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
}

} // namespace

namespace
{
// A tap on the pause button during the aiming pause pauses the game; it is not the player's fresh press
// that ends the pause and starts the volley, and it does not aim.
TEST_F(GameScenarioTest, TappingPauseDuringTheAimingPauseNeitherEndsItNorAims)
{
    Load();
    _input->PressPointer(glm::vec2(270, 480));
    Step(1, kFrame);
    _input->ReleasePointer();
    Step(1, kFrame);
    ASSERT_TRUE(RunUntil([&] { return player()->_pBallState() == eBallState::LAUNCHING; }, 40.0f));
    ASSERT_TRUE(GD::_pauseBeforeShoot);
    Step(2, kFrame); // the pause has seen the input released

    Orvel::Transform* pause = Screen_HUD::_pInstance()->transform().FindChild("Pause");
    ASSERT_NE(pause, nullptr);
    Orvel::UIRect* rect = pause->gameObject().GetComponent<Orvel::UIRect>();
    ASSERT_NE(rect, nullptr);
    const glm::vec2 onPause = Orvel::UIPoint::ScreenRect(*rect).Center();
    _input->PressPointer(onPause);
    Step(1, kFrame);
    EXPECT_TRUE(GD::_pauseBeforeShoot) << "the press went to the pause button";
    _input->ReleasePointer();
    Step(1, kFrame);
    EXPECT_TRUE(Screen_HUD::_pInstance()->_pIsPaused()) << "the button paused the game";
    EXPECT_TRUE(GD::_pauseBeforeShoot);
    EXPECT_EQ(game()->_launchesPerZone(), 0);
    EXPECT_FLOAT_EQ(game()->_pLaunchAngle(), 0.0f) << "the tap did not aim";
}
} // namespace
