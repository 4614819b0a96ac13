/*
 * Checks what the game keeps between runs and what it shows of it: the save helper, the best score
 * and the progress bar. Saved values are read through a second store opened on the same file, so
 * one that was set but not flushed is not seen. The bar tests change the game state or call the
 * progress manager and then step a frame before they look at the bar. The last test opens the
 * store and loads the scene again to act as a restart.
 */
#include "tests/game/LevelSceneFixture.h"

#include "game/LevelUI.h"
#include "game/LoadSaveManager.h"
#include "game/Screen_Title.h"
#include "game/ZoneUI.h"

#include "engine/platform/PreferenceStore.h"
#include "tests/support/LogCapture.h"

#include <ostream>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;

/// What is on disk: a second store opened on the game's store file.
int SavedInt(const std::string& key, int absent = -1)
{
    Orvel::PreferenceStore disk(Orvel::Prefs::Store().FilePath());
    // Three outcomes stay apart: the stored number, -1 by default for no key, and -2 for a key
    // whose value is not an integer.
    return disk.HasKey(key) ? disk.GetInt(key, -2) : absent;
}

// ---------------------------------------------------------------------------------------------------------
// LoadSaveManager

class LoadSaveTest : public KfTest::LevelSceneFixture
{
};

TEST_F(LoadSaveTest, EveryWriteReachesTheFile)
{
    LoadSaveManager::Save("count", 7);
    LoadSaveManager::Save("ratio", 0.25f);
    LoadSaveManager::Save("name", std::string("kingfall"));
    LoadSaveManager::Save("word", "text");
    Orvel::PreferenceStore disk(Orvel::Prefs::Store().FilePath());
    EXPECT_EQ(disk.GetInt("count", 0), 7);
    EXPECT_FLOAT_EQ(disk.GetFloat("ratio", 0.0f), 0.25f);
    EXPECT_EQ(disk.GetString("name", ""), "kingfall");
    EXPECT_EQ(disk.GetString("word", ""), "text");
}

// A bool and a double such as 2.5 are refused with a warning, unlike int, float and strings. The
// pending value was only set, so finding it in the file proves that a refused write still flushes.
TEST_F(LoadSaveTest, AValueOfAnotherTypeStoresNothingButStillFlushes)
{
    Orvel::Prefs::SetInt("pending", 3); // set without a flush
    KfTest::LogCapture log;
    LoadSaveManager::Save("flag", true);
    LoadSaveManager::Save("precise", 2.5);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 2) << log.Dump();
    Orvel::PreferenceStore disk(Orvel::Prefs::Store().FilePath());
    EXPECT_FALSE(disk.HasKey("flag"));
    EXPECT_FALSE(disk.HasKey("precise"));
    EXPECT_EQ(disk.GetInt("pending", 0), 3) << "the store was flushed";
}

// In the numeric forms the last argument is returned when the key is absent, the one before it
// when the key holds another kind: 9 for a missing key, 5 for a string read as an integer. The
// string form has a single fallback.
TEST_F(LoadSaveTest, ReadsGiveTheDefaultOnlyWhenTheKeyIsAbsent)
{
    EXPECT_EQ(LoadSaveManager::Load("missing", 5, 9), 9);
    EXPECT_FLOAT_EQ(LoadSaveManager::Load("missing", 0.5f, 1.5f), 1.5f);
    EXPECT_EQ(LoadSaveManager::Load("missing", std::string("fallback")), "fallback");

    Orvel::Prefs::SetInt("level", 0);
    Orvel::Prefs::SetString("label", "x");
    EXPECT_EQ(LoadSaveManager::Load("level", 5, 9), 0) << "a stored 0 is not the default";
    EXPECT_EQ(LoadSaveManager::Load("label", 5, 9), 5)
        << "a value of another kind gives the store's fallback";
    EXPECT_FLOAT_EQ(LoadSaveManager::Load("label", 0.5f, 1.5f), 0.5f);
    EXPECT_EQ(LoadSaveManager::Load("label", std::string("fallback")), "x");
}

// ---------------------------------------------------------------------------------------------------------
// ScoreManager

struct BestScoreCase
{
    const char* name;
    int savedBest; // -1: no "BEST_SCORE"
    int score;
    // The best score is compared when the game enters this state; COUNTDOWN is in the table as a
    // state that leaves it alone.
    eGameState ending;
    int bestAfter;
    // Differs from bestAfter on a first run without points: 0 in memory, but nothing was beaten,
    // so no key is written.
    int onDisk; // -1: no key
};

