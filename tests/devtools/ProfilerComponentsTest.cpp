#include "devtools/profiler/DebugFPSDisplay.h"
#include "devtools/profiler/EngineProfileHook.h"
#include "devtools/profiler/MainProfiler.h"

#include "engine/core/FrameProfile.h"
#include "engine/gui/GuiSystem.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"

#include "tests/devtools/FakeRealTime.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class ProfilerComponentsTest : public KfTest::EngineFixture
{
protected:
    ProfilerComponentsTest() { engine().AddSystem(std::make_unique<Orvel::GuiSystem>()); }
};
} // namespace

TEST_F(ProfilerComponentsTest, MainProfilerStartsDisabledAndDrawsEachFrameOnceEnabled)
{
    KorvaEngine::MainProfiler* profiler = KorvaEngine::MainProfiler::_pInstance();
    ASSERT_NE(profiler, nullptr);
    EXPECT_EQ(KorvaEngine::MainProfiler::_pInstance(), profiler);
    EXPECT_FALSE(profiler->_pIsEnabled());
    EXPECT_EQ(profiler->gameObject().Name(), "KorvaEngine.MainProfiler");
    EXPECT_EQ(profiler->Dump(), ""); // never created while disabled

    profiler->_pIsEnabled(true);
    Step(); // first frame: the tree is reset and "root" opened
    profiler->BeginSection("work");
    profiler->Increment("items");
    profiler->EndSection();
    Step(); // the GUI pass closes, draws and resets the frame
    const std::string& drawn = profiler->_pProfiler()->_pOutputString();
    EXPECT_NE(drawn.find("\n  work:"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\n    items:1\n"), std::string::npos) << drawn;
    EXPECT_EQ(profiler->_pOutputRectScreen().width, static_cast<float>(Orvel::Screen::Width()));
    // The engine's phases between two GUI passes, nested under the root; each system is a line of its
    // own inside the late update.
    Step(1, 0.02f);
    const std::string& phases = profiler->_pProfiler()->_pOutputString();
    for (const char* line : {"\n  Input:", "\n  FixedUpdate:", "\n    Simulation:", "\n  Update:",
                             "\n  LateUpdate:", "\n    PhysicsWorld:", "\n  Render:", "\n  FrameEnd:"})
        EXPECT_NE(phases.find(line), std::string::npos) << line << "\n" << phases;

    // Disabled again: calls are ignored and nothing is measured, the engine's phases included.
    profiler->_pIsEnabled(false);
    EXPECT_FALSE(Orvel::FrameProfile::Active().IsSet());
    profiler->BeginSection("ignored");
    EXPECT_EQ(profiler->_pProfiler()->_pCurrSection()->_pLabel(), "root");
    scene().DestroyImmediate(&profiler->gameObject());
    // A new, disabled instance is made (the old pointer is not handed out again).
    KorvaEngine::MainProfiler* again = KorvaEngine::MainProfiler::_pInstance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->_pIsEnabled());
    EXPECT_EQ(again->Dump(), "");
}

TEST_F(ProfilerComponentsTest, FpsDisplayFormatsTheRateAndPlacesItAtItsAnchor)
{
    auto* display = scene().CreateObject("fps")->AddComponent<KorvaEngine::DebugFPSDisplay>();
    Step(3);
    EXPECT_EQ(display->_pCurrentFpsString(), "0");
    display->_pDecimalPlaces(2);
    EXPECT_EQ(display->_pCurrentFpsString(), "0.00");
    // Upper centre by default, y measured downward.
    EXPECT_EQ(display->TextPosition(540.0f, 960.0f), glm::vec2(270.0f, 0.0f));
}

TEST_F(ProfilerComponentsTest, FpsDisplayWritesTheRateIntoItsUiTextAndSaysOnceWhenItCannotShowIt)
{
    KfTest::FakeRealTime clock;
    clock.Set(0.0);
    auto* display = scene().CreateObject("fps")->AddComponent<KorvaEngine::DebugFPSDisplay>();
    auto* text = scene().CreateObject("label")->AddComponent<Orvel::Text>();
    display->_pDisplayType(KorvaEngine::DebugFPSDisplay::EDisplayType::UITEXT);
    display->_pUiText(text);
    // Frames of 21 ms: the half-second period has passed on the 24th, which gives 24 / 0.5.
    for (int i = 0; i < 23; ++i)
    {
        clock.Advance(0.021);
        Step();
    }
    EXPECT_EQ(text->GetText(), "0");
    clock.Advance(0.021);
    Step();
    EXPECT_EQ(text->GetText(), "48");

    // Without anything to show the rate in, one warning each, not one a frame.
    KfTest::LogCapture log;
    auto* noText = scene().CreateObject("noText")->AddComponent<KorvaEngine::DebugFPSDisplay>();
    noText->_pDisplayType(KorvaEngine::DebugFPSDisplay::EDisplayType::UITEXT);
    auto* renderer = scene().CreateObject("renderer")->AddComponent<KorvaEngine::DebugFPSDisplay>();
    renderer->_pDisplayType(KorvaEngine::DebugFPSDisplay::EDisplayType::TEXT_RENDERER);
    Step(5);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 2) << log.Dump();
    EXPECT_TRUE(log.Contains("'noText' shows the rate in a UI text but has none")) << log.Dump();
    EXPECT_TRUE(log.Contains("'renderer': the engine has no text renderer")) << log.Dump();
}

TEST_F(ProfilerComponentsTest, EngineHooksChainSoTwoProfilersSeeThePhasesAndTheFirstOutlivesTheSecond)
{
    KorvaEngine::DebugProfiler trace(64), screen(64);
    const auto frame = [this](std::initializer_list<KorvaEngine::DebugProfiler*> profilers)
    {
        for (auto* p : profilers)
            p->Reset();
        Step();
        for (auto* p : profilers)
        {
            p->FinalizeFrame();
            p->Dump();
        }
    };
    KorvaEngine::EngineProfileHook traceHook(trace);
    {
        KorvaEngine::EngineProfileHook screenHook(screen);
        frame({&trace, &screen});
        for (auto* p : {&trace, &screen})
        {
            EXPECT_NE(p->_pOutputString().find("\n  LateUpdate:"), std::string::npos) << p->_pOutputString();
            EXPECT_EQ(p->_pCurrSection(), nullptr); // every phase closed again
        }
    }
    frame({&trace, &screen});
    EXPECT_NE(trace._pOutputString().find("\n  Update:"), std::string::npos);
    // The removed hook's profiler sees nothing more: a root without sections.
    EXPECT_EQ(screen._pOutputString().find("\n  "), std::string::npos) << screen._pOutputString();
}
