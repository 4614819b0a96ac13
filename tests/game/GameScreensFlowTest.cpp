// The game's screens on the framework's screens, in the game's own scene: which screen and which layers
// of the heads-up display the game state brings up, the countdown, the game-over timing, pausing, the
// results' figures and buttons, the ball-count label and the zone-complete feedback. Buttons are pressed
// through the UI event system as a finger would.

#include "tests/game/GameScenarioFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPoint.h"
#include "engine/ui/UIRect.h"
#include "game/ProgressManager.h"
#include "game/ScreenLayer_Countdown.h"
#include "game/ScreenLayer_GameOver.h"
#include "game/ScreenLayer_LevelComplete.h"
#include "game/ScreenLayer_Paused.h"
#include "game/ScreenLayer_Results.h"
#include "game/Screen_Title.h"
#include "game/UIManager.h"
#include "tests/support/LogCapture.h"

#include <set>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using KfTest::kFrame;

// Every test here starts in PLAYING in the real scene, because SetUp goes through the title as a
// player does. The tests then mostly write a game state with Enter, run frames, and read back the
// showing layers, the main flow's screen and the counters. States entered this way also reach the
// recorder that Load attaches, so Entered can count them.
class GameScreensFlowTest : public KfTest::GameScenarioFixture
{
protected:
    void SetUp() override
    {
        Load();
        // The title's press, as a player makes it.
        _input->PressPointer(glm::vec2(270, 480));
        Step(1, kFrame);
        _input->ReleasePointer();
        // Half a second, rather than a frame or two, gives the change from the title to the
        // heads-up display time to finish before a test looks at the screens.
        RunFor(0.5f, kFrame);
        ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);
    }

    Screen_HUD* hud() const { return Screen_HUD::_pInstance(); }
    /// The names of the heads-up display's layers that are showing.
    std::set<std::string> Layers() const
    {
        std::set<std::string> names;
        // A missing layer list and null entries count as nothing showing. The result is a set, so
        // comparisons do not depend on the order in which layers were added.
        if (const auto* layers = hud()->_pLayers())
            for (const auto& layer : *layers)
                if (layer && layer->_pIsShowing())
                    names.insert(layer->_pScreenName());
        return names;
    }
    // Uses the manager's own setter, so listeners to the state change react inside this call,
    // before any frame runs.
    void Enter(eGameState state) { game()->_pGameState(state); }
};

// Walks one scene through the rows in order, so each row starts from whatever the previous one
// left showing. Reordering rows changes what is tested.
TEST_F(GameScreensFlowTest, TheGameStateBringsUpItsScreenAndLayers)
{
    struct Row
    {
        eGameState state;
        std::set<std::string> layers; // on the heads-up display as the state is entered
        ScreenBase* screen;           // the main flow's screen half a second later
    };
    Screen_HUD* const playHud = hud();
    ScreenBase* const results = ScreenLayer_Results::_pInstance();
    const std::vector<Row> rows = {
        {eGameState::PLAYING, {}, playHud},
        {eGameState::COUNTDOWN, {"ScreenLayer_Countdown"}, playHud},
        {eGameState::RETRY, {}, playHud},
        // The first level has one zone: its completion finishes the level, and the results follow.
        {eGameState::ZONE_COMPLETE, {"ScreenLayer_LevelComplete"}, results},
        {eGameState::PLAYING, {}, playHud},
        {eGameState::LEVEL_COMPLETE, {}, results},
        {eGameState::TITLE_SCREEN, {}, Screen_Title::_pInstance()},
    };
    for (const Row& row : rows)
    {
        // All rows share the same checks, so the trace tells which state failed. PLAYING appears
        // twice and gives the same number both times.
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(row.state)));
        Enter(row.state);
        // No frame has run since Enter, so the layers must be added or removed by the state change
        // itself. The main screen is checked only later, as it needs time to change.
        EXPECT_EQ(Layers(), row.layers);
        RunFor(0.5f, kFrame);
        EXPECT_EQ(MainScreen(), row.screen);
        EXPECT_TRUE(row.screen->_pIsShowing());
        if (row.state == eGameState::LEVEL_COMPLETE)
            EXPECT_FALSE(Orvel::Physics::AutoSimulation()) << "the world freezes behind the results";
    }
    // Depends on TITLE_SCREEN being the last row; a row added after it would bring another screen
    // up before this check.
    EXPECT_FALSE(playHud->gameObject().ActiveSelf()) << "the title hides the play HUD";
}

