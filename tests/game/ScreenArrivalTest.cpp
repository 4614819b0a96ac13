// The game scene's screens come from their templates through its screen loader, one a frame, and the
// managers that need them wait: no zone, progress bar or title until every screen is in, then the same
// start as with screens that are there from the beginning (the saved best score on the title, the saved
// level on the heads-up display's bar), with no warning about a missing screen.

#include "tests/game/GameScenarioFixture.h"

#include "game/LevelUI.h"
#include "game/ProgressManager.h"
#include "game/Screen_Title.h"

#include "tests/support/LogCapture.h"

#include <optional>

namespace
{
using GD = GameDefines::GlobalDefines;
using KfTest::kFrame;

struct SavedProgress
{
    const char* name;
    std::optional<int> bestScore;
    std::optional<int> virtualLevel;
    std::optional<int> level;
    const char* bestScoreText;
    std::vector<std::string> barNumbers;
};

class ScreenArrivalTest : public KfTest::GameScenarioFixture,
                          public ::testing::WithParamInterface<SavedProgress>
{
protected:
    static constexpr const char* SCREENS[] = {
        "Screen_Title",         "Screen_HUD",         "ScreenLayer_Countdown", "ScreenLayer_LevelComplete",
        "ScreenLayer_GameOver", "ScreenLayer_Paused", "ScreenLayer_Results",   "Screen_Loading"};

    static int RegisteredScreens()
    {
        ScreenFacade* facade = Facades<ScreenFacade>::Instance();
        int found = 0;
        for (const char* name : SCREENS)
            found += facade && facade->FindScreen(name) ? 1 : 0;
        return found;
    }

    static std::vector<std::string> BarNumbers()
    {
        std::vector<std::string> numbers;
        Screen_HUD* hud = Screen_HUD::_pInstance();
        Orvel::Transform* bar = hud ? hud->transform().FindChild("Progress Bar") : nullptr;
        if (!bar)
            return numbers;
        for (Orvel::Transform* child : bar->Children())
            if (!child->gameObject().IsDestroying())
                if (auto* level = child->gameObject().GetComponent<LevelUI>())
                    numbers.push_back(level->NumberText());
        return numbers;
    }
};

TEST_P(ScreenArrivalTest, TheScreensArriveOneAFrameAndTheGameStartsOnceTheyAreIn)
{
    const SavedProgress& saved = GetParam();
    if (saved.bestScore)
        Orvel::Prefs::SetInt(GD::SAVE_BEST_SCORE, *saved.bestScore);
    if (saved.virtualLevel)
        Orvel::Prefs::SetInt(GD::SAVE_VIRTUAL_LEVEL, *saved.virtualLevel);
    if (saved.level)
        Orvel::Prefs::SetInt(GD::SAVE_LEVEL, *saved.level);

    KfTest::LogCapture log;
    ASSERT_TRUE(scene().LoadFile("scenes/game.json"));
    ASSERT_TRUE(ScreenLoader::_pIsAnyLoaderPending());
    std::vector<int> counts;
    int framesStartedEarly = 0;
    for (int frame = 0; frame < 60 && ScreenLoader::_pIsAnyLoaderPending(); ++frame)
    {
        // While the screens come in, the game holds its start back.
        if (!levels()->_pActiveZoneObjects().empty() || MainScreen() || !BarNumbers().empty())
            ++framesStartedEarly;
        const int count = RegisteredScreens();
        if (counts.empty() || counts.back() != count)
            counts.push_back(count);
        Step(1, kFrame);
    }
    ASSERT_FALSE(ScreenLoader::_pIsAnyLoaderPending()) << "the screens did not arrive";
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "one screen a frame";
    EXPECT_EQ(framesStartedEarly, 0) << "zones, bar or title before the screens were all in";

    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count("no such screen"), 0) << log.Dump();
    EXPECT_EQ(log.Count("SetupUI needs"), 0) << log.Dump();
    EXPECT_EQ(log.Count("Loaded Level: "), 1) << "the level starts once";
    EXPECT_EQ(levels()->_pActiveZoneObjects().size(), 2u);
    EXPECT_EQ(MainScreen(), Screen_Title::_pInstance()) << "the loader shows the title it marks";
    EXPECT_EQ(Screen_Title::_pInstance()->BestScoreText(), saved.bestScoreText);
    EXPECT_EQ(BarNumbers(), saved.barNumbers);

    // From here the game plays as usual: the title's press starts it with the heads-up display.
    ASSERT_TRUE(RunUntil([&] { return !Screen_Title::_pInstance()->_pIsTweening(); }, 2.0f));
    _input->PressPointer(glm::vec2(270, 480));
    Step(1, kFrame);
    _input->ReleasePointer();
    ASSERT_TRUE(RunUntil([&] { return MainScreen() == Screen_HUD::_pInstance(); }, 2.0f));
    EXPECT_EQ(Screen_HUD::_pInstance()->ScoreText(), "0");
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenArrivalTest,
                         ::testing::Values(SavedProgress{"first_run", {}, {}, {}, "0", {"1", "2"}},
                                           SavedProgress{"saved_progress", 42, 3, 2, "42", {"3", "4"}}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
