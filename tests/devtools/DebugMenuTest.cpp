#include "devtools/debugmenu/KorvaDebugMenuManager.h"
#include "devtools/debugmenu/KorvaDebugMenu_BuildInfo.h"
#include "devtools/debugmenu/KorvaDebugMenu_SceneHierarchy.h"
#include "devtools/debugmenu/KorvaDebugMenu_SystemObject.h"
#include "devtools/debugmenu/KorvaDebugMenu_TwoInfoColumns.h"
#include "devtools/profiler/MainProfiler.h"

#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/window/Screen.h"
#include "startup/PlinthBuildInfo.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using KorvaEngine::KorvaDebugMenu;
using KorvaEngine::KorvaDebugMenuManager;

namespace
{
void Press(KorvaDebugMenu& menu, const std::string& text)
{
    KorvaEngine::KorvaDebugMenuButton* button = menu.FindButtonByText(text);
    ASSERT_NE(button, nullptr) << text << " on " << menu._pDebugMenuName();
    button->Press();
}

class DebugMenuTest : public KfTest::EngineFixture
{
protected:
    DebugMenuTest()
    {
        auto input = std::make_unique<Orvel::ScriptedInput>();
        _input = input.get();
        engine().AddSystem(std::make_unique<Orvel::InputSystem>(std::move(input)));
        engine().AddSystem(std::make_unique<Orvel::GuiSystem>());
        KorvaDebugMenuManager::ResetForNewRun();
        _manager = KorvaDebugMenuManager::_pInstance();
    }
    ~DebugMenuTest() override { KorvaDebugMenuManager::ResetForNewRun(); }

    Orvel::ScriptedInput* _input = nullptr;
    KorvaDebugMenuManager* _manager = nullptr;
};
} // namespace

TEST(DebugMenuGridTest, CellsAndEmptyCells)
{
    struct Case
    {
        int position, columns, rows;
        glm::vec2 area;
        KorvaEngine::Rect expected;
    };
    const Case cases[] = {
        {0, 6, 4, {995, 425}, {5, 5, 160, 100}},   {7, 6, 4, {995, 425}, {170, 110, 160, 100}},
        {2, 1, 4, {995, 425}, {5, 215, 985, 100}}, // one column: the full width
        {3, 0, 0, {100, 100}, {5, 290, 90, 90}},   // counts of 0 count as 1, no division by zero
        {0, 6, 4, {0, 0}, {5, 5, 0, 0}},           // a zero-sized area gives empty cells
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvaDebugMenuManager::ButtonCell(c.position, c.columns, c.rows, 5.0f, c.area), c.expected)
            << c.position << " " << c.columns << "x" << c.rows;
    EXPECT_EQ(KorvaDebugMenuManager::EmptyCellCount(3, 6, 4), 21);
    EXPECT_EQ(KorvaDebugMenuManager::EmptyCellCount(30, 6, 4), 0);
    EXPECT_EQ(KorvaDebugMenuManager::EmptyCellCount(0, 0, 0), 1);
}

TEST(DebugMenuPlainTest, NewMenuHasTheBackButtonAndInfoTextIsShownOnce)
{
    KorvaDebugMenu menu("PAGE");
    ASSERT_EQ(menu._pButtonCount(), 1);
    EXPECT_EQ(menu.Button(0)._pButtonText(), "...");
    EXPECT_EQ(menu.Button(0)._pButtonId(), "PAGE_Button_0");
    int calls = 0;
    menu.AddInfoTextFunction([&calls] { return "own " + std::to_string(++calls); });
    menu._pInfoText("once");
    EXPECT_EQ(menu._pDebugText(), "once");
    Press(menu, "Refresh Info");
    EXPECT_EQ(menu._pDebugText(), "own 1");
}