TEST_F(GameScreensFlowTest, TheCountdownShowsFiveToOneThenTheGameOverLayerComesAtOnce)
{
    Enter(eGameState::COUNTDOWN);
    ScreenLayer_Countdown* countdown = ScreenLayer_Countdown::_pInstance();
    EXPECT_EQ(countdown->_pShownText(), "5") << "in its first frame";
    std::vector<std::string> shown;
    // The limit of 360 frames is six seconds, one more than the countdown needs, so a countdown
    // that never ends fails the checks below instead of hanging the test.
    for (int frame = 0; frame < 60 * 6 && game()->_pGameState() == eGameState::COUNTDOWN; ++frame)
    {
        // Records a text only when it differs from the last one, so about sixty frames of "5"
        // become one entry. A number that came back later would be added again and fail the
        // comparison. The text is read before the step, which puts the very first frame in the
        // list.
        if (shown.empty() || shown.back() != countdown->_pShownText())
            shown.push_back(countdown->_pShownText());
        Step(1, kFrame);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"})) << "never 0";
    EXPECT_EQ(game()->_pGameState(), eGameState::GAMEOVER);
    EXPECT_EQ(Layers(), (std::set<std::string>{"ScreenLayer_GameOver"})) << "after the countdown: at once";

    ASSERT_TRUE(PressButton(ScreenLayer_GameOver::_pInstance(), "Retry"));
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_TRUE(Layers().empty());
}

TEST_F(GameScreensFlowTest, AKingFallingDuringTheCountdownRemovesIt)
{
    Enter(eGameState::COUNTDOWN);
    // Two seconds here and four after the king falls make six, past the five-second countdown. One
    // left running would have ended the game by then.
    RunFor(2.0f, kFrame);
    Enter(eGameState::ZONE_COMPLETE);
    EXPECT_EQ(Layers(), (std::set<std::string>{"ScreenLayer_LevelComplete"}));
    RunFor(4.0f, kFrame);
    // Counts every GAMEOVER entered since the scene loaded, so even a brief one that another state
    // replaced would be caught.
    EXPECT_EQ(Entered(eGameState::GAMEOVER), 0);
}

TEST_F(GameScreensFlowTest, AGameOverWhilePlayingShowsItsLayerAfterThreeQuartersOfASecond)
{
    // A non-zero count is needed for the later check of zero to prove that something cleared it.
    game()->_launchesPerLevel(4);
    Enter(eGameState::GAMEOVER);
    // 0.7 s is 42 frames and the next 0.1 s brings it to 48, while the delay of 0.75 s falls at
    // frame 45. That leaves about three frames of margin on each side for rounding.
    RunFor(0.7f, kFrame);
    EXPECT_TRUE(Layers().empty());
    RunFor(0.1f, kFrame);
    EXPECT_EQ(Layers(), (std::set<std::string>{"ScreenLayer_GameOver"}));
    EXPECT_EQ(game()->_launchesPerLevel(), 0) << "the counters are cleared with the layer";
    RunFor(0.3f, kFrame);
    const ScoreManager* scores = ScoreManager::_pInstance();
    // A missing object or text component yields "(none)", so the comparison fails with a readable
    // value instead of dereferencing null.
    auto text = [&](const char* path)
    {
        Orvel::GameObject* object = scene().Find(path);
        Orvel::Text* t = object ? object->GetComponent<Orvel::Text>() : nullptr;
        return t ? t->GetText() : std::string("(none)");
    };
    EXPECT_EQ(text("UI/ScreenLayer_GameOver/Score"), "SCORE: " + std::to_string(scores->_pCurrentScore()));
    EXPECT_EQ(text("UI/ScreenLayer_GameOver/Best"), "BEST: " + std::to_string(scores->_pBestScore()));
}

TEST_F(GameScreensFlowTest, PausingFreezesGameTimeWhileTheScreensStillMove)
{
    RunFor(1.0f, kFrame);
    ASSERT_TRUE(PressButton(hud(), "Pause"));
    EXPECT_FLOAT_EQ(Orvel::Time::timeScale(), 0.0f);
    EXPECT_TRUE(hud()->_pIsPaused());
    // Frames still run with the time scale at zero, so only what uses unscaled time can advance.
    // The layer has to finish its tween within this half second.
    RunFor(0.5f, kFrame);
    ScreenLayer_Paused* paused = ScreenLayer_Paused::_pInstance();
    EXPECT_TRUE(paused->_pIsShowing());
    EXPECT_FALSE(paused->_pIsTweening()) << "the layer tweened in on the real clock";
    const glm::vec3 ball = player()->transform().Position();
    const double gameTime = Orvel::Time::time();
    RunFor(1.0f, kFrame);
    EXPECT_EQ(player()->transform().Position(), ball) << "game time stands still";
    EXPECT_DOUBLE_EQ(Orvel::Time::time(), gameTime);

    ASSERT_TRUE(PressButton(paused, "Resume"));
    EXPECT_FLOAT_EQ(Orvel::Time::timeScale(), 1.0f);
    EXPECT_FALSE(hud()->_pIsPaused());
    RunFor(0.5f, kFrame);
    EXPECT_FALSE(paused->_pIsShowing());
    // Shows that the ball does move once time runs, so the equal positions during the pause were
    // not just a ball at rest.
    EXPECT_NE(player()->transform().Position(), ball);
}

TEST_F(GameScreensFlowTest, ResultsShowTheLevelsFiguresAndContinueCarriesTheBallsOver)
{
    struct Case
    {
        int hits, launches, collected;
        std::array<std::string, 4> figures; // fired, collected, remaining, accuracy
    };
    game()->AddBall(GD::eBallType::NORMAL);
    game()->AddBall(GD::eBallType::NORMAL);
    // Read once before the loop, so the expected figures hold only while no ball joins or leaves
    // the roster during the short stretches of play between cases.
    const std::string roster = std::to_string(game()->_pBalls().size());
    // The expected accuracy is hits over launches: 3 of 4 is 75%, and 1 of 3 is 33.3%, shown as
    // 33%. 9 of 4 would be 225% without the cap, and 0 of 0 must give 0% rather than a division by
    // zero.
    const Case cases[] = {
        {3, 4, 2, {"4", "2", roster, "75%"}},
        {9, 4, 5, {"4", "5", roster, "100%"}}, // more hits than launches: capped
        {0, 0, 0, {"0", "0", roster, "0%"}},   // nothing launched
        {1, 3, 1, {"3", "1", roster, "33%"}},
    };
    for (const Case& c : cases)
    {
        game()->_hitsPerLevel(c.hits);
        game()->_launchesPerLevel(c.launches);
        game()->_collectedPerLevel(c.collected);
        Enter(eGameState::LEVEL_COMPLETE);
        RunFor(0.5f, kFrame); // the heads-up display tweens out, then the results show
        EXPECT_EQ(ScreenLayer_Results::_pInstance()->_pFigures(), c.figures) << c.hits << "/" << c.launches;
        // Leaves the results before the next case, so that the next LEVEL_COMPLETE is a real
        // change of state and the results are shown anew with the new counters.
        Enter(eGameState::PLAYING);
        RunFor(0.5f, kFrame);
    }

    // Gives the zone counter a value for Continue to clear, which makes the zero checked below
    // meaningful.
    game()->_hitsPerZone(2);
    Enter(eGameState::LEVEL_COMPLETE);
    ScreenLayer_Results* results = ScreenLayer_Results::_pInstance();
    // The reveal gets its own ten seconds here; PressButton alone would give up after its default
    // of five.
    ASSERT_TRUE(RunUntil([&] { return results->_pIsRevealDone(); }, 10.0f))
        << "the reveal ends with the buttons";
    ASSERT_TRUE(PressButton(results, "Continue"));
    EXPECT_EQ(game()->_pGameState(), eGameState::PLAYING);
    EXPECT_TRUE(Orvel::Physics::AutoSimulation());
    EXPECT_EQ(game()->_launchesPerLevel(), 0);
    EXPECT_EQ(game()->_hitsPerZone(), 0);
    // The player ball is itself in the roster, hence the minus one: a roster of three means two
    // balls carried over. The cast keeps the subtraction and comparison signed.
    EXPECT_EQ(game()->_collectedPerLevel(), static_cast<int>(game()->_pBalls().size()) - 1)
        << "the balls carried over, not counting the player ball";
    RunFor(0.5f, kFrame);
    EXPECT_EQ(MainScreen(), hud());
}

TEST_F(GameScreensFlowTest, HomeGoesBackToTheTitle)
{
    Enter(eGameState::LEVEL_COMPLETE);
    ScreenLayer_Results* results = ScreenLayer_Results::_pInstance();
    ASSERT_TRUE(RunUntil([&] { return results->_pIsRevealDone(); }, 10.0f));
    // Created just before the press, so the count covers only what the Home button logs.
    KfTest::LogCapture log;
    ASSERT_TRUE(PressButton(results, "Home"));
    EXPECT_EQ(log.Count("home pressed"), 1);
    EXPECT_EQ(game()->_pGameState(), eGameState::TITLE_SCREEN);
    // The results stop the physics simulation, so leaving by Home has to start it again just as
    // Continue does.
    EXPECT_TRUE(Orvel::Physics::AutoSimulation());
    RunFor(0.5f, kFrame);
    EXPECT_EQ(MainScreen(), Screen_Title::_pInstance());
    EXPECT_FALSE(hud()->gameObject().ActiveSelf());
}

TEST_F(GameScreensFlowTest, TheBallCountLabelFollowsThePlayerBallUntilTheRosterEmpties)
{
    RunFor(1.0f, kFrame);
    EXPECT_TRUE(hud()->_pIsBallCountShown());
    EXPECT_EQ(hud()->BallCountText(), std::to_string(game()->_pBalls().size()));
    // Above the player ball on the screen.
    Orvel::Camera* camera = Orvel::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The label's position is compared directly with screen pixels. Its x must match the ball
    // within two pixels, while its y only has to be larger, so the height of the gap is left free.
    const glm::vec3 ballOnScreen = camera->WorldToScreenPoint(player()->transform().Position());
    Orvel::GameObject* label = scene().Find("UI/Screen_HUD/Ball Count");
    ASSERT_NE(label, nullptr);
    const glm::vec3 labelAt = label->transform().Position();
    EXPECT_NEAR(labelAt.x, ballOnScreen.x, 2.0f);
    EXPECT_GT(labelAt.y, ballOnScreen.y);
    // Its plate fades with the number (no empty plate over the ball while aiming) and comes back.
    const Orvel::Image* plate = label->GetComponent<Orvel::Image>();
    ASSERT_NE(plate, nullptr);
    const float plateAlpha = plate->Color().a;
    EXPECT_GT(plateAlpha, 0.0f);
    // The alpha scales the plate's original alpha, not its current one: a plate of 0.8 goes to 0,
    // 0.4 and back to 0.8. Starting at zero proves this, since scaling the current value would
    // stay at zero.
    for (const float alpha : {0.0f, 0.5f, 1.0f})
    {
        hud()->SetBallCountTextAlpha(alpha);
        EXPECT_FLOAT_EQ(plate->Color().a, plateAlpha * alpha) << alpha;
    }

    game()->RemoveAllBalls();
    Step(2, kFrame);
    EXPECT_FALSE(hud()->_pIsBallCountShown()) << "hidden once the roster is empty";
    game()->AddBall(GD::eBallType::NORMAL);
    Step(2, kFrame);
    EXPECT_FALSE(hud()->_pIsBallCountShown()) << "until the HUD is shown again";
    // Leaving for the results and coming back is what shows the heads-up display again; each way
    // gets half a second for its tween.
    Enter(eGameState::LEVEL_COMPLETE);
    RunFor(0.5f, kFrame);
    Enter(eGameState::PLAYING);
    RunFor(0.5f, kFrame);
    EXPECT_TRUE(hud()->_pIsBallCountShown());
}

TEST_F(GameScreensFlowTest, TheFirstZoneCompletionAfterTheStartOrAFinishedLevelGivesNoFeedback)
{
    ProgressManager* progress = hud()->_pProgressManager();
    Orvel::GameObject* feedback = hud()->_pZoneComplete();
    ASSERT_TRUE(progress && feedback);
    const int level = progress->_pCurrentLevel();
    EXPECT_TRUE(progress->_pFirstUpdate()) << "entering the first zone at the start completes nothing";

    // Switches the feedback off before each update, so finding it active a frame later can only
    // come from this call. The calls build on each other through the progress manager's state, so
    // their order matters.
    auto complete = [&](int lvl, int zone)
    {
        feedback->SetActive(false);
        progress->UpdateLevelUI(lvl, zone);
        Step(1, kFrame);
        return feedback->ActiveSelf();
    };
    EXPECT_FALSE(complete(level, 1)) << "the first zone completion after the start";
    EXPECT_TRUE(complete(level, 2)) << "the next one";

    // A finished level: the first zone of the next one is entered, then its first completion is silent.
    EXPECT_FALSE(complete(level + 1, 0));
    EXPECT_TRUE(progress->_pFirstUpdate());
    EXPECT_FALSE(complete(level + 1, 1)) << "the first zone completion after a finished level";
    EXPECT_TRUE(complete(level + 1, 2));
}
} // namespace

