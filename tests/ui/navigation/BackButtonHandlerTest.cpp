/*
 * Checks the order in which a back press is offered round, which button is pressed when nobody
 * handles it, and how blocks from several sources add up. The fixture makes two screens, B deeper
 * than A, and a handler that takes their back buttons in that order. No UI event system runs here,
 * so a press shows up as an error line in the log and not as a click.
 */
#include "ui/navigation/BackButtonHandler.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/ui/ScreensFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// A screen that records being asked about the back key and may handle it.
class BackScreen : public ui_test::TestScreen
{
public:
    void OnDeviceBackButtonPressed(bool& isHandled) override
    {
        // The flag is stored before it is changed, so the record shows what earlier handlers left
        // and not this screen's own answer.
        asked.push_back(isHandled);
        if (handles)
            isHandled = true;
    }
    bool handles = false;
    std::vector<bool> asked; // isHandled as each ask found it
};

class BackButtonHandlerTest : public ui_test::ScreensFixture
{
protected:
    BackButtonHandlerTest()
    {
        AllowErrors(); // the press attempts log that no UI event system runs here
        a = MakeScreen<BackScreen>("A");
        b = MakeScreen<BackScreen>("B", 5);
    }

    /// A back button under a screen, centred at a screen point.
    Orvel::Button* MakeButton(ScreenBase* screen, const std::string& name, glm::vec2 at,
                              const std::string& tag = "BackButton")
    {
        Orvel::GameObject* object = scene().CreateObject(name, &screen->transform());
        object->SetTag(tag);
        Orvel::UIRect* rect = Orvel::UIRect::Ensure(*object);
        rect->SetSizeDelta({100.0f, 50.0f});
        rect->SetAnchoredPosition(at);
        object->AddComponent<Orvel::Image>();
        return object->AddComponent<Orvel::Button>();
    }

    // Buttons are gathered from A and then B, which is what makes a button of B the later one. The
    // tests make their buttons before calling this.
    BackButtonHandler* MakeHandler()
    {
        handler = scene().CreateObject("Back")->AddComponent<BackButtonHandler>();
        for (ScreenBase* s : {static_cast<ScreenBase*>(a), static_cast<ScreenBase*>(b)})
            handler->AddBackButtonsOf(*s);
        return handler;
    }

    void ShowBoth()
    {
        _facade->ShowScreen(a);
        // Screen A has to be fully shown before the popup goes over it, so that both are showing
        // when the tests begin.
        FrameUntil([&] { return a->_pIsShowing(); });
        _facade->ShowPopupOverlay(b);
        FrameUntil([&] { return b->_pIsShowing(); });
    }

    BackScreen* a = nullptr;
    BackScreen* b = nullptr;
    BackButtonHandler* handler = nullptr;
};

TEST_F(BackButtonHandlerTest, HandlersFirstThenEveryScreenThenTheButton)
{
    struct Case
    {
        const char* what;
        bool staticHandles;
        bool aHandles;
        bool pressAttempted;
        std::vector<bool> askedA, askedB;
    };
    // A press is attempted only if the flag is still false after everyone was asked. In the third
    // row A finds false and sets it, so B finds true and no button is pressed.
    const Case cases[] = {
        {"nobody handles it: the button is pressed", false, false, true, {false}, {false}},
        {"the static handler takes it: screens are still asked", true, false, false, {true}, {true}},
        {"a screen takes it: the later screen is still asked", false, true, false, {false}, {true}},
    };
    MakeButton(a, "Back", {270.0f, 480.0f});
    MakeHandler();
    ShowBoth();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        a->asked.clear();
        b->asked.clear();
        a->handles = c.aHandles;
        // The event is static and outlives the handler object, so the listener is removed by its
        // id after each press. Left in place, it would also answer in the next case.
        const Orvel::EventId id = BackButtonHandler::_pOnDeviceBackButtonPressed().Add(
            [&](bool& handled) { handled = handled || c.staticHandles; });
        KfTest::LogCapture log;
        handler->HandleBackButton();
        BackButtonHandler::_pOnDeviceBackButtonPressed().Remove(id);
        EXPECT_EQ(a->asked, c.askedA);
        EXPECT_EQ(b->asked, c.askedB);
        // This line is logged only when a press is tried, so finding it proves that the handler
        // fell through to the button.
        EXPECT_EQ(log.Contains("[SimulateButtonPress] Cannot simulate button press without OverridableInput"),
                  c.pressAttempted)
            << log.Dump();
    }
}