TEST_F(DebugMenuTest, OpensAfterHoldingF12AndNavigatesBackToClosed)
{
    ASSERT_NE(_manager, nullptr);
    _input->PressKey(Orvel::Key::F12);
    RunFor(2.9f);
    EXPECT_FALSE(_manager->_pIsOpen());
    RunFor(0.2f);
    ASSERT_TRUE(_manager->_pIsOpen());
    _input->ReleaseKey(Orvel::Key::F12);
    Step();

    KorvaDebugMenu& main = *_manager->_pTopMenu();
    EXPECT_EQ(main._pDebugMenuName(), "MAIN DEBUG MENU");
    EXPECT_EQ(main.Button(1)._pButtonText(), "PROFILER [ ]");
    main.Button(1).Press();
    EXPECT_EQ(main.Button(1)._pButtonText(), "PROFILER [X]");
    main.Button(1).Press();
    EXPECT_EQ(main.Button(1)._pButtonText(), "PROFILER [ ]");

    Press(main, "BUILD INFO");
    ASSERT_EQ(_manager->_pStackSize(), 2);
    EXPECT_EQ(_manager->_pTopMenu()->_pDebugMenuName(), "BUILD INFO");
    EXPECT_EQ(_manager->_pTopMenu()->_pDepth(), 1);
    Step(); // drawn in the headless GUI
    Press(*_manager->_pTopMenu(), "...");
    EXPECT_EQ(_manager->_pTopMenu(), &main);
    EXPECT_TRUE(main._pIsShowing());
    Press(main, "...");
    EXPECT_FALSE(_manager->_pIsOpen());
    EXPECT_EQ(main._pDepth(), -1);
}

TEST_F(DebugMenuTest, RootMenusAreListedOnceAndCanBeUnregistered)
{
    KorvaDebugMenu extra("EXTRA");
    KorvaDebugMenuManager::RegisterRootDebugMenu(extra);
    KorvaDebugMenuManager::RegisterRootDebugMenu(extra);
    EXPECT_TRUE(KorvaDebugMenuManager::HasRootDebugMenu("EXTRA"));
    _manager->OnShow();
    const KorvaDebugMenu& main = *_manager->_pTopMenu();
    // "...", the profiler, five fixed menus, then the registered one.
    ASSERT_EQ(main._pButtonCount(), 8);
    EXPECT_EQ(main.Button(2)._pButtonText(), "SYSTEM INFO");
    EXPECT_EQ(main.Button(7)._pButtonText(), "EXTRA");
    KorvaDebugMenuManager::UnregisterRootDebugMenu("EXTRA");
    EXPECT_FALSE(KorvaDebugMenuManager::HasRootDebugMenu("EXTRA"));
    KorvaDebugMenuManager::UnregisterRootDebugMenu("NOT THERE");
}

TEST(DebugMenuPagesTest, BuildInformationText)
{
    PlinthBuildInfo::Initialize("APP_NAME=Kingfall\nVERSION=1.2\nBUILD_ID=77\n");
    const std::string text = KorvaEngine::KorvaDebugMenu_BuildInfo::BuildInfoText();
    PlinthBuildInfo::Reset();
    const std::string expectedStart = "AppName: Kingfall\n\rBambooVersion: 0\n\r";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(text.find("\n\rBuildId: 77\n\r"), std::string::npos);
    EXPECT_NE(text.find("\n\rSplitApk: False\n\rTitle: "), std::string::npos);
    EXPECT_TRUE(text.ends_with("Version: 1.2\n\r"));
    int lines = 0;
    for (std::size_t pos = text.find("\n\r"); pos != std::string::npos; pos = text.find("\n\r", pos + 2))
        ++lines;
    EXPECT_EQ(lines, 15);
}

