/*
 * Checks the life cycle of ScreenBase: showing, tweening, exiting, layers, focus, and the buttons
 * and textures that depend on them. A test makes a screen, attaches tweeners, shows it through a
 * ScreenFlow, and then advances frames or sends end signals until the completion callbacks and
 * counters change. The timing table covers when a show and the two stages of an exit complete, and
 * the single tests cover forced, repeated and refused calls. Time scale and texture fidelity are
 * global settings, so tests that change them put them back.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/elements/ScreenButton.h"
#include "ui/screens/ScreenAnimator.h"
#include "ui/screens/ScreenFadeScaleTweener.h"
#include "ui/screens/UITextureResourceLoader.h"

#include <cmath>

namespace ui_test
{
namespace
{
// These two values are markers and not delays, which is why the table cannot express a real wait
// of zero seconds.
constexpr double kInside = 0.0; // happened inside the call
constexpr double kNever = -1.0; // waits for an end signal

// Durations in seconds for one tweener. A negative duration means untimed: the tween has no end of
// its own and waits for a signal or for a timed tween beside it.
struct Tween
{
    float in;
    float out;
    bool blocking;
};

// One row of the timing table. softAfter and hardAfter are both counted from the call to
// ExitScreen, and exitReturns is the value that call must give back.
struct TimingCase
{
    const char* name;
    std::vector<Tween> tweeners;
    float timeScale;
    double showAfter;
    double softAfter;
    double hardAfter;
    float exitReturns;
};

class ScreenTimingTest : public ScreensFixture, public ::testing::WithParamInterface<TimingCase>
{
protected:
    // Checks when an event came, relative to start: inside the call, never (before the end signal), or in
    // the first frame at least `after` seconds later.
    template <typename F> void ExpectWhen(const char* what, F happened, double start, double after)
    {
        // Exact comparison of doubles works because the table stores the constants themselves and
        // no computed value.
        if (after == kInside)
        {
            EXPECT_TRUE(happened()) << what << " should happen inside the call";
            return;
        }
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next check.
        ASSERT_FALSE(happened()) << what << " happened inside the call";
        // For an event that must not come, one second of frames is the observation period;
        // otherwise the limit is one second past the expected time, so a missing event ends in a
        // failure and not in an endless loop.
        const double at = FrameUntil(happened, after == kNever ? 1.0f : static_cast<float>(after) + 1.0f);
        if (after == kNever)
        {
            EXPECT_LT(at, 0.0) << what << " should wait for the end signal";
            return;
        }
        ASSERT_GE(at, 0.0) << what << " never happened";
        // Completion is noticed only on a frame, so it may come up to one frame late but never
        // early. The 1e-6 absorbs rounding of the clock.
        EXPECT_GE(at - start, after - 1e-6) << what;
        EXPECT_LE(at - start, after + kFrame + 1e-6) << what;
    }
};

TEST_P(ScreenTimingTest, ShowAndExitCompleteWhenTheirTweensHaveRun)
{
    const TimingCase& c = GetParam();
    // Set before the show so that the whole run uses it. With a scale of 0 the expected times are
    // unchanged, because the tweens follow the unscaled clock.
    Orvel::Time::SetTimeScale(c.timeScale);
    TestScreen* screen = MakeScreen("Screen");
    for (const Tween& t : c.tweeners)
        AddTweener(screen, t.in, t.out, t.blocking);
    ScreenFlow flow;

    int shown = 0;
    double start = Orvel::Time::unscaledTime();
    screen->ShowScreen(&flow, false, [&] { ++shown; });
    EXPECT_TRUE(screen->gameObject().ActiveSelf());
    EXPECT_TRUE(screen->_pIsShowing());
    ExpectWhen(
        "show", [&] { return shown == 1; }, start, c.showAfter);
    // Without a timed tween the show stays in TweenIn until EndTweenIn, which then completes it
    // inside the call.
    if (c.showAfter == kNever)
    {
        EXPECT_EQ(screen->_pCurrentTweenType(), ScreenBase::ScreenTweenType::TweenIn);
        screen->EndTweenIn();
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(screen->_pCurrentTweenType(), ScreenBase::ScreenTweenType::Idle);

    // Zeroed so that the checks below count only soft exits caused by this exit.
    screen->softExits = 0;
    start = Orvel::Time::unscaledTime();
    EXPECT_FLOAT_EQ(screen->ExitScreen(false), c.exitReturns);
    // The soft exit has to be awaited before the hard one: ExpectWhen demands that its event has
    // not happened yet on entry, and waiting for the later event first would let this one pass.
    ExpectWhen(
        "soft exit", [&] { return screen->softExits > 0; }, start, c.softAfter);
    ExpectWhen(
        "hard exit", [&] { return screen->exitCompletes == 1; }, start, c.hardAfter);
    if (c.hardAfter == kNever)
    {
        // Before the signal, the soft exit has run only if no blocking tweener held it back.
        // EndTweenOut then finishes whatever is left, including a soft exit still outstanding.
        EXPECT_EQ(screen->softExits > 0, c.softAfter != kNever);
        screen->EndTweenOut();
    }
    EXPECT_EQ(screen->exitCompletes, 1);
    EXPECT_GT(screen->softExits, 0);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
    EXPECT_FALSE(screen->_pIsShowing());
    EXPECT_EQ(screen->_pCurrentTweenType(), ScreenBase::ScreenTweenType::Idle);
    Orvel::Time::SetTimeScale(1.0f);
}

// A show lasts as long as its longest timed tween in, a soft exit as long as the longest blocking
// tween out, and a hard exit as long as the longest tween out of either kind. With tweens of
// 0.3/0.2 blocking and 0.1/0.5 non-blocking, this gives 0.3, 0.2 and 0.5. If no blocking tweener
// exists, the soft exit happens inside the call. ExitScreen returns the longest timed tween out,
// or -1 when there is none. The lambda turns each row's name into the test name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tweens, ScreenTimingTest,
    ::testing::Values(
        TimingCase{"NoTweeners", {}, 1.0f, kInside, kInside, kInside, -1.0f},
        TimingCase{"BlockingBeforeNonBlocking",
                   {{0.3f, 0.2f, true}, {0.1f, 0.5f, false}},
                   1.0f,
                   0.3,
                   0.2,
                   0.5,
                   0.5f},
        TimingCase{"PausedGame", {{0.3f, 0.2f, true}, {0.1f, 0.5f, false}}, 0.0f, 0.3, 0.2, 0.5, 0.5f},
        TimingCase{"OnlyNonBlocking", {{0.2f, 0.5f, false}}, 1.0f, 0.2, kInside, 0.5, 0.5f},
        TimingCase{"UntimedWaitsForEndSignals", {{-1.0f, -1.0f, true}}, 1.0f, kNever, kNever, kNever, -1.0f},
        TimingCase{"UntimedNonBlockingLetsTheNextScreenGo",
                   {{-1.0f, -1.0f, false}},
                   1.0f,
                   kNever,
                   kInside,
                   kNever,
                   -1.0f},
        TimingCase{"TimedTweensEndAnUntimedOne",
                   {{-1.0f, -1.0f, false}, {0.2f, 0.3f, true}, {0.0f, 0.5f, false}},
                   1.0f,
                   0.2,
                   0.3,
                   0.5,
                   0.5f}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

class ScreenBaseTest : public ScreensFixture
{
};

// The second argument forces the exit: the tweener with its 0.4 seconds is never started, so there
// is no time to report and the result is -1.
TEST_F(ScreenBaseTest, ForcedExitStartsNoTweenAndCompletesAtOnce)
{
    TestScreen* screen = MakeScreen("Screen");
    TestTweener* tweener = AddTweener(screen, 0.2f, 0.4f);
    ScreenFlow flow;
    screen->ShowScreen(&flow, false, {});
    Frame(6);
    EXPECT_FLOAT_EQ(screen->ExitScreen(false, true), -1.0f);
    EXPECT_EQ(tweener->beginsOut, 0);
    EXPECT_EQ(screen->exitCompletes, 1);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
}

TEST_F(ScreenBaseTest, AStaleExitTimeDoesNotEndALaterExit)
{
    TestScreen* screen = MakeScreen("Screen");
    TestTweener* tweener = AddTweener(screen, 0.0f, 0.1f);
    ScreenFlow flow;
    screen->ShowScreen(&flow, false, {});
    Frame(2);
    screen->ExitScreen(false);
    Frame(4);
    ASSERT_EQ(screen->exitCompletes, 1);

    // The next exit has no timed tween: the time of the first exit is long past and must not end it.
    tweener->inDuration = 0.0f;
    // Negative makes the second exit untimed, so only EndTweenOut may finish it. If the end time
    // of the first exit were kept, the ten frames below would complete this exit too early.
    tweener->outDuration = -1.0f;
    screen->ShowScreen(&flow, false, {});
    Frame(2);
    screen->ExitScreen(false);
    Frame(10);
    EXPECT_EQ(screen->exitCompletes, 1);
    EXPECT_EQ(screen->_pCurrentTweenType(), ScreenBase::ScreenTweenType::TweenOut);
    screen->EndTweenOut();
    EXPECT_EQ(screen->exitCompletes, 2);
}

// The second show arrives while the 0.3 second tween in is still running. It counts as a show and
// its callback runs inside the call, but the tweener is not begun again.
TEST_F(ScreenBaseTest, ShowingAShowingScreenCompletesAtOnceWithoutRestartingTweens)
{
    TestScreen* screen = MakeScreen("Screen");
    TestTweener* tweener = AddTweener(screen, 0.3f, 0.3f);
    ScreenFlow flow;
    screen->ShowScreen(&flow, false, {});
    int second = 0;
    screen->ShowScreen(&flow, false, [&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(screen->shows, 2);
    EXPECT_EQ(tweener->beginsIn, 1);
}

// A screen belongs to one flow at a time. The refused show leaves flow and show count alone, yet
// still runs the callback, since the caller may be a transition that depends on it.
TEST_F(ScreenBaseTest, ShowInAnotherFlowIsRefusedButItsCompletionRuns)
{
    TestScreen* screen = MakeScreen("Screen");
    ScreenFlow first;
    ScreenFlow second;
    screen->ShowScreen(&first, false, {});
    KfTest::LogCapture log;
    AllowErrors();
    int completed = 0;
    screen->ShowScreen(&second, false, [&] { ++completed; });
    EXPECT_EQ(log.Count("ShowScreen: 'Screen' already has a different screen flow set, ie already shown in a "
                        "different flow!"),
              1);
    EXPECT_EQ(completed, 1) << "a transition waiting for this show must not stay stuck";
    EXPECT_EQ(screen->_pScreenFlow(), &first);
    EXPECT_EQ(screen->shows, 1);

    // Through a flow: its in stage ends instead of waiting for ever.
    second.ShowScreen(screen);
    EXPECT_FALSE(second._pIsTransitioning());
}

// An idle screen has no tween to end, so each signal is logged and neither completion counter
// moves.
TEST_F(ScreenBaseTest, EndSignalsInTheWrongStateAreRefused)
{
    TestScreen* screen = MakeScreen("Screen");
    KfTest::LogCapture log;
    AllowErrors();
    screen->EndTweenOut();
    screen->EndTweenIn();
    EXPECT_EQ(log.Count("[ScreenBase] EndTweenOut - Tween state = Idle"), 1);
    EXPECT_EQ(log.Count("[ScreenBase] EndTweenIn - Tween state = Idle"), 1);
    EXPECT_EQ(screen->exitCompletes, 0);
    EXPECT_EQ(screen->showCompletes, 0);
}

TEST_F(ScreenBaseTest, LayersFollowTheirHost)
{
    TestScreen* host = MakeScreen("Host");
    TestScreen* layer = MakeScreen("Layer");
    TestScreen* late = MakeScreen("Late");
    host->AddLayer(layer);
    // Adding the same layer twice is deliberate: the list must still hold it once.
    host->AddLayer(layer);
    ASSERT_NE(host->_pLayers(), nullptr);
    EXPECT_EQ(host->_pLayers()->size(), 1u);
    EXPECT_FALSE(layer->_pIsShowing()) << "adding to a hidden host only records the layer";

    Main().ShowScreen(host);
    EXPECT_TRUE(layer->_pIsShowing());
    EXPECT_EQ(layer->_pScreenFlow(), &Main());

    host->AddLayer(late);
    EXPECT_TRUE(late->_pIsShowing()) << "a layer added to a showing host shows at once";
    // Removal from a showing host also takes the layer off the screen, besides dropping it from
    // the list.
    host->RemoveLayer(late);
    EXPECT_FALSE(late->_pIsShowing());
    EXPECT_EQ(host->_pLayers()->size(), 1u);

    Main().ShowNoScreen();
    EXPECT_FALSE(host->_pIsShowing());
    EXPECT_FALSE(layer->_pIsShowing()) << "the layer exits with its host";

    // The layer already exited together with the host, so its exit count must stay at 1.
    host->RemoveAllLayers();
    EXPECT_EQ(layer->exits, 1) << "removing from a hidden host calls no exit";
    EXPECT_TRUE(host->_pLayers()->empty());
}

// The final callback runs once, after each visited screen has called its own finish. Here the
// finishes are stored and called by hand to show that one of two is not enough.
TEST_F(ScreenBaseTest, ForEachLayerAsyncEndsWhenEveryActionHasFinished)
{
    TestScreen* host = MakeScreen("Host");
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    host->AddLayer(a);
    host->AddLayer(b);
    std::vector<ScreenBase::Callback> pending;
    std::vector<std::string> visited;
    int done = 0;
    // Passing true includes the host itself, visited before its layers. The last argument is a
    // filter: it rejects A, which leaves Host and B.
    auto jobs = host->ForEachLayerAsync(
        true,
        [&](ScreenBase& s, ScreenBase::Callback finish)
        {
            visited.push_back(s._pScreenName());
            pending.push_back(std::move(finish));
        },
        [&] { ++done; }, [&](ScreenBase& s) { return &s != a; });
    EXPECT_EQ(visited, (std::vector<std::string>{"Host", "B"}));
    // A non-null result means that some actions are still pending; the call further down returns
    // null because each action finishes at once.
    ASSERT_NE(jobs, nullptr);
    pending[0]();
    EXPECT_EQ(done, 0);
    pending[1]();
    EXPECT_EQ(done, 1);

    EXPECT_EQ(host->ForEachLayerAsync(
                  true, [](ScreenBase&, ScreenBase::Callback finish) { finish(); }, [&] { ++done; }),
              nullptr)
        << "all finished inside the call";
    EXPECT_EQ(done, 2);
}

// Exiting disables the buttons through a request that lasts until the exit completes. A demand on
// a single button outranks that request.
TEST_F(ScreenBaseTest, ExitingAndUnfocusedScreensDisableTheirButtonsUnlessDemanded)
{
    TestScreen* screen = MakeScreen("Screen");
    screen->SetDisableInputWhileExiting(true);
    AddTweener(screen, 0.0f, 0.3f);
    auto* play = scene().CreateObject("Play", &screen->transform())->AddComponent<Orvel::Button>();
    auto* quit = scene().CreateObject("Quit", &screen->transform())->AddComponent<Orvel::Button>();
    ScreenFlow flow;
    screen->ShowScreen(&flow, false, {});
    Frame();
    // Made before the exit begins, so quit never follows the screen's request, while play serves
    // as the button without a demand.
    screen->FindButton([&](ScreenButton& b) { return b._pButtonImpl() == quit; })
        ->DemandEnableInput(true, this);

    screen->ExitScreen(false);
    EXPECT_FALSE(play->Interactable());
    EXPECT_TRUE(quit->Interactable()) << "a demand overrides the exiting screen's request";
    Frame(10);
    ASSERT_EQ(screen->exitCompletes, 1);
    EXPECT_TRUE(play->Interactable()) << "the request is withdrawn when the exit completes";

    int buttons = 0;
    screen->ForEachButton([&](ScreenButton&) { ++buttons; });
    EXPECT_EQ(buttons, 2);
}

// The page loses focus when the popup covers it and regains it when the popup's flow ends; alpha
// and button input must follow in both directions.
TEST_F(ScreenBaseTest, FocusFadesAndDisablesTheScreenBelowAPopup)
{
    TestScreen* page = MakeScreen("Page");
    TestScreen* popup = MakeScreen("Popup", 10);
    page->gameObject().AddComponent<Orvel::CanvasGroup>();
    page->SetFocusFade(true);
    page->SetDisableInputWhileUnfocused(true);
    auto* button = scene().CreateObject("Button", &page->transform())->AddComponent<Orvel::Button>();
    _facade->ShowScreen(page);
    page->CheckFocused();
    // Compared with a filled optional, so a focus state that was never determined fails the check
    // just as a wrong one does.
    EXPECT_EQ(page->_pIsFocused(), std::optional<bool>(true));
    EXPECT_FLOAT_EQ(page->_pAlpha(), 1.0f);

    _facade->ShowPopupOverlay(popup);
    // Called by hand so that the page re-evaluates its focus now and the test need not advance
    // frames.
    page->OnScreensChanged();
    EXPECT_EQ(page->_pIsFocused(), std::optional<bool>(false));
    EXPECT_FLOAT_EQ(page->_pAlpha(), ScreenBase::UNFOCUSED_PANEL_ALPHA);
    EXPECT_FALSE(button->Interactable());

    popup->EndFlow();
    page->OnScreensChanged();
    EXPECT_FLOAT_EQ(page->_pAlpha(), 1.0f);
    EXPECT_TRUE(button->Interactable());
}

// The texture must outlast the tween out, as the image is still visible during it; it is released
// only with the hard exit.
TEST_F(ScreenBaseTest, TextureLoadersAssignOnShowAndReleaseWhenTheExitCompletes)
{
    TestScreen* screen = MakeScreen("Screen");
    AddTweener(screen, 0.0f, 0.2f);
    Orvel::GameObject* icon = scene().CreateObject("Icon", &screen->transform());
    auto* image = icon->AddComponent<Orvel::Image>();
    auto* loader = icon->AddComponent<UITextureResourceLoader>();
    loader->SetLocations("", "textures/full.png", "textures/low.png");

    ScreenFlow flow;
    screen->ShowScreen(&flow, false, {});
    EXPECT_EQ(image->TexturePath(), "textures/full.png");
    screen->ExitScreen(false);
    EXPECT_EQ(image->TexturePath(), "textures/full.png") << "kept while the screen tweens out";
    Frame(5);
    EXPECT_EQ(image->TexturePath(), "");

    // The flag is shared by all loaders and is set here between two shows, so the next show picks
    // the low texture. It is put back at the end for the tests that follow.
    UITextureResourceLoader::_pIsLowFidelity(true);
    screen->ShowScreen(&flow, false, {});
    EXPECT_EQ(image->TexturePath(), "textures/low.png");
    UITextureResourceLoader::_pIsLowFidelity(false);
}

// A time scale of 0 stops the scaled clock, so any progress in alpha or scale proves that the
// tweener runs on unscaled time.
TEST_F(ScreenBaseTest, FadeScaleTweenerAnimatesOnTheUnscaledClock)
{
    Orvel::Time::SetTimeScale(0.0f);
    TestScreen* screen = MakeScreen("Screen");
    auto* tweener = screen->gameObject().AddComponent<ScreenFadeScaleTweener>();
    ScreenFlow flow;
    int shown = 0;
    screen->ShowScreen(&flow, false, [&] { ++shown; });
    auto* group = screen->gameObject().GetComponent<Orvel::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "the tweener adds a group to fade";
    // The start pose is applied inside ShowScreen, before any frame runs; otherwise the screen
    // would appear at full alpha for a moment.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_NEAR(screen->transform().LocalScale().x, 0.9f, 1e-5f);
    // Two frames land in the middle of the tween, and the four after them carry it past its end.
    Frame(2);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_TRUE(tweener->_pIsTweeningIn());
    Frame(4);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_NEAR(screen->transform().LocalScale().x, 1.0f, 1e-5f);

    screen->ExitScreen(false);
    Frame(2);
    EXPECT_LT(group->Alpha(), 1.0f);
    Frame(4);
    EXPECT_EQ(screen->exitCompletes, 1);
    Orvel::Time::SetTimeScale(1.0f);
}

// The animator gives no duration, so twenty frames complete neither the show nor the exit; each
// waits for its animation event.
TEST_F(ScreenBaseTest, AnimatorTweenerWaitsForItsAnimationEvents)
{
    TestScreen* screen = MakeScreen("Screen");
    auto* animator = screen->gameObject().AddComponent<ScreenAnimator>();
    ScreenFlow flow;
    KfTest::LogCapture log; // no UI animator on the object: one warning
    AllowErrors();
    screen->ShowScreen(&flow, false, {});
    Frame(20);
    EXPECT_EQ(screen->showCompletes, 0);
    animator->ANIM_EVENT_EndTweenIn();
    EXPECT_EQ(screen->showCompletes, 1);
    screen->ExitScreen(false);
    Frame(20);
    EXPECT_EQ(screen->exitCompletes, 0);
    animator->ANIM_EVENT_EndTweenOut();
    EXPECT_EQ(screen->exitCompletes, 1);
    // A repeated event reaches a screen that is already idle, so it is refused with a message and
    // does not complete the exit a second time.
    animator->ANIM_EVENT_EndTweenOut();
    EXPECT_EQ(log.Count("[ScreenBase] EndTweenOut - Tween state = Idle"), 1);
}

// The first letter is raised to upper case, and a space goes before each later capital, so "ABC"
// becomes "A B C"; a digit after a letter is split off in the same way.
TEST(ScreenBaseUtilities, FormatCamelCaseForDebug)
{
    const std::pair<const char*, const char*> cases[] = {
        {"screenHudMain", "Screen Hud Main"}, {"level2", "Level 2"}, {"", ""}, {"a", "A"}, {"ABC", "A B C"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ScreenBase::formatCamelCaseForDebug(in), out) << in;
}

// The colours form a closed loop over 0 to 1. Two colours make two segments of 0.5: at 0.25 red is
// halfway to green, and at 0.75 green is halfway back to red. A position of 1.5 lies outside the
// loop and gives white, as does a list with fewer than two colours, which also logs a message.
TEST(ScreenBaseUtilities, ColourFromArrayBlendsAroundTheLoop)
{
    const std::vector<glm::vec4> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    const glm::vec4 quarter = ScreenBase::getColourFromArray(colours, 0.25f);
    EXPECT_NEAR(quarter.r, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter.g, 0.5f, 1e-5f);
    const glm::vec4 threeQuarters = ScreenBase::getColourFromArray(colours, 0.75f);
    EXPECT_NEAR(threeQuarters.r, 0.5f, 1e-5f) << "the last segment blends back to the first colour";
    EXPECT_EQ(ScreenBase::getColourFromArray(colours, 1.5f), glm::vec4(1.0f));
    KfTest::LogCapture log;
    EXPECT_EQ(ScreenBase::getColourFromArray({{1, 0, 0, 1}}, 0.5f), glm::vec4(1.0f));
    EXPECT_EQ(log.Count("ScreenBase: Must have at least 2 colours in order to use 'getColourFromArray'!"), 1);
}
} // namespace
} // namespace ui_test
