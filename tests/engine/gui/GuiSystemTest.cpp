/*
 * Runs the GUI pass without a window and drives it with scripted pointer input. The fixture adds
 * input, render and GUI systems and one menu component, which draws a button and records its
 * rectangle and clicks. Tests step frames, turn that rectangle into input coordinates and schedule
 * events by frame number, so the layout must have run before a click can be aimed. The skin test
 * stands apart and only parses JSON.
 */
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Screen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <cfloat>
#include <imgui.h>

namespace
{
// A small menu that notes what happened during its GUI pass, so tests can check it after the frame
// has closed.
class MenuBehaviour : public Orvel::Behaviour
{
public:
    void OnGuiPass() override
    {
        sawOpenFrame = Orvel::GuiSystem::Current() && Orvel::GuiSystem::Current()->FrameOpen();
        ImGui::SetNextWindowPos(ImVec2(50, 60));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("Menu");
        Orvel::GuiSystem::Current()->PushTextStyle(Orvel::TextStyle::Title);
        ImGui::TextUnformatted("Kingfall");
        Orvel::GuiSystem::Current()->PopTextStyle();
        if (ImGui::Button("Play", ImVec2(120, 40)))
            ++clicks;
        // These return the rectangle of the last item, so they must directly follow the button.
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        // Skipping End leaves the window open at the end of the pass, which is the mistake the
        // unbalanced-window test needs.
        if (!leaveOpen)
            ImGui::End();
    }

    int clicks = 0;
    bool sawOpenFrame = false;
    bool leaveOpen = false;
    ImVec2 buttonMin, buttonMax;
};

class GuiSystemTest : public KfTest::EngineFixture
{
protected:
    GuiSystemTest()
    {
        auto script = std::make_unique<Orvel::ScriptedInput>();
        // Taken before the move below hands ownership to the input system; the script lives as
        // long as that system does.
        _script = script.get();
        engine().AddSystem(std::make_unique<Orvel::InputSystem>(std::move(script)));
        engine().AddSystem(std::make_unique<Orvel::RenderSystem>());
        _gui = engine().AddSystem(std::make_unique<Orvel::GuiSystem>());
        _menu = scene().CreateObject("Menu")->AddComponent<MenuBehaviour>();
    }

    /// The centre of the button in input pixels (counted up from the bottom of the screen).
    glm::vec2 ButtonCentre() const
    {
        const float x = (_menu->buttonMin.x + _menu->buttonMax.x) * 0.5f;
        const float y = (_menu->buttonMin.y + _menu->buttonMax.y) * 0.5f;
        // ImGui counts y down from the top while input counts up from the bottom. On a screen 960
        // high, y = 100 becomes 960 - 1 - 100 = 859.
        return {x, static_cast<float>(Orvel::Screen::Height()) - 1.0f - y};
    }

    Orvel::ScriptedInput* _script = nullptr;
    Orvel::GuiSystem* _gui = nullptr;
    MenuBehaviour* _menu = nullptr;
};

TEST_F(GuiSystemTest, HeadlessPassRunsOnTheVirtualScreen)
{
    EXPECT_TRUE(_gui->Headless());
    Step();
    EXPECT_TRUE(_menu->sawOpenFrame);
    EXPECT_FALSE(_gui->FrameOpen()) << "closed after the pass";
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 540.0f);
    EXPECT_EQ(ImGui::GetIO().DisplaySize.y, 960.0f);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0) << "the menu was laid out";
}

TEST_F(GuiSystemTest, ScriptedPointerClicksAMenuButtonOnce)
{
    // The button needs to have been laid out before its centre can be read; this uses up frames 1
    // and 2.
    Step(2);
    const glm::vec2 centre = ButtonCentre();
    // Move, press and release fall on frames 3, 4 and 5. The next two steps end after the press,
    // and the single step after them brings the release.
    _script->PointerMove(3, centre).PointerDown(4, centre).PointerUp(5);
    Step(2);
    EXPECT_EQ(_menu->clicks, 0) << "a button fires on release, not on press";
    Step(1);
    EXPECT_EQ(_menu->clicks, 1);
    Step(5);
    EXPECT_EQ(_menu->clicks, 1);

    // A press outside the button does nothing.
    _script->PointerDown(12, {5, 5}).PointerUp(13);
    // Ten frames have run by now, so these four cover the press on 12 and the release on 13. The
    // point (5, 5) is near the bottom left corner, well away from the window.
    Step(4);
    EXPECT_EQ(_menu->clicks, 1);
}