TEST_F(DebugMenuTest, SceneBrowserWalksIntoChildrenAndBackUp)
{
    Orvel::GameObject* board = scene().CreateObject("board");
    Orvel::GameObject* piece = scene().CreateObject("piece", &board->transform());
    scene().CreateObject("Alpha");
    auto* page =
        dynamic_cast<KorvaEngine::KorvaDebugMenu_SceneHierarchy*>(_manager->FindOwnMenu("SCENE HIERARCHY"));
    ASSERT_NE(page, nullptr);
    _manager->NavigateTo(*page);
    EXPECT_EQ(page->Button(1)._pButtonText(), "Alpha"); // roots sorted by name, any case
    Press(*page, "board");
    EXPECT_EQ(page->_pTitle(), "SCENE HIERARCHY: /board");
    EXPECT_EQ(page->Button(1)._pButtonText(), "[ON]");
    Press(*page, "piece");
    EXPECT_EQ(page->_pCurrentObject(), piece);
    Press(*page, "[ON]");
    EXPECT_FALSE(piece->ActiveSelf());
    EXPECT_EQ(page->Button(1)._pButtonText(), "[OFF]");
    Press(*page, "^");
    EXPECT_EQ(page->_pCurrentObject(), board);
    Press(*page, "^");
    EXPECT_EQ(page->_pCurrentObject(), nullptr);
    EXPECT_EQ(page->_pTitle(), "SCENE HIERARCHY");

    // The switch of an object destroyed meanwhile does nothing.
    Press(*page, "board");
    Press(*page, "piece");
    KorvaEngine::KorvaDebugMenuButton* toggle = &page->Button(1);
    scene().DestroyImmediate(piece);
    toggle->Press();
    EXPECT_EQ(toggle->_pButtonText(), "[OFF]");
}

TEST_F(DebugMenuTest, ObjectViewerWalksValuesStacksOnceAndMasksSecrets)
{
    KorvaEngine::KorvaDebugMenu_SystemObject viewer("COMPONENT");
    viewer.SetTarget("root.list", "array", nlohmann::json::array({1, 2, 3}));
    viewer.SetTarget("root.list", "array", nlohmann::json::array({1, 2, 3})); // same path: stacked once
    EXPECT_EQ(viewer._pStackDepth(), 1);
    EXPECT_EQ(viewer.FindButtonByText("<--"), nullptr);
    for (const char* e : {"Element 0", "Element 1", "Element 2"})
        EXPECT_NE(viewer.FindButtonByText(e), nullptr) << e;
    Press(viewer, "Element 1");
    EXPECT_EQ(viewer._pTitle(), "root.list[1] (number)");
    EXPECT_EQ(viewer._pDebugText(), "2");
    Press(viewer, "<--");
    EXPECT_EQ(viewer._pStackDepth(), 1);

    // A component's fields through the type registry, a secret masked, then gone: "null".
    auto* profiler = scene().CreateObject("p")->AddComponent<KorvaEngine::DebugProfilerBase>();
    KorvaEngine::KorvaDebugMenu_SystemObject::RegisterSecretField("KorvaEngine::DebugProfilerBase",
                                                                  "_maxSections");
    viewer.Reset();
    viewer.SetTarget("p/DebugProfilerBase", profiler);
    EXPECT_NE(viewer._pDebugText().find("_maxSections: •••"), std::string::npos) << viewer._pDebugText();
    EXPECT_EQ(viewer.FindButtonByText("_maxSections"), nullptr);
    scene().DestroyImmediate(&profiler->gameObject());
    Press(viewer, "Refresh Info");
    EXPECT_EQ(viewer._pDebugText(), "null");
}

TEST_F(DebugMenuTest, AssetReportFileNamesAreUniqueAndFailuresShown)
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    EXPECT_EQ(KorvaDebugMenuManager::AssetReportFileName(t), "asset_report_05-03-24_14.07.09.txt");
    EXPECT_EQ(KorvaDebugMenuManager::AssetReportFileName(t, 2), "asset_report_05-03-24_14.07.09_2.txt");

    KfTest::TempFolder folder;
    Orvel::Paths::Configure({folder.Path(), "", ""});
    const std::string first = KorvaDebugMenuManager::SaveAssetReport("one");
    const std::string second = KorvaDebugMenuManager::SaveAssetReport("two");
    EXPECT_TRUE(first.starts_with("File saved to \"")) << first;
    EXPECT_NE(first, second);

    KfTest::LogCapture log;
    Orvel::Paths::Configure({folder / "file-not-folder/x", "", ""});
    Orvel::Files::WriteText(folder / "file-not-folder", "a file");
    const std::string failed = KorvaDebugMenuManager::SaveAssetReport("three");
    Orvel::Paths::Configure({});
    EXPECT_TRUE(failed.starts_with("File not saved")) << failed;
}