TEST_F(BackButtonHandlerTest, OnlyVisibleUsableButtonsAreCandidatesAndTheLastWins)
{
    struct Case
    {
        const char* what;
        std::function<void(Orvel::Button&)> spoil; // applied to the first button
        bool twoVisible;
        const char* chosen;
        int warnings;
    };
    const Case cases[] = {
        {"one visible", [](Orvel::Button&) {}, false, "First", 0},
        {"inactive", [](Orvel::Button& b) { b.gameObject().SetActive(false); }, false, "none", 0},
        {"off the screen",
         [](Orvel::Button& b) {
             // The button is 100 wide and centred at -400, so it spans -450 to -350 and lies
             // wholly left of the screen.
             b.GetComponent<Orvel::UIRect>()->SetAnchoredPosition({-400, 480});
         },
         false, "none", 0},
        {"not interactable", [](Orvel::Button& b) { b.SetInteractable(false); }, false, "none", 0},
        {"scaled to zero", [](Orvel::Button& b) { b.transform().SetLocalScale(glm::vec3(0.0f)); }, false,
         "none", 0},
        {"graphic off",
         [](Orvel::Button& b) { b.gameObject().GetComponent<Orvel::Image>()->SetEnabled(false); }, false,
         "none", 0},
        {"two visible: the later one, one warning", [](Orvel::Button&) {}, true, "Second", 1},
    };
    ShowBoth();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Orvel::Button* first = MakeButton(a, "First", {270.0f, 480.0f});
        // The second button exists in every case. At a height of -900 it is far below the screen
        // and cannot be chosen; at 300 it competes with the first. Its other tag shows that both
        // tags are accepted.
        Orvel::Button* second =
            MakeButton(b, "Second", {270.0f, c.twoVisible ? 300.0f : -900.0f}, "PseudoBackButton");
        MakeHandler();
        // The button is spoiled after the handler has gathered it, so its state must be judged
        // when a button is chosen and not when it is added.
        c.spoil(*first);
        KfTest::LogCapture log;
        Orvel::Button* chosen = handler->ChooseBackButton();
        EXPECT_EQ(chosen ? chosen->gameObject().Name() : std::string("none"), c.chosen);
        EXPECT_EQ(log.Count("[BackButtonHandler] Multiple back buttons active!"), c.warnings);
        // Both buttons and the handler are removed, and a frame is run, so that the next case
        // starts with its own set only.
        scene().Destroy(&first->gameObject());
        scene().Destroy(&second->gameObject());
        scene().Destroy(&handler->gameObject());
        Frame();
    }
}

TEST_F(BackButtonHandlerTest, ABlockFromTwoSourcesNeedsBothWithdrawn)
{
    MakeHandler();
    // Unlike a bare address, a context carries a name, and that name is what the log line checked
    // at the end shows for the source.
    KorvaEngine::BooleanStateRequests::Context first("first"), second("second");
    KfTest::LogCapture log;
    handler->BlockBackButton(true, &first);
    handler->BlockBackButton(true, &second);
    EXPECT_TRUE(handler->_pIsBackButtonDisabled());
    handler->BlockBackButton(false, &first);
    EXPECT_TRUE(handler->_pIsBackButtonDisabled());
    handler->BlockBackButton(false, &second);
    EXPECT_FALSE(handler->_pIsBackButtonDisabled());
    EXPECT_TRUE(log.Contains("[ScreenFacade] BlockBackButton: True, first")) << log.Dump();
}
} // namespace
