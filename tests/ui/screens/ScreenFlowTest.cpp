/*
 * Checks how a screen flow moves from one screen to the next: an out stage for the old screen,
 * then an in stage for the new one, with a history for going back. The tests use the main flow and
 * give screens tweeners of chosen in and out lengths to hold a stage open while a second request
 * arrives. Show and exit counters on the screens reveal a layer that was hidden and shown again,
 * which its final state alone would not.
 */
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreensFixture.h"

namespace ui_test
{
namespace
{
class ScreenFlowTest : public ScreensFixture
{
protected:
    // An entry whose reference no longer resolves is listed as the text null, so a lost screen
    // shows up in the comparison.
    std::vector<std::string> History()
    {
        std::vector<std::string> names;
        for (const auto& ref : Main()._pScreenHistory())
            names.push_back(ref ? ref->_pScreenName() : "null");
        return names;
    }
};

TEST_F(ScreenFlowTest, HistoryAndBack)
{
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    TestScreen* c = MakeScreen("C");
    int done = 0;
    // The first flag clears the history and the second adds the screen being left. Nothing was
    // current before A, so the history stays empty even with the second flag set.
    Main().ShowScreen(a, false, true, [&] { ++done; });
    EXPECT_EQ(done, 1) << "an in-only transition without tweens completes inside the call";
    EXPECT_TRUE(History().empty());
    Main().ShowScreen(b);
    Main().ShowScreen(c);
    // Leaving A and then B adds them in that order; the current screen C is not part of the
    // history.
    EXPECT_EQ(History(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Main()._pCurrentScreen(), c);

    Main().ShowPreviousScreen();
    EXPECT_EQ(Main()._pCurrentScreen(), b);
    EXPECT_TRUE(b->_pIsShowing());
    EXPECT_FALSE(c->_pIsShowing());
    EXPECT_EQ(History(), (std::vector<std::string>{"A"})) << "going back adds nothing to the history";

    // With the second flag off, B is left without being recorded and only A remains.
    Main().ShowScreen(c, false, false);
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
    Main().ShowScreen(a, true, true);
    EXPECT_TRUE(History().empty()) << "clearing also leaves the current screen out";

    int backs = 0;
    Main().ShowPreviousScreen([&] { ++backs; });
    EXPECT_EQ(backs, 1) << "with nothing to go back to, the callback runs at once";
    EXPECT_EQ(Main()._pCurrentScreen(), a);

    KfTest::LogCapture log;
    AllowErrors();
    // A null screen is refused with a log line and the current screen stays as it was.
    Main().ShowScreen(nullptr);
    EXPECT_EQ(log.Count("[ScreenFlow] Null nextScreen"), 1);
    EXPECT_EQ(Main()._pCurrentScreen(), a);
}

TEST_F(ScreenFlowTest, KeptLayersStayShownThroughTheTransition)
{
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    TestScreen* shared = MakeScreen("Shared");
    TestScreen* onlyA = MakeScreen("OnlyA");
    TestScreen* onlyB = MakeScreen("OnlyB");
    // The out-tween of 0.2 s keeps the transition in its out stage after the request for B
    // returns, so that stage can be examined.
    AddTweener(a, 0.0f, 0.2f);
    a->AddLayer(shared);
    a->AddLayer(onlyA);
    b->AddLayer(onlyB);
    // Shared is first in A's list and second in B's, so keeping it cannot depend on its position.
    b->AddLayer(shared);
    Main().ShowScreen(a);
    Frame(); // A's in-tween of length 0 ends with the first frame
    ASSERT_TRUE(shared->_pIsShowing());

    int done = 0;
    Main().ShowScreen(b, false, true, [&] { ++done; });
    EXPECT_TRUE(Main()._pIsTransitioningOut());
    EXPECT_EQ(Main()._pCurrentScreen(), a) << "the outgoing screen is current in the out stage";
    Frame(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Main()._pCurrentScreen(), b);
    EXPECT_TRUE(shared->_pIsShowing());
    // One show and no exit prove that the layer stayed up all the way; a quick hide and show would
    // raise both counters.
    EXPECT_EQ(shared->shows, 1);
    EXPECT_EQ(shared->exits, 0);
    EXPECT_FALSE(onlyA->_pIsShowing());
    EXPECT_TRUE(onlyB->_pIsShowing());
}

TEST_F(ScreenFlowTest, BlockingOutTweenDelaysTheNextScreen)
{
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    // The last argument makes the out-tween block the next screen.
    AddTweener(a, 0.0f, 0.4f, true);
    AddTweener(b, 0.3f, 0.0f);
    Main().ShowScreen(a);
    Frame();
    const double start = Orvel::Time::unscaledTime();
    bool done = false;
    Main().ShowScreen(b, false, true, [&] { done = true; });
    const double shown = FrameUntil([&] { return b->shows > 0; });
    // B may not appear before the 0.4 s are over and at most one frame after, since a tween's end
    // is only noticed in a frame. The margin of 1e-6 absorbs rounding.
    EXPECT_GE(shown - start, 0.4 - 1e-6);
    EXPECT_LE(shown - start, 0.4 + kFrame + 1e-6);
    const double completed = FrameUntil([&] { return done; });
    EXPECT_GE(completed - shown, 0.3 - 1e-6);
    EXPECT_LE(completed - shown, 0.3 + kFrame + 1e-6);
}

// A request in the out stage (A to B) retargets the transition to C. A layer of A is kept only while
// both ends of the transition list it; one already on its way out is shown again by the in stage when
// the new target lists it.
struct RetargetRow
{
    const char* what;
    bool bListsLayer;
    bool cListsLayer;
    int exits;      // the layer's exits over the whole transition
    bool endsShown; // the layer after C is in
    int shows;      // the layer's shows, A's included
};

class ScreenFlowRetargetTest : public ScreenFlowTest, public ::testing::WithParamInterface<RetargetRow>
{
};

TEST_P(ScreenFlowRetargetTest, ARequestInTheOutStageRetargetsTheTransition)
{
    const RetargetRow& row = GetParam();
    SCOPED_TRACE(row.what);
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    TestScreen* c = MakeScreen("C");
    TestScreen* layer = MakeScreen("Layer");
    // A's out-tween of 0.4 s holds the out stage open across the frame between the two requests.
    // The layer's 0.1 s is shorter, so its exit can be finished before C comes in.
    AddTweener(a, 0.0f, 0.4f);
    AddTweener(layer, 0.0f, 0.1f);
    a->AddLayer(layer);
    if (row.bListsLayer)
        b->AddLayer(layer);
    if (row.cListsLayer)
        c->AddLayer(layer);
    Main().ShowScreen(a);
    Frame();
    int doneB = 0;
    int doneC = 0;
    Main().ShowScreen(b, false, true, [&] { ++doneB; });
    Frame();
    ASSERT_TRUE(Main()._pIsTransitioningOut());
    EXPECT_EQ(layer->exits, row.bListsLayer ? 0 : 1) << "kept toward B only when B lists it";
    Main().ShowScreen(c, false, true, [&] { ++doneC; });
    Frame(30);
    EXPECT_EQ(b->shows, 0);
    EXPECT_EQ(doneB, 0) << "the replaced request's completion is dropped";
    EXPECT_EQ(doneC, 1);
    EXPECT_EQ(Main()._pCurrentScreen(), c);
    // A is recorded once, although two requests were made while it was the outgoing screen.
    EXPECT_EQ(History(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(layer->exits, row.exits);
    EXPECT_EQ(layer->_pIsShowing(), row.endsShown);
    EXPECT_EQ(layer->shows, row.shows);
}

// In the first row the layer is kept toward B, then exits when C replaces B: one exit, one show.
// In the second it exits at once and C shows it again: one exit, two shows. In the third no target
// drops it, so it has no exit.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenFlowRetargetTest,
    ::testing::Values(RetargetRow{"B lists it, C not: it joins the out stage", true, false, 1, false, 1},
                      RetargetRow{"C lists it, B not: exiting, then shown again", false, true, 1, true, 2},
                      RetargetRow{"both list it: kept throughout", true, true, 0, true, 1}),
    [](const ::testing::TestParamInfo<RetargetRow>& info)
    {
        // GoogleTest needs unique names made of letters and digits, so the text in what, with its
        // spaces and commas, cannot serve. The rows become BListTheLayer, CListTheLayer and
        // BCListTheLayer.
        return std::string(info.param.bListsLayer ? "B" : "") + (info.param.cListsLayer ? "C" : "") +
               "ListTheLayer";
    });

TEST_F(ScreenFlowTest, ARequestInTheInStageCancelsTheIncomingScreen)
{
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    TestScreen* c = MakeScreen("C");
    TestScreen* layerB = MakeScreen("LayerB");
    // The in-tween of 0.5 s keeps B in the in stage when C is requested. A has no tweener, so its
    // out stage is over within the call for B.
    AddTweener(b, 0.5f, 0.5f);
    AddTweener(layerB, 0.5f, 0.5f);
    b->AddLayer(layerB);
    Main().ShowScreen(a);
    int doneB = 0;
    int doneC = 0;
    Main().ShowScreen(b, false, true, [&] { ++doneB; });
    ASSERT_TRUE(Main()._pIsTransitioningIn());
    Frame(2);
    Main().ShowScreen(c, false, true, [&] { ++doneC; });
    // The 0.5 s out-tweens are not played for a cancelled screen or its layer.
    EXPECT_FALSE(b->_pIsShowing()) << "cancelled shows exit at once";
    EXPECT_FALSE(layerB->_pIsShowing());
    EXPECT_EQ(doneC, 1);
    EXPECT_EQ(Main()._pCurrentScreen(), c);
    // These frames give a leftover tween the chance to complete B's request or show B again.
    Frame(20);
    EXPECT_EQ(doneB, 0);
    EXPECT_FALSE(b->_pIsShowing());
}

TEST_F(ScreenFlowTest, ShowingTheCurrentScreenAgainKeepsItsLayers)
{
    TestScreen* a = MakeScreen("A");
    TestScreen* layer = MakeScreen("Layer");
    a->AddLayer(layer);
    Main().ShowScreen(a);
    Main().ShowScreen(a);
    EXPECT_TRUE(a->_pIsShowing());
    // The screen itself exits and is shown a second time, while its layer belongs to both ends of
    // the transition and is left alone.
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(a->shows, 2);
    EXPECT_EQ(layer->exits, 0);
    EXPECT_TRUE(layer->_pIsShowing());
}

TEST_F(ScreenFlowTest, TransitionStageMisuseIsRefused)
{
    // A new transition is in no stage, so each of the four calls below comes at the wrong time or
    // lacks its screen. Each logs its own message and the stage stays NULL_STAGE.
    ScreenTransition transition;
    KfTest::LogCapture log;
    AllowErrors();
    transition.Modify(static_cast<ScreenBase*>(nullptr));
    transition.Cancel();
    transition.EndBlockNextScreenJob();
    transition.Init(static_cast<ScreenBase*>(nullptr), nullptr, [] { FAIL() << "no completion"; });
    EXPECT_EQ(log.Count("[ScreenTransition] Can only modify transition in OUT stage!"), 1);
    EXPECT_EQ(log.Count("[ScreenTransition] Can only cancel transition in IN stage!"), 1);
    EXPECT_EQ(log.Count("[ScreenTransition] Unexpected stage: NULL"), 1);
    EXPECT_EQ(log.Count("[ScreenTransition] Null screenOut"), 1);
    EXPECT_EQ(transition._pCurrentStage(), ScreenTransition::EStage::NULL_STAGE);
}

TEST_F(ScreenFlowTest, TransitionsRunWhileTheGameIsPaused)
{
    // A time scale of 0 stops scaled time, so the tweens can only finish if they run on unscaled
    // time.
    Orvel::Time::SetTimeScale(0.0f);
    TestScreen* a = MakeScreen("A");
    TestScreen* b = MakeScreen("B");
    AddTweener(a, 0.2f, 0.2f);
    AddTweener(b, 0.2f, 0.2f);
    Main().ShowScreen(a);
    Frame(5);
    bool done = false;
    Main().ShowScreen(b, false, true, [&] { done = true; });
    Frame(10);
    EXPECT_TRUE(done);
    EXPECT_FALSE(a->_pIsShowing());
    // The time scale is global and would otherwise stay at 0 for later tests. The checks above do
    // not abort the test, so this line is reached even when one fails.
    Orvel::Time::SetTimeScale(1.0f);
}
} // namespace
} // namespace ui_test
