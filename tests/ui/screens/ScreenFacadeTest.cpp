/*
 * Drives a live ScreenFacade through the engine's frames and checks what it reports. Screens are
 * made under the facade's object, register themselves during a frame, and can then be looked up by
 * name or class, shown, stacked as pop-ups and sorted by depth. Most checks therefore come after
 * at least one frame, or after a call that needs the screen itself and not its name. The last
 * fixture builds the same setup from scene JSON, so that loading, the first screen and the tweens
 * are checked together.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "net/jobs/JobManager.h"
#include "startup/Facades.h"
#include "startup/InitialisationFacade.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/screens/ScreenFlowInit.h"

#include <climits>

namespace ui_test
{
namespace
{
// A class of its own lets a test register two screens without the error that a second TestScreen
// gives.
class OtherScreen : public TestScreen
{
};

class ScreenFacadeTest : public ScreensFixture
{
protected:
    // Sibling order under the facade's object stands for the drawing order, so the depth test
    // compares these names.
    std::vector<std::string> ChildOrder()
    {
        std::vector<std::string> names;
        for (Orvel::Transform* child : _facadeObject->transform().Children())
            names.push_back(child->gameObject().Name());
        return names;
    }
};

TEST_F(ScreenFacadeTest, RegistersItsChildScreensInTheFirstFrameAndFindsThemByName)
{
    TestScreen* hud = MakeScreen("Screen_HUD");
    MakeScreen<OtherScreen>("Title");
    std::vector<std::string> registered;
    // The event is static and outlives the test, while the handler captures a local vector by
    // reference. The id is kept so that the handler can be removed before that vector goes away.
    const auto id = ScreenFacade::_pOnRegisterScreen().Add([&](ScreenBase* s)
                                                           { registered.push_back(s->_pScreenName()); });
    EXPECT_EQ(Facades<ScreenFacade>::Instance(), _facade);
    // Registration happens in this frame; a lookup by name depends on it.
    Frame();
    ScreenFacade::_pOnRegisterScreen().Remove(id);
    EXPECT_EQ(registered, (std::vector<std::string>{"Screen_HUD", "Title"}));
    EXPECT_EQ(_facade->FindScreen("Screen_HUD"), hud);
    EXPECT_EQ(_facade->GetScreenInstance<TestScreen>(), hud);

    KfTest::LogCapture log;
    AllowErrors();
    // An empty name is ignored without a log line, whereas an unknown name is reported. The check
    // for 0 lines has to come before the lookup of Missing, which adds one.
    _facade->ShowScreen(std::string());
    EXPECT_EQ(log.Lines().size(), 0u);
    _facade->ShowScreen("Missing");
    EXPECT_EQ(log.Count("ScreenFacade: Failed to find screen: Missing"), 1);
    _facade->ShowScreen("Screen_HUD");
    EXPECT_EQ(_facade->_pCurrentScreen(), hud);
}

TEST_F(ScreenFacadeTest, ASecondScreenOfTheSameClassIsListedButNotMapped)
{
    TestScreen* first = MakeScreen("First");
    TestScreen* second = MakeScreen("Second");
    KfTest::LogCapture log;
    AllowErrors();
    Frame();
    // The map by class holds one instance and the first one keeps the place: asking for TestScreen
    // gives First. Second is still in the list, which makes its size 2, and is still found by
    // name.
    EXPECT_EQ(log.Count("[ScreenFacade] Different ui_test::TestScreen singleton already registered!"), 1)
        << log.Dump();
    EXPECT_EQ(_facade->GetScreenInstance<TestScreen>(), first);
    EXPECT_EQ(_facade->_pScreens().size(), 2u);
    EXPECT_EQ(_facade->FindScreen("Second"), second);
}

TEST_F(ScreenFacadeTest, ScreensAreDrawnInDepthOrderStableForEqualDepthsAndSafeForExtremes)
{
    // The two extremes catch a comparison made by subtracting depths, because INT_MAX minus
    // INT_MIN does not fit in an int. The screens are also made in the wrong order, so the
    // expected result needs a real sort.
    MakeScreen("Top", INT_MAX);
    MakeScreen("Bottom", INT_MIN);
    MakeScreen("MiddleFirst", 0);
    MakeScreen("MiddleSecond", 0);
    Frame();
    EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"Bottom", "MiddleFirst", "MiddleSecond", "Top"}));

    // A depth change inside a batch waits for the batch to close.
    _facade->BeginRegisteringScreens();
    // Depth 1 puts Bottom above the two screens at 0 and below the one at INT_MAX. Until the batch
    // closes it keeps the first place that INT_MIN gave it.
    _facade->FindScreen("Bottom")->_pDepth(1);
    EXPECT_EQ(ChildOrder().front(), "Bottom");
    _facade->EndRegisteringScreens();
    EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"MiddleFirst", "MiddleSecond", "Bottom", "Top"}));
}

TEST_F(ScreenFacadeTest, PopupsGiveTheLocationAndTheCurrentScreen)
{
    TestScreen* hud = MakeScreen("Screen_HUD", 0);
    TestScreen* pause = MakeScreen("Popup_Pause", 5);
    int screenChanges = 0;
    int locationChanges = 0;
    const auto s = ScreenFacade::_pOnCurrentScreenChanged().Add([&] { ++screenChanges; });
    const auto l = ScreenFacade::_pOnCurrentLocationChanged().Add([&] { ++locationChanges; });
    _facade->ShowScreen(hud);
    EXPECT_EQ(_facade->_pCurrentLocation(), std::optional<std::string>("Screen_HUD"));
    EXPECT_EQ(_facade->_pCurrentScreen(), hud);

    int ended = 0;
    // The empty second argument leaves out the callback for the shown pop-up; the third one runs
    // when the pop-up's flow ends.
    _facade->ShowPopupOverlay(pause, {}, [&] { ++ended; });
    // The location joins the page and the pop-up with a dot, while the current screen is the
    // pop-up alone.
    EXPECT_EQ(_facade->_pCurrentLocation(), std::optional<std::string>("Screen_HUD.Popup_Pause"));
    EXPECT_EQ(_facade->_pCurrentScreen(), pause);
    EXPECT_TRUE(_facade->IsScreenOnTop(pause));
    EXPECT_FALSE(_facade->IsScreenOnTop(hud));

    // The flow ends inside this call, so the checks below need no frame.
    pause->EndFlow();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(_facade->_pCurrentLocation(), std::optional<std::string>("Screen_HUD"));
    EXPECT_EQ(_facade->_pPreviousLocation(), std::optional<std::string>("Screen_HUD.Popup_Pause"));
    EXPECT_EQ(_facade->_pCurrentScreen(), hud);
    EXPECT_EQ(_facade->_pActiveScreenFlows().size(), 1u) << "the pop-up flow went back to the pool";
    // Three changes each: the page is shown, the pop-up covers it, and the pop-up ends.
    EXPECT_EQ(screenChanges, 3);
    EXPECT_EQ(locationChanges, 3);
    // Both events are static and the handlers refer to local counters, so they must not stay
    // registered after the test.
    ScreenFacade::_pOnCurrentScreenChanged().Remove(s);
    ScreenFacade::_pOnCurrentLocationChanged().Remove(l);
}

TEST_F(ScreenFacadeTest, TheFlowPoolAllowsThreePopupsAtOnce)
{
    _facade->ShowScreen(MakeScreen("Page"));
    std::vector<TestScreen*> popups;
    for (int i = 0; i < 4; ++i)
        popups.push_back(MakeScreen("Popup" + std::to_string(i), 10 + i));
    KfTest::LogCapture log;
    AllowErrors();
    int shown = 0;
    for (TestScreen* popup : popups)
        _facade->ShowPopupOverlay(popup, [&] { ++shown; });
    // Four pop-ups are requested and only three callbacks run. The refused request logs its
    // failure, never calls back and leaves its screen hidden.
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(log.Count("ScreenFacade: ShowScreenInNewFlow: Failed to create new flow"), 1);
    EXPECT_FALSE(popups[3]->_pIsShowing());

    // Ending one pop-up frees a flow at once, so the fourth can be shown without a frame in
    // between.
    popups[0]->EndFlow();
    _facade->ShowPopupOverlay(popups[3], [&] { ++shown; });
    EXPECT_EQ(shown, 4) << "an ended pop-up gives its flow back";
}

TEST_F(ScreenFacadeTest, ActiveScreensCanBeVisitedWhileAVisitEndsAFlow)
{
    TestScreen* page = MakeScreen("Page");
    TestScreen* layer = MakeScreen("PageLayer");
    page->AddLayer(layer);
    TestScreen* a = MakeScreen("PopupA", 10);
    TestScreen* b = MakeScreen("PopupB", 20);
    _facade->ShowScreen(page);
    _facade->ShowPopupOverlay(a);
    _facade->ShowPopupOverlay(b);
    std::vector<std::string> visited;
    _facade->ForEachActiveScreen(
        [&](ScreenBase& s)
        {
            visited.push_back(s._pScreenName());
            if (&s == a)
                a->EndFlow(); // ends synchronously and takes its flow out of the list
        });
    // PopupB is still visited although PopupA's flow left the list during the visit. A page's
    // layers come straight after the page, and pop-ups follow in the order they were shown.
    EXPECT_EQ(visited, (std::vector<std::string>{"Page", "PageLayer", "PopupA", "PopupB"}));
    // The page and two pop-ups made three flows; the one ended during the visit is gone.
    EXPECT_EQ(_facade->_pActiveScreenFlows().size(), 2u);
    // All four active screens are TestScreens, so the search by type returns the first in visiting
    // order. The search by predicate also reaches layers.
    EXPECT_EQ(_facade->FindActiveScreenOfType<TestScreen>(), page);
    EXPECT_EQ(_facade->FindActiveScreen([&](ScreenBase& s) { return &s == layer; }), layer);
}

TEST_F(ScreenFacadeTest, ScreenTemplatesAreInstantiatedRegisteredAndHidden)
{
    // The template sets no active flag, so the hidden state checked below does not come from its
    // data.
    auto asset = Orvel::TemplateAsset::FromJson(
        nlohmann::json::parse(
            R"({"name": "Popup_Settings", "components": [{"type": "ScreenBase", "_depth": 7}]})"),
        "Popup_Settings");
    ASSERT_NE(asset, nullptr);
    // Loading registers the screen inside the call: FindScreen succeeds below with no frame
    // stepped.
    ScreenBase* screen = _facade->LoadScreenPrefab(Orvel::TemplateRef(asset));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->_pScreenName(), "Popup_Settings");
    EXPECT_EQ(screen->_pDepth(), 7);
    EXPECT_FALSE(screen->gameObject().ActiveSelf());
    EXPECT_EQ(_facade->FindScreen("Popup_Settings"), screen);
}

TEST_F(ScreenFacadeTest, ScreenToCanvasWorldPointOnTheUIRoot)
{
    // The non-zero start value shows that a failed conversion also resets the output to zero and
    // does not leave it untouched.
    glm::vec3 world(5.0f);
    EXPECT_FALSE(_facade->ScreenToCanvasWorldPoint({270.0f, 480.0f}, world)) << "no UI root";
    EXPECT_EQ(world, glm::vec3(0.0f));

    // A facade over an overlay canvas: without a UI camera the canvas's plane is the screen.
    Orvel::GameObject* ui = scene().CreateObject("UI");
    ui->AddComponent<Orvel::UIRect>();
    ui->AddComponent<Orvel::Canvas>();
    auto* facade = ui->AddComponent<ScreenFacade>();
    Frame();
    // Asserted and not just expected, because the conversion below depends on the UI root.
    ASSERT_NE(facade->_pUIRoot(), nullptr);
    ASSERT_TRUE(facade->ScreenToCanvasWorldPoint({100.0f, 200.0f}, world));
    EXPECT_NEAR(world.x, 100.0f, 1e-3f);
    EXPECT_NEAR(world.y, 200.0f, 1e-3f);
    AllowErrors(); // a second facade replaces the first in the registry (a warning)
}

TEST_F(ScreenFacadeTest, FlowInitShowsTheFirstScreenAndFinishes)
{
    TestScreen* title = MakeScreen("Screen_Title");
    Orvel::GameObject* object = scene().CreateObject("ScreenFlowInit");
    // The object stays inactive until the screen name is set, so the component cannot start with
    // an empty name.
    object->SetActive(false);
    auto* init = object->AddComponent<ScreenFlowInit>();
    const Orvel::TypeInfo* type = Orvel::TypeRegistry::Instance().Find("ScreenFlowInit");
    ASSERT_NE(type, nullptr);
    // The field setter asks for a load context. A string field needs no object references, so
    // resolving each of them to null is enough here.
    struct NoContext : Orvel::LoadContext
    {
        Orvel::GameObject* ResolveObject(const std::string&) override { return nullptr; }
        const std::string& FileName() const override { return name; }
        std::string name = "test";
    } context;
    std::string err;
    ASSERT_TRUE(type->FindField("_screenName")->set(init, "Screen_Title", context, err)) << err;
    object->SetActive(true);
    Frame(3);
    EXPECT_EQ(init->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_TRUE(title->_pIsShowing());
}
} // namespace
} // namespace ui_test

namespace ui_test
{
namespace
{
// Derives from EngineFixture, not ScreensFixture, because the facade under test comes from the
// scene JSON. The initialisation state is reset in the constructor, before a test body loads the
// scene.
class ScreensFromSceneFileTest : public KfTest::EngineFixture
{
protected:
    ScreensFromSceneFileTest() { InitialisationFacade::ResetForNewRun(); }
};

TEST_F(ScreensFromSceneFileTest, ScreensDeclaredInAFileRegisterShowAndHideWithTweens)
{
    KfTest::LogCapture log;
    // Both screens are declared inactive, and only FirstScreen names one to show. Finding
    // Screen_HUD later proves that an inactive screen is registered too.
    ASSERT_TRUE(scene().LoadJson(nlohmann::json::parse(R"({"objects": [
        {"name": "UI", "components": [{"type": "ScreenFacade"}], "children": [
            {"name": "Screen_Title", "active": false, "components": [
                {"type": "ScreenBase", "_depth": 1}, {"type": "ScreenFadeScaleTweener", "_inDuration": 0.3}]},
            {"name": "Screen_HUD", "active": false, "components": [
                {"type": "ScreenBase"}, {"type": "ScreenFadeScaleTweener", "_outDuration": 0.2}]}]},
        {"name": "FirstScreen", "components": [{"type": "ScreenFlowInit", "_screenName": "Screen_Title"}]}]})"),
                                 "screens.json"))
        << log.Dump();
    ScreenFacade* facade = Facades<ScreenFacade>::Instance();
    ASSERT_NE(facade, nullptr);
    // Three steps of 0.05 s make 0.15 s, less than the in-tween of 0.3 s, so Title is showing but
    // still tweening.
    for (int i = 0; i < 3; ++i)
        Step(1, 0.05f);
    ScreenBase* title = facade->FindScreen("Screen_Title");
    ScreenBase* hud = facade->FindScreen("Screen_HUD");
    ASSERT_TRUE(title && hud);
    EXPECT_TRUE(title->_pIsShowing());
    EXPECT_TRUE(title->_pIsTweening());
    // Six more steps add 0.3 s, the whole length of the in-tween, whichever of the first three
    // frames it started in.
    for (int i = 0; i < 6; ++i)
        Step(1, 0.05f);
    EXPECT_FALSE(title->_pIsTweening());
    EXPECT_FLOAT_EQ(title->_pAlpha(), 1.0f);

    facade->ShowScreen("Screen_HUD");
    for (int i = 0; i < 10; ++i)
        Step(1, 0.05f);
    EXPECT_FALSE(title->gameObject().ActiveSelf());
    EXPECT_TRUE(hud->_pIsShowing());
    EXPECT_EQ(facade->_pCurrentLocation(), std::optional<std::string>("Screen_HUD"));
    // Both screens are plain ScreenBase objects, so the error about a second instance of a class
    // is expected. Comparing the two counts lets that error pass and makes any other error fail
    // the test.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), log.Count("Different ScreenBase singleton")) << log.Dump();
}
} // namespace
} // namespace ui_test