void PrintTo(const BestScoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class BestScoreTest : public KfTest::LevelSceneFixture, public ::testing::WithParamInterface<BestScoreCase>
{
};

TEST_P(BestScoreTest, IsSavedOnlyWhenBeaten)
{
    const BestScoreCase& c = GetParam();
    if (c.savedBest >= 0)
    {
        Orvel::Prefs::SetInt(GD::SAVE_BEST_SCORE, c.savedBest);
        // Flushed so that the old best is on disk even when the run saves nothing, and done before
        // the load so that the title can show it.
        Orvel::Prefs::Save();
    }
    LoadLevels({"A"});
    EXPECT_EQ(Screen_Title::_pInstance()->BestScoreText(), std::to_string(std::max(c.savedBest, 0)));
    EXPECT_EQ(Screen_HUD::_pInstance()->ScoreText(), "0");
    game()->_pGameState(eGameState::GAME_START);
    score()->AddScore(c.score);
    game()->_pGameState(c.ending);
    EXPECT_EQ(score()->_pBestScore(), c.bestAfter);
    EXPECT_EQ(SavedInt(GD::SAVE_BEST_SCORE), c.onDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BestScoreTest,
    ::testing::Values(BestScoreCase{"first_run_no_points", -1, 0, eGameState::GAMEOVER, 0, -1},
                      BestScoreCase{"first_run_points", -1, 4, eGameState::GAMEOVER, 4, 4},
                      BestScoreCase{"below_the_best", 10, 6, eGameState::GAMEOVER, 10, 10},
                      BestScoreCase{"equal_to_the_best", 10, 10, eGameState::GAMEOVER, 10, 10},
                      BestScoreCase{"above_the_best", 10, 11, eGameState::GAMEOVER, 11, 11},
                      BestScoreCase{"above_the_best_level_complete", 10, 15, eGameState::LEVEL_COMPLETE, 15,
                                    15},
                      BestScoreCase{"not_an_ending", 10, 15, eGameState::COUNTDOWN, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// The progress bar

class ProgressBarTest : public KfTest::LevelSceneFixture
{
protected:
    // Zone markers have no LevelUI and are passed over. So are children being destroyed, since
    // destruction takes effect at the end of the frame and a rebuilt bar can still hold its old
    // ones.
    std::vector<std::string> BarNumbers()
    {
        std::vector<std::string> numbers;
        for (Orvel::Transform* child : TransformOf("HUD/Bar").Children())
            if (!child->gameObject().IsDestroying())
                if (auto* level = child->gameObject().GetComponent<LevelUI>())
                    numbers.push_back(level->NumberText());
        return numbers;
    }
    std::vector<bool> Completed()
    {
        std::vector<bool> completed;
        for (const auto& zone : progress()->_pZoneUIElements())
            completed.push_back(zone->IsCompleted());
        return completed;
    }
    bool ZoneFeedbackShown() { return Object("HUD/ZoneComplete")->ActiveSelf(); }
};

// Five children for a first level of three zones: the number 1, three markers, and the number 2 of
// the next level, flipped by an x scale of -1.
TEST_F(ProgressBarTest, ShowsTheLevelNumberAMarkerPerZoneAndTheNextNumber)
{
    LoadLevels({"ABC", "D"});
    EXPECT_EQ(BarNumbers(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Completed(), (std::vector<bool>{false, false, false}));
    const auto& bar = TransformOf("HUD/Bar").Children();
    ASSERT_EQ(bar.size(), 5u);
    EXPECT_EQ(bar.front()->gameObject().transform().FindChild("Background")->LocalScale(),
              glm::vec3(1, 1, 1));
    EXPECT_EQ(bar.back()->gameObject().transform().FindChild("Background")->LocalScale(), glm::vec3(-1, 1, 1))
        << "the next level's number is mirrored";
    EXPECT_FALSE(Object("HUD/LevelComplete")->ActiveSelf()) << "hidden at creation";
    EXPECT_FALSE(ZoneFeedbackShown());
}

// The second argument is the zone now entered, counted from 0: with 1, the marker before it is
// completed and the virtual zone, counted from 1, becomes 2.
TEST_F(ProgressBarTest, TheFirstZoneFinishedGivesNoFeedbackAndLaterOnesDo)
{
    LoadLevels({"ABC", "D"});
    progress()->UpdateLevelUI(0, 1);
    Step(1);
    EXPECT_FALSE(ZoneFeedbackShown());
    EXPECT_EQ(levels()->_pVirtualZone(), 2);
    EXPECT_EQ(Completed(), (std::vector<bool>{true, false, false}));

    progress()->UpdateLevelUI(0, 2);
    Step(1);
    EXPECT_TRUE(ZoneFeedbackShown());
    EXPECT_EQ(levels()->_pVirtualZone(), 3);
    EXPECT_EQ(Completed(), (std::vector<bool>{true, true, false}));

    // After a rebuild of the level the first update is quiet again.
    Object("HUD/ZoneComplete")->SetActive(false);
    levels()->Retry(true);
    Step(1);
    EXPECT_FALSE(ZoneFeedbackShown());
    // The frame stepped after the retry has used up the quiet update, so the same call that was
    // silent at the start now shows the feedback.
    progress()->UpdateLevelUI(0, 1);
    Step(1);
    EXPECT_TRUE(ZoneFeedbackShown());
}

TEST_F(ProgressBarTest, AFinishedLevelAdvancesTheShownLevelOnceAndRebuildsTheBar)
{
    LoadLevels({"A", "BC", "D"});
    int announced = 0;
    levels()->_onLevelComplete.Add([&](int) { ++announced; });
    game()->_pGameState(eGameState::GAME_START);
    game()->_pGameState(eGameState::ZONE_COMPLETE); // the only zone of level 0: the next is in level 1
    // Several frames are stepped to show that the finish is handled once and not repeated: one
    // announcement, one sound, and a virtual level of 2 instead of a higher one.
    Step(5);

    EXPECT_EQ(levels()->_pVirtualLevel(), 2);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(game()->_pGameState(), eGameState::LEVEL_COMPLETE);
    EXPECT_EQ(SoundCount("LevelComplete"), 1);
    EXPECT_EQ(progress()->_pCurrentLevel(), 1);
    EXPECT_FALSE(progress()->_pUpdateProgressBar());
    EXPECT_EQ(BarNumbers(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Completed(), (std::vector<bool>{false, false})) << "a fresh bar for the two zones of level 1";
    EXPECT_EQ(SavedInt(GD::SAVE_VIRTUAL_LEVEL), 2);
    EXPECT_EQ(SavedInt(GD::SAVE_LEVEL), 1);
    EXPECT_FALSE(ZoneFeedbackShown());
}

// The player's level goes from 1 back to 0, so a finished level has to be recognised by a change
// of level and not by a rise. The saved index wraps to 0 while the shown number goes from 2 to 3.
TEST_F(ProgressBarTest, FinishingTheLastZoneOfTheLastLevelCountsAsANewLevel)
{
    LoadLevels({"A", "B"});
    game()->_pGameState(eGameState::GAME_START);
    game()->_pGameState(eGameState::ZONE_COMPLETE); // into level 1
    Step(1);
    ASSERT_EQ(levels()->_pVirtualLevel(), 2);
    game()->_pGameState(eGameState::PLAYING);
    game()->_pGameState(eGameState::ZONE_COMPLETE); // the last zone: back to level 0
    EXPECT_EQ(levels()->_pZoneCounter(), 0);
    EXPECT_EQ(ZoneManager::_pPlayerLevel(), 0);
    Step(1);
    EXPECT_EQ(levels()->_pVirtualLevel(), 3) << "the shown number keeps growing";
    EXPECT_EQ(progress()->_pCurrentLevel(), 0);
    EXPECT_EQ(SavedInt(GD::SAVE_LEVEL), 0);
    EXPECT_EQ(SavedInt(GD::SAVE_VIRTUAL_LEVEL), 3);
}

// ---------------------------------------------------------------------------------------------------------
// Saved progress across a restart

TEST_F(ProgressBarTest, TheSavedLevelSurvivesARestart)
{
    LoadLevels({"A", "BC", "D"});
    game()->_pGameState(eGameState::GAME_START);
    game()->_pGameState(eGameState::ZONE_COMPLETE);
    Step(1);
    ASSERT_EQ(SavedInt(GD::SAVE_VIRTUAL_LEVEL), 2);

    // A new run: the store is read back from its file and the scene loaded afresh.
    const std::string file = Orvel::Prefs::Store().FilePath();
    Orvel::Prefs::Open(file);
    Orvel::TemplatePool::Reset();
    KfTest::LogCapture log;
    LoadLevels({"A", "BC", "D"});
    EXPECT_EQ(log.Count("Loaded Level: 2"), 1) << log.Dump();
    // A virtual level of 2 marks a returning player, so the saved level 1 is used and the zones
    // start at B.
    EXPECT_EQ(levels()->_pVirtualLevel(), 2);
    EXPECT_EQ(ActiveZoneNames(), (std::vector<std::string>{"ZoneB", "ZoneC"}))
        << "level 1 from its first zone";
    EXPECT_EQ(levels()->_pZoneCounter(), 1);
    Step(1);
    EXPECT_EQ(BarNumbers(), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Completed(), (std::vector<bool>{false, false}));
    // Starting in level 1 must not look like a move from level 0, or the results would come up on
    // the title.
    EXPECT_EQ(game()->_pGameState(), eGameState::TITLE_SCREEN) << "no level counted as finished on load";
}

} // namespace
