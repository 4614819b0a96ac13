// Playing the game's screens with the keyboard: Return starts from the title, Escape pauses while
// playing and resumes on the pause layer, and the arrows and Return move the focus over the game-over and
// results buttons and press them.

#include "tests/game/GameScenarioFixture.h"

#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "game/ScreenLayer_Paused.h"
#include "game/ScreenLayer_Results.h"
#include "game/Screen_HUD.h"
#include "ui/navigation/ScreenDpadNavManager.h"
#include "ui/navigation/ScreenElementLinks.h"

namespace
{
using eGameState = GameDefines::GlobalDefines::eGameState;
using KfTest::kFrame;

class GameNavigationTest : public KfTest::GameScenarioFixture
{
protected:
    void SetUp() override
    {
        // Each test's scene brings its own navigation manager.
        ScreenDpadNavManager::ResetForNewRun();
        Load();
    }

    /// A key down for one frame, then up, then the screens settle.
    void Tap(Orvel::Key key, float settle = 0.6f)
    {
        _input->PressKey(key);
        Step(1, kFrame);
        _input->ReleaseKey(key);
        RunFor(settle, kFrame);
    }
    static std::string Focus()
    {
        Orvel::Graphic* focus = ScreenElementLinks::_pFocusElement();
        return focus ? focus->gameObject().Name() : "none";
    }
};

TEST_F(GameNavigationTest, ReturnStartsEscapePausesAndResumes)
{
    Tap(Orvel::Key::Return);
    ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_EQ(Focus(), "none") << "the heads-up display takes no focus while playing";

    Tap(Orvel::Key::Escape);
    EXPECT_TRUE(Screen_HUD::_pInstance()->_pIsPaused());
    EXPECT_EQ(Orvel::Time::timeScale(), 0.0f);
    EXPECT_EQ(Focus(), "Resume");

    Tap(Orvel::Key::Escape);
    EXPECT_FALSE(Screen_HUD::_pInstance()->_pIsPaused());
    EXPECT_EQ(Orvel::Time::timeScale(), 1.0f);
    EXPECT_EQ(Focus(), "none");

    // Return on the focused Resume button resumes too.
    Tap(Orvel::Key::Escape);
    ASSERT_EQ(Focus(), "Resume");
    Tap(Orvel::Key::Return);
    EXPECT_FALSE(Screen_HUD::_pInstance()->_pIsPaused());
}

TEST_F(GameNavigationTest, ArrowsAndReturnWorkTheGameOverAndResultsButtons)
{
    Tap(Orvel::Key::Return);
    ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);
    game()->_pGameState(eGameState::GAMEOVER);
    RunFor(1.5f, kFrame);
    EXPECT_EQ(Focus(), "Retry");
    Tap(Orvel::Key::Return);
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);

    game()->_pGameState(eGameState::LEVEL_COMPLETE);
    RunFor(4.0f, kFrame);
    ASSERT_EQ(Focus(), "Continue");
    Tap(Orvel::Key::LeftArrow);
    EXPECT_EQ(Focus(), "Home");
    Tap(Orvel::Key::RightArrow);
    EXPECT_EQ(Focus(), "Continue");
    Tap(Orvel::Key::LeftArrow);
    Tap(Orvel::Key::Return, 2.0f);
    EXPECT_EQ(game()->_pGameState(), eGameState::TITLE_SCREEN);
}
} // namespace