TEST_F(GuiSystemTest, TextStylesUseTheSkinsSizes)
{
    ASSERT_NE(_gui->Font(Orvel::TextStyle::Body), nullptr);
    EXPECT_FLOAT_EQ(_gui->Font(Orvel::TextStyle::Title)->FontSize, 28.0f);
    EXPECT_FLOAT_EQ(_gui->Font(Orvel::TextStyle::Small)->FontSize, 14.0f);
    EXPECT_FLOAT_EQ(_gui->Font(Orvel::TextStyle::Body)->FontSize, 18.0f);
    // The monospace face, at the body size, gives every glyph the same advance.
    ImFont* mono = _gui->MonospaceFont();
    ASSERT_NE(mono, nullptr);
    // A fallback to the body font would also pass the size check, so the two must be different
    // fonts.
    EXPECT_NE(mono, _gui->Font(Orvel::TextStyle::Body));
    EXPECT_FLOAT_EQ(mono->FontSize, 18.0f);
    // Narrow and wide letters measure the same only when the advance is fixed.
    EXPECT_FLOAT_EQ(mono->CalcTextSizeA(18.0f, FLT_MAX, 0.0f, "iiii").x,
                    mono->CalcTextSizeA(18.0f, FLT_MAX, 0.0f, "MMMM").x);
}

TEST_F(GuiSystemTest, AnUnbalancedWindowIsClosedAndReported)
{
    _menu->leaveOpen = true;
    KfTest::LogCapture log;
    Step();
    EXPECT_GE(log.Count("GUI pass left an error"), 1) << log.Dump();
    _menu->leaveOpen = false;
    // Drops the expected report, so the two balanced frames that follow must be free of errors on
    // their own and show that the GUI recovered.
    log.Clear();
    Step(2);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
}

TEST(GuiSkin, ReadsColoursAndTextStylesAndRefusesBadValues)
{
    std::string err;
    const auto skin =
        Orvel::GuiSkin::FromJson(nlohmann::json::parse(R"({"colors":{"accent":[1,0,0]},"rounding":2,
            "textStyles":{"title":{"size":40,"bold":false,"color":[0,1,0,1]}}})"),
                                 err);
    ASSERT_TRUE(skin) << err;
    // Three components are enough for a colour; alpha is then filled in as 1.
    EXPECT_EQ(skin->accent, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(skin->rounding, 2.0f);
    EXPECT_EQ(skin->Style(Orvel::TextStyle::Title).size, 40.0f);
    EXPECT_FALSE(skin->Style(Orvel::TextStyle::Title).bold);
    EXPECT_EQ(skin->Style(Orvel::TextStyle::Body).size, 18.0f) << "others keep their defaults";

    // All of these are valid JSON, so the refusal comes from the skin's own checks: a short
    // colour, unknown names, values out of range, a wrong type and a root that is not an object.
    const char* bad[] = {
        R"({"colors":{"accent":[1,0]}})",
        R"({"colors":{"glow":[1,0,0]}})",
        R"({"rounding":-1})",
        R"({"textStyles":{"huge":{"size":90}}})",
        R"({"textStyles":{"body":{"size":1}}})",
        R"({"textStyles":{"body":{"bold":"yes"}}})",
        R"([])",
    };
    for (const char* text : bad)
    {
        // Cleared for each row so that a message left by the previous one cannot pass for this
        // one's.
        err.clear();
        EXPECT_FALSE(Orvel::GuiSkin::FromJson(nlohmann::json::parse(text), err)) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}
} // namespace