namespace
{
// Reuses the flow fixture's SetUp and helpers to measure screens once they have settled; deriving
// from a fixture does not run its tests again.
class GameScreensLayoutTest : public GameScreensFlowTest
{
protected:
    /// The texts and buttons of a screen that lie partly off the 540x960 screen.
    std::vector<std::string> CutByTheEdge(ScreenBase& screen)
    {
        std::vector<std::string> cut;
        std::vector<Orvel::UIRect*> rects;
        screen.gameObject().GetComponentsInChildren<Orvel::UIRect>(rects);
        for (Orvel::UIRect* rect : rects)
        {
            Orvel::GameObject& object = rect->gameObject();
            // True for objects that carry a text or a button, whether or not they are visible.
            // Other rectangles, such as plain images, are skipped and may reach past the edge.
            const bool shown = object.GetComponent<Orvel::Text>() || object.GetComponent<Orvel::Button>();
            // The ball-count label follows the player ball wherever it goes.
            if (!shown || object.GetComponentInParent<Orvel::UIRect>() == nullptr ||
                object.Name() == "Count" || object.Name() == "Ball Count")
                continue;
            const Orvel::UIBounds r = Orvel::UIPoint::ScreenRect(*rect);
            // Half a pixel of tolerance absorbs rounding: a right edge at 540.3 passes, one at 541
            // is reported.
            if (r.xMin() < -0.5f || r.yMin() < -0.5f || r.xMax() > 540.5f || r.yMax() > 960.5f)
                cut.push_back(object.Name());
        }
        return cut;
    }
};

TEST_F(GameScreensLayoutTest, NothingIsCutByThePhoneScreensEdge)
{
    RunFor(0.5f, kFrame);
    EXPECT_EQ(CutByTheEdge(*hud()), std::vector<std::string>{});
    for (ScreenBase* layer : std::initializer_list<ScreenBase*>{
             ScreenLayer_Countdown::_pInstance(), ScreenLayer_LevelComplete::_pInstance(),
             ScreenLayer_GameOver::_pInstance(), ScreenLayer_Paused::_pInstance()})
    {
        // Adds the layer straight to the heads-up display without changing the game state, so each
        // can be measured alone. The half second lets it settle, and it is removed before the next
        // one comes.
        hud()->AddLayer(layer);
        RunFor(0.5f, kFrame);
        EXPECT_EQ(CutByTheEdge(*layer), std::vector<std::string>{}) << layer->_pScreenName();
        hud()->RemoveLayer(layer);
    }
    Enter(eGameState::LEVEL_COMPLETE);
    ScreenLayer_Results* results = ScreenLayer_Results::_pInstance();
    // Waits for the whole reveal, because the buttons come at its end and have to be in place when
    // measured.
    ASSERT_TRUE(RunUntil([&] { return results->_pIsRevealDone(); }, 10.0f));
    EXPECT_EQ(CutByTheEdge(*results), std::vector<std::string>{});
    KfTest::LogCapture log; // "home pressed"
    ASSERT_TRUE(PressButton(results, "Home"));
    RunFor(0.5f, kFrame);
    EXPECT_EQ(CutByTheEdge(*Screen_Title::_pInstance()), std::vector<std::string>{});
}
} // namespace
