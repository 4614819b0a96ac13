/*
 * Checks how screen elements combine hide and input requests from several sources, how a screen
 * gathers its controls, and what a simulated press does. A request is keyed by the address passed
 * with it, so the tests use plain local ints as sources and withdraw with the same address. Hiding
 * is judged both by the element's own visible state and by the object, image or renderer that it
 * switches. The last test works without the engine fixture, on an element set that has no screen.
 */
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/elements/ScreenButton.h"
#include "ui/elements/ScreenGenericInputElement.h"

namespace ui_test
{
namespace
{
using EHideMethod = ScreenElementBase::EHideMethod;

class ScreenElementsTest : public ScreensFixture
{
protected:
    template <typename T> T* Make(const std::string& name, Orvel::Transform* parent = nullptr)
    {
        return scene().CreateObject(name, parent)->AddComponent<T>();
    }
};

// What one hide method should leave behind while the requests are in: three on/off states and the
// image's alpha. The state after both are withdrawn is the same for every method, so it is not
// listed here.
struct HideCase
{
    EHideMethod method;
    bool objectActive;
    bool graphicEnabled;
    bool rendererEnabled;
    float alpha;
};

class HideMethodTest : public ScreenElementsTest, public ::testing::WithParamInterface<HideCase>
{
};

TEST_P(HideMethodTest, RequestsFromSeveralSourcesHideUntilAllAreWithdrawn)
{
    const HideCase& c = GetParam();
    auto* image = Make<Orvel::Image>("Icon");
    // The alpha starts at 0.6 rather than 1, so an element that restored full opacity instead of
    // the saved value would fail at the end.
    image->SetColor({0.2f, 0.4f, 0.6f, 0.6f});
    // A renderer too, so that each method's target is there to be switched.
    auto* renderer = image->gameObject().AddComponent<Orvel::MeshRenderer>();
    auto* element = image->gameObject().AddComponent<ScreenElementBase>();
    element->_pHideMethod(c.method);
    int changes = 0;
    element->_pOnVisibleStateChanged().Add([&] { ++changes; });
    // Only the addresses matter. Two live locals have different addresses, so they count as two
    // sources although their values are equal.
    const int first = 0, second = 0;

    element->RequestHide(true, &first);
    // The element is already hidden by the first source, so this request must not raise the event
    // again and the count stays at 1.
    element->RequestHide(true, &second);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(element->_pIsVisible());
    EXPECT_EQ(image->gameObject().ActiveSelf(), c.objectActive);
    EXPECT_EQ(image->Enabled(), c.graphicEnabled);
    EXPECT_EQ(renderer->Enabled(), c.rendererEnabled);
    EXPECT_FLOAT_EQ(image->Color().a, c.alpha);
    // Red is read as well, to show that the ALPHA method changes the alpha alone and leaves the
    // colour as it was.
    EXPECT_FLOAT_EQ(image->Color().r, 0.2f);

    element->RequestHide(false, &first);
    EXPECT_EQ(changes, 1) << "one source still hides it";
    element->RequestHide(false, &second);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(image->gameObject().ActiveSelf());
    EXPECT_TRUE(image->Enabled());
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_FLOAT_EQ(image->Color().a, 0.6f) << "the alpha comes back as it was";
    EXPECT_TRUE(element->_pIsVisible());
}

// Each row switches one target and leaves the others as they were. NONE switches nothing, yet the
// test still expects the element to report itself hidden and to raise its event.
INSTANTIATE_TEST_SUITE_P(Methods, HideMethodTest,
                         ::testing::Values(HideCase{EHideMethod::NONE, true, true, true, 0.6f},
                                           HideCase{EHideMethod::ALPHA, true, true, true, 0.0f},
                                           HideCase{EHideMethod::ENABLED, true, false, true, 0.6f},
                                           HideCase{EHideMethod::RENDERER, true, true, false, 0.6f},
                                           HideCase{EHideMethod::ACTIVE, false, true, true, 0.6f}));

TEST_F(ScreenElementsTest, OwnWishIsOneRequest)
{
    auto* element = Make<ScreenElementBase>("Label");
    element->_pWantVisibleSelf(false);
    // The repeat must not add a second request. If it did, the single true below would withdraw
    // only one of them and the object would stay inactive.
    element->_pWantVisibleSelf(false);
    EXPECT_FALSE(element->gameObject().ActiveSelf());
    element->_pWantVisibleSelf(true);
    EXPECT_TRUE(element->gameObject().ActiveSelf());
}

TEST_F(ScreenElementsTest, InputRequestsResolveByPriority)
{
    auto* button = Make<Orvel::Button>("Play");
    auto* element = button->gameObject().AddComponent<ScreenButton>();
    const int a = 0, b = 0, demand = 0;
    element->RequestDisableInput(true, &a);
    EXPECT_FALSE(button->Interactable());
    element->RequestDisableInput(true, &b);
    // Asking twice from b replaces its earlier request. With a and b the walk below must therefore
    // find 2 entries, not 3.
    element->RequestDisableInput(true, &b);
    int requests = 0;
    element->DebugForEachInputEnabledRequest([&](const KorvaEngine::RequestSource&, int, bool)
                                             { ++requests; });
    EXPECT_EQ(requests, 2) << "a source has one request";
    element->DemandEnableInput(true, &demand);
    EXPECT_TRUE(button->Interactable()) << "a demand overrides every disable request";
    element->DemandEnableInput(false, &demand);
    EXPECT_FALSE(button->Interactable());
    element->RequestDisableInput(false, &a);
    element->RequestDisableInput(false, &b);
    EXPECT_TRUE(element->_pIsInputEnabled());
    EXPECT_TRUE(button->Interactable());
}

TEST_F(ScreenElementsTest, ScreenGathersButtonsFirstThenOtherControls)
{
    TestScreen* screen = MakeScreen("Screen");
    // The slider is created before the button on purpose: plain creation order would put Volume
    // first, while the expected order starts with Play.
    Make<Orvel::Slider>("Volume", &screen->transform());
    auto* play = Make<Orvel::Button>("Play", &screen->transform());
    // The toggle sits under an inactive parent, so it is found only if the gathering also looks
    // into inactive objects.
    Orvel::GameObject* hidden = scene().CreateObject("Hidden", &screen->transform());
    hidden->SetActive(false);
    Make<Orvel::Toggle>("Music", &hidden->transform());

    std::vector<std::string> order;
    screen->_pInputElements().ForEachElement(
        [&](ScreenInputElementBase& e) {
            order.push_back(e.gameObject().Name() +
                            (dynamic_cast<ScreenButton*>(&e) ? ":button" : ":generic"));
        });
    EXPECT_EQ(order, (std::vector<std::string>{"Play:button", "Volume:generic", "Music:generic"}));
    ScreenButton* found = screen->FindButton([&](ScreenButton& b) { return b._pButtonImpl() == play; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->_pScreen(), screen);

    // The request is made on the screen, and each of the three gathered controls must report it,
    // the one under the inactive parent included.
    screen->RequestDisableInput(true, this);
    int disabled = 0;
    screen->_pInputElements().ForEachElement([&](ScreenInputElementBase& e)
                                             { disabled += !e._pIsInputEnabled(); });
    EXPECT_EQ(disabled, 3);
}

TEST_F(ScreenElementsTest, SimulatedPressClicksLikeAFingerOrWarnsWithoutAButton)
{
    auto* button = Make<Orvel::Button>("Play");
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    auto* element = button->gameObject().AddComponent<ScreenButton>();
    element->SimulatePress();
    EXPECT_EQ(clicks, 1) << "without a UI event system the click is made at once";
    button->SetInteractable(false);
    element->SimulatePress();
    EXPECT_EQ(clicks, 1) << "a control that cannot be used is not pressed";

    // This object carries the screen button but no engine button, so there is nothing to click and
    // the press ends in one warning.
    auto* bare = Make<ScreenButton>("Bare");
    KfTest::LogCapture log;
    bare->SimulatePress();
    EXPECT_EQ(log.Count("[ScreenButton:Bare] Can not simulate press because no button implementation"), 1);
}

TEST(ScreenInputElementsNoOwner, ActsAsEmpty)
{
    // The capture has to exist before the elements do, because the message is logged while they
    // are being constructed.
    KfTest::LogCapture log;
    ScreenInputElements elements(nullptr);
    EXPECT_EQ(log.Count("[ScreenInputElements] screen is null"), 1);
    elements.RequestDisableElements(true, &log);
    // The predicate accepts anything, so a null result can only mean that there was no element to
    // offer it.
    EXPECT_EQ(elements.FindElement([](ScreenInputElementBase&) { return true; }), nullptr);
    EXPECT_EQ(elements._pCount(), 0u);
}
} // namespace
} // namespace ui_test
