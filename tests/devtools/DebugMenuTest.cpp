/*
 * Drives the debug menu's manager and pages without a real window, by pressing buttons directly or
 * by feeding scripted keys through an engine stepped by hand. A typical test shows the menu or
 * navigates to a page, presses a button found by its text, then reads back the title, the text and
 * the button list. The manager and its list of root menus are class-wide, so the fixture resets
 * them on both sides of a test. Pure helpers such as the cell layout and the report file name are
 * checked against worked values.
 */
#include "devtools/debugmenu/KorvaDebugMenuManager.h"
#include "devtools/debugmenu/KorvaDebugMenu_BuildInfo.h"
#include "devtools/debugmenu/KorvaDebugMenu_SceneHierarchy.h"
#include "devtools/debugmenu/KorvaDebugMenu_SystemInfo.h"
#include "devtools/debugmenu/KorvaDebugMenu_SystemObject.h"
#include "devtools/debugmenu/KorvaDebugMenu_TwoInfoColumns.h"
#include "devtools/profiler/MainProfiler.h"

#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/QualitySettings.h"
#include "engine/window/Screen.h"
#include "startup/PlinthBuildInfo.h"
#include "ui/navigation/BackButtonHandler.h"
#include "ui/navigation/ScreenDpadNavManager.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using KorvaEngine::KorvaDebugMenu;
using KorvaEngine::KorvaDebugMenuManager;

namespace
{
// The fatal assertion leaves only this helper, so after a missing button the calling test records
// the failure and carries on. The button is looked up at the moment of the press because a page
// may have rebuilt its list since the last one.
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
        // Taken before ownership moves into the input system, so that tests can go on scripting
        // keys. The pointer is valid only as long as the engine keeps that system.
        _input = input.get();
        engine().AddSystem(std::make_unique<Orvel::InputSystem>(std::move(input)));
        engine().AddSystem(std::make_unique<Orvel::GuiSystem>());
        // The reset comes before the instance is fetched, so that _manager belongs to the new run
        // and not to the one just ended.
        KorvaDebugMenuManager::ResetForNewRun();
        _manager = KorvaDebugMenuManager::_pInstance();
    }
    ~DebugMenuTest() override { KorvaDebugMenuManager::ResetForNewRun(); }

    /// A key pressed for one frame and released the next.
    void Tap(Orvel::Key key)
    {
        // Press and release get a step of their own, so a second Tap of the same key counts as a
        // new press and not as one long hold.
        _input->PressKey(key);
        Step();
        _input->ReleaseKey(key);
        Step();
    }
    // Gives a marker text when no button has the focus, so a failed comparison prints something
    // readable and no null pointer is followed.
    std::string Focused() const
    {
        const KorvaEngine::KorvaDebugMenuButton* button = _manager->_pFocusedButton();
        return button ? button->_pButtonText() : "(none)";
    }
    // The manager must own a menu of this name. Casting to a reference throws std::bad_cast if the
    // page has another type, which fails the test on the spot.
    KorvaEngine::KorvaDebugMenu_SceneHierarchy& SceneBrowser() const
    {
        return dynamic_cast<KorvaEngine::KorvaDebugMenu_SceneHierarchy&>(
            *_manager->FindOwnMenu("SCENE HIERARCHY"));
    }

    Orvel::ScriptedInput* _input = nullptr;
    KorvaDebugMenuManager* _manager = nullptr;
};

/// A root menu listed for the life of a test (the list is class-wide and must not outlive the menu).
struct ScopedRootMenu
{
    explicit ScopedRootMenu(const char* name) : menu(name)
    {
        KorvaDebugMenuManager::RegisterRootDebugMenu(menu);
    }
    // A destructor's body runs before the members are destroyed, so the menu leaves the list while
    // it is still alive.
    ~ScopedRootMenu() { KorvaDebugMenuManager::UnregisterRootDebugMenu(menu); }
    KorvaDebugMenu menu;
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
    // The gap of 5 runs around and between the cells: 6 columns give a width of (995 - 7 * 5) / 6
    // = 160 and 4 rows a height of (425 - 5 * 5) / 4 = 100. Position 7 is column 1 of row 1, so it
    // starts at x = 5 + 165 = 170 and y = 5 + 105 = 110. A position beyond the last row is still
    // laid out below the area: position 3 in a single row of height 90 starts at y = 5 + 3 * 95 =
    // 290.
    const Case cases[] = {
        {0, 6, 4, {995, 425}, {5, 5, 160, 100}},   {7, 6, 4, {995, 425}, {170, 110, 160, 100}},
        {2, 1, 4, {995, 425}, {5, 215, 985, 100}}, // one column: the full width
        {3, 0, 0, {100, 100}, {5, 290, 90, 90}},   // counts of 0 count as 1, no division by zero
        {0, 6, 4, {0, 0}, {5, 5, 0, 0}},           // a zero-sized area gives empty cells
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvaDebugMenuManager::ButtonCell(c.position, c.columns, c.rows, 5.0f, c.area), c.expected)
            << c.position << " " << c.columns << "x" << c.rows;
    // A grid of 6 by 4 has 24 cells, so 3 buttons leave 21. More buttons than cells give 0 and not
    // a negative count, and counts of 0 act as 1 here too, leaving one empty cell.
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
    // The one-off text stands in for the function without calling it: the counter is still 0 when
    // the refresh comes, so the function's first result is "own 1".
    menu._pInfoText("once");
    EXPECT_EQ(menu._pDebugText(), "once");
    Press(menu, "Refresh Info");
    EXPECT_EQ(menu._pDebugText(), "own 1");
}

TEST_F(DebugMenuTest, OpensAfterHoldingF12AndNavigatesBackToClosed)
{
    ASSERT_NE(_manager, nullptr);
    _input->PressKey(Orvel::Key::F12);
    // Closed at 2.9 seconds and open at 3.1 brackets the hold time without relying on the exact
    // frame that reaches it.
    RunFor(2.9f);
    EXPECT_FALSE(_manager->_pIsOpen());
    RunFor(0.2f);
    ASSERT_TRUE(_manager->_pIsOpen());
    _input->ReleaseKey(Orvel::Key::F12);
    Step();

    // Kept as a reference across the navigation below, where going back must bring this same
    // object to the top, not a new page with the same name.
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
    // The root page has nothing beneath it, so "..." closes the whole menu. Depth is a page's
    // place on the stack counted from 0, and -1 once the page is off it.
    Press(main, "...");
    EXPECT_FALSE(_manager->_pIsOpen());
    EXPECT_EQ(main._pDepth(), -1);
}

TEST_F(DebugMenuTest, ArrowKeysMoveTheFocusOverTheGridReturnPressesItAndEscapeStepsBack)
{
    // The main menu's first row: "...", PROFILER, SYSTEM INFO, BUILD INFO, SCENE HIERARCHY, SCENE LOADER;
    // the second: ASSET REPORT, EXTRA A, EXTRA B.
    ScopedRootMenu extraA("EXTRA A");
    ScopedRootMenu extraB("EXTRA B");
    _manager->OnShow();
    Step();
    EXPECT_EQ(Focused(), "...");
    // The focus starts at index 0 and two steps right reach index 2. One row down adds the 6
    // columns, which gives index 8, the third button of the second row.
    Tap(Orvel::Key::RightArrow);
    Tap(Orvel::Key::RightArrow);
    EXPECT_EQ(Focused(), "SYSTEM INFO");
    Tap(Orvel::Key::DownArrow);
    EXPECT_EQ(Focused(), "EXTRA B");
    // Held over several frames, the key presses once: the new page's focused "..." is not pressed too.
    _input->PressKey(Orvel::Key::Return);
    Step(3);
    _input->ReleaseKey(Orvel::Key::Return);
    Step();
    ASSERT_EQ(_manager->_pTopMenu(), &extraB.menu);
    EXPECT_EQ(_manager->_pStackSize(), 2);
    EXPECT_EQ(Focused(), "...");
    Tap(Orvel::Key::Escape);
    ASSERT_EQ(_manager->_pTopMenu(), _manager->_pMainMenu());
    EXPECT_EQ(Focused(), "EXTRA B") << "back lands on the button that opened the page";
    // One row up takes the 6 columns off again, from index 8 to index 2. This works only if the
    // focus was restored when the page was left.
    Tap(Orvel::Key::UpArrow);
    EXPECT_EQ(Focused(), "SYSTEM INFO");
    // On the root page Escape has no page to step back to, so it closes the menu just as "..."
    // does.
    Tap(Orvel::Key::Escape);
    EXPECT_FALSE(_manager->_pIsOpen());
}

TEST_F(DebugMenuTest, WhileOpenTheGamesNavigationAndBackKeyAreHeldOff)
{
    // The navigation manager has class-wide state too, which the fixture does not reset, so this
    // test does it at both ends.
    ScreenDpadNavManager::ResetForNewRun();
    auto* navigation = scene().CreateObject("Nav")->AddComponent<ScreenDpadNavManager>();
    auto* back = scene().CreateObject("Back")->AddComponent<BackButtonHandler>();
    Step();
    ASSERT_TRUE(navigation->_pIsEnabled());
    _manager->OnShow();
    Step();
    EXPECT_FALSE(navigation->_pIsEnabled());
    EXPECT_TRUE(back->_pIsBackButtonDisabled());
    // The key that closes the menu does not reach the game in the same frame; the next frame it may.
    _input->PressKey(Orvel::Key::Escape);
    Step();
    EXPECT_FALSE(_manager->_pIsOpen());
    EXPECT_TRUE(back->_pIsBackButtonDisabled());
    _input->ReleaseKey(Orvel::Key::Escape);
    Step();
    EXPECT_TRUE(navigation->_pIsEnabled());
    EXPECT_FALSE(back->_pIsBackButtonDisabled());
    ScreenDpadNavManager::ResetForNewRun();
}

TEST_F(DebugMenuTest, TheQualityPageSwitchesTheEnginesLevelAndShowsIt)
{
    // Levels are indexed from 0, so the last one is LevelCount() - 1. The test goes to the first
    // level and then to the last, so at least one of the two presses has to change the setting.
    const int finest = Orvel::QualitySettings::LevelCount() - 1;
    auto& info = dynamic_cast<KorvaEngine::KorvaDebugMenu_SystemInfo&>(*_manager->FindOwnMenu("SYSTEM INFO"));
    _manager->NavigateTo(info);
    EXPECT_EQ(info.Button(2)._pButtonText(), "QUALITY");
    EXPECT_EQ(info.Button(3)._pButtonText(), "DEVICE ANALYSER");
    Press(info, "QUALITY");
    KorvaDebugMenu& quality = *_manager->_pTopMenu();
    ASSERT_EQ(&quality, &info._pQualityMenu());
    EXPECT_EQ(quality._pDebugText(), std::string("Level:\t") + Orvel::QualitySettings::Current().name);
    // "...", "Refresh Info", then one button per level in the engine's order.
    ASSERT_EQ(quality._pButtonCount(), 2 + Orvel::QualitySettings::LevelCount());
    for (int i = 0; i < Orvel::QualitySettings::LevelCount(); ++i)
        EXPECT_EQ(quality.Button(2 + i)._pButtonText(), Orvel::QualitySettings::Levels()[i].name);
    Press(quality, "Low");
    EXPECT_EQ(Orvel::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(quality._pDebugText(), "Level:\tLow") << "the page shows the level it switched to";
    Press(quality, Orvel::QualitySettings::Levels()[finest].name);
    EXPECT_EQ(Orvel::QualitySettings::GetQualityLevel(), finest);
    // The quality level is shared by the whole process, so it is also set directly here; later
    // tests then do not depend on the button press above having worked.
    Orvel::QualitySettings::SetQualityLevel(finest);
}

TEST_F(DebugMenuTest, SceneBrowserPagesLongListsAndBuildsOnlyThePageShown)
{
    constexpr int kObjects = 300;
    char name[16];
    for (int i = 0; i < kObjects; ++i)
    {
        // Zero padding makes the name order equal the creation order; without it "a10" would sort
        // before "a2" and the expected names below would not hold.
        std::snprintf(name, sizeof name, "a%03d", i);
        scene().CreateObject(name);
    }
    KorvaEngine::KorvaDebugMenu_SceneHierarchy& page = SceneBrowser();
    _manager->NavigateTo(page);
    // The grid holds 24 cells: "...", "<<", ">>" and 21 objects a page; the fixture's own objects come
    // after these in name order.
    const int cells = page._pColumnCount() * page._pRowCount();
    ASSERT_EQ(page._pButtonCount(), cells);
    EXPECT_EQ(page.Button(1)._pButtonText(), "<<");
    EXPECT_EQ(page.Button(2)._pButtonText(), ">>");
    EXPECT_EQ(page.Button(3)._pButtonText(), "a000");
    // Cells 3 to 23 hold 21 objects, a000 to a020, so the next page has to begin with a021.
    EXPECT_EQ(page.Button(cells - 1)._pButtonText(), "a020");
    Press(page, ">>");
    EXPECT_EQ(page._pPage(), 1);
    EXPECT_EQ(page._pButtonCount(), cells);
    EXPECT_EQ(page.Button(3)._pButtonText(), "a021");
    // Counted from 1, page index 1 runs from 21 + 1 = 22 to 2 * 21 = 42. The total is left out of
    // the match because the fixture's own objects add to it.
    EXPECT_NE(page._pDebugText().find("22-42 of "), std::string::npos) << page._pDebugText();
    Step(); // drawn once: the buttons of the page turned away from are freed without trouble
    Press(page, "<<");
    Press(page, "<<"); // past the first page: the last one
    EXPECT_EQ(page._pPage(), page._pPageCount() - 1);
    // The final page may be only partly filled, so its button count has an upper bound and no
    // exact value.
    EXPECT_LE(page._pButtonCount(), cells);

    // Up from an object far down the list comes back to the page that holds it.
    Press(page, "<<");
    Press(page, "<<");
    // This is the page on view, not the final one.
    const int lastPage = page._pPage();
    // Copied into a string of its own, since the press below replaces the buttons the text was
    // read from.
    const std::string shown = page.Button(3)._pButtonText();
    Press(page, shown);
    Press(page, "^");
    EXPECT_EQ(page._pCurrentObject(), nullptr);
    EXPECT_EQ(page._pPage(), lastPage);
    EXPECT_EQ(page.Button(3)._pButtonText(), shown);
}

TEST_F(DebugMenuTest, SceneBrowserTitlesAndViewerPathsAreFullPaths)
{
    Orvel::GameObject* board = scene().CreateObject("board");
    Orvel::GameObject* piece = scene().CreateObject("piece", &board->transform());
    Orvel::GameObject* pawn = scene().CreateObject("pawn", &piece->transform());
    pawn->AddComponent<KorvaEngine::DebugProfilerBase>();
    KorvaEngine::KorvaDebugMenu_SceneHierarchy& page = SceneBrowser();
    _manager->NavigateTo(page);
    struct Case
    {
        Orvel::GameObject* object;
        const char* title;
    };
    // The path is built from the object's parents, topmost first. A null object stands for the top
    // level of the scene, whose title has no path.
    const Case cases[] = {
        {board, "SCENE HIERARCHY: /board"},
        {piece, "SCENE HIERARCHY: /board/piece"},
        {pawn, "SCENE HIERARCHY: /board/piece/pawn"},
        {nullptr, "SCENE HIERARCHY"},
    };
    for (const Case& c : cases)
    {
        page.Browse(c.object);
        EXPECT_EQ(page._pTitle(), c.title);
    }
    page.Browse(pawn);
    // The "# " entry is a component of the browsed object. Pressing it opens a viewer page titled
    // with the path, which here ends in the type name, followed by the type in brackets.
    Press(page, "# KorvaEngine::DebugProfilerBase");
    EXPECT_EQ(_manager->_pTopMenu()->_pTitle(),
              "/board/piece/pawn/KorvaEngine::DebugProfilerBase (KorvaEngine::DebugProfilerBase)");
}

TEST_F(DebugMenuTest, RootMenusAreListedOnceAndCanBeUnregistered)
{
    KorvaDebugMenu extra("EXTRA");
    KorvaDebugMenuManager::RegisterRootDebugMenu(extra);
    // Registering the same menu again must leave one entry; a duplicate would make the button
    // count below 9 and not 8.
    KorvaDebugMenuManager::RegisterRootDebugMenu(extra);
    EXPECT_TRUE(KorvaDebugMenuManager::HasRootDebugMenu("EXTRA"));
    _manager->OnShow();
    const KorvaDebugMenu& main = *_manager->_pTopMenu();
    // "...", the profiler, five fixed menus, then the registered one.
    ASSERT_EQ(main._pButtonCount(), 8);
    EXPECT_EQ(main.Button(2)._pButtonText(), "SYSTEM INFO");
    EXPECT_EQ(main.Button(7)._pButtonText(), "EXTRA");
    // Removed by name here, where ScopedRootMenu passes the menu itself. The entry has to go
    // before the test ends, because extra is a local and is destroyed ahead of the fixture. A name
    // that is not listed, as in the last call, is ignored.
    KorvaDebugMenuManager::UnregisterRootDebugMenu("EXTRA");
    EXPECT_FALSE(KorvaDebugMenuManager::HasRootDebugMenu("EXTRA"));
    KorvaDebugMenuManager::UnregisterRootDebugMenu("NOT THERE");
}

TEST(DebugMenuPagesTest, BuildInformationText)
{
    PlinthBuildInfo::Initialize("APP_NAME=Kingfall\nVERSION=1.2\nBUILD_ID=77\n");
    const std::string text = KorvaEngine::KorvaDebugMenu_BuildInfo::BuildInfoText();
    // The build data is class-wide, and the text is already held in its own string, so the data
    // can be cleared before the checks run.
    PlinthBuildInfo::Reset();
    // A number that the input does not give still gets its line and prints as 0.
    const std::string expectedStart = "AppName: Kingfall\n\rBambooVersion: 0\n\r";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(text.find("\n\rBuildId: 77\n\r"), std::string::npos);
    EXPECT_NE(text.find("\n\rSplitApk: False\n\rTitle: "), std::string::npos);
    EXPECT_TRUE(text.ends_with("Version: 1.2\n\r"));
    int lines = 0;
    // Lines end in "\n\r", in that order, so counting the pairs counts the lines. The search
    // resumes 2 characters on, past the pair just found.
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
    // Few objects fit on one page, so there are no "<<" and ">>" buttons and the list starts at
    // index 1, where the long list above started at 3.
    EXPECT_EQ(page->Button(1)._pButtonText(), "Alpha"); // roots sorted by name, any case
    Press(*page, "board");
    EXPECT_EQ(page->_pTitle(), "SCENE HIERARCHY: /board");
    EXPECT_EQ(page->Button(1)._pButtonText(), "[ON]");
    Press(*page, "piece");
    EXPECT_EQ(page->_pCurrentObject(), piece);
    // While an object is browsed, button 1 is its active switch: it flips the object's own flag
    // and its label follows.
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
    // Fetched before the object goes and pressed with no step or navigation in between, so the
    // page has had no occasion to rebuild its buttons.
    KorvaEngine::KorvaDebugMenuButton* toggle = &page->Button(1);
    scene().DestroyImmediate(piece);
    toggle->Press();
    // The piece was already switched off earlier, so "[OFF]" shows that the press left the label
    // as it was.
    EXPECT_EQ(toggle->_pButtonText(), "[OFF]");
}

TEST_F(DebugMenuTest, ObjectViewerWalksValuesStacksOnceAndMasksSecrets)
{
    KorvaEngine::KorvaDebugMenu_SystemObject viewer("COMPONENT");
    viewer.SetTarget("root.list", "array", nlohmann::json::array({1, 2, 3}));
    viewer.SetTarget("root.list", "array", nlohmann::json::array({1, 2, 3})); // same path: stacked once
    EXPECT_EQ(viewer._pStackDepth(), 1);
    // With a single value on the stack there is nothing to return to, so no step back is offered.
    EXPECT_EQ(viewer.FindButtonByText("<--"), nullptr);
    for (const char* e : {"Element 0", "Element 1", "Element 2"})
        EXPECT_NE(viewer.FindButtonByText(e), nullptr) << e;
    // Elements count from 0, so "Element 1" is the second entry, with the value 2. Opening it
    // stacks a new path made of the old one and the index in brackets.
    Press(viewer, "Element 1");
    EXPECT_EQ(viewer._pTitle(), "root.list[1] (number)");
    EXPECT_EQ(viewer._pDebugText(), "2");
    Press(viewer, "<--");
    EXPECT_EQ(viewer._pStackDepth(), 1);

    // A component's fields through the type registry, a secret masked, then gone: "null".
    auto* profiler = scene().CreateObject("p")->AddComponent<KorvaEngine::DebugProfilerBase>();
    // A secret field is named by its type and member. It shows as dots in the text and gets no
    // button, since a button would open a page with the value.
    KorvaEngine::KorvaDebugMenu_SystemObject::RegisterSecretField("KorvaEngine::DebugProfilerBase",
                                                                  "_maxSections");
    viewer.Reset();
    viewer.SetTarget("p/DebugProfilerBase", profiler);
    EXPECT_NE(viewer._pDebugText().find("_maxSections: •••"), std::string::npos) << viewer._pDebugText();
    EXPECT_EQ(viewer.FindButtonByText("_maxSections"), nullptr);
    // The profiler pointer dangles from here on. The viewer must find out by itself that its
    // target has gone, and the refresh then shows "null" instead of reading the old object.
    scene().DestroyImmediate(&profiler->gameObject());
    Press(viewer, "Refresh Info");
    EXPECT_EQ(viewer._pDebugText(), "null");
}

TEST_F(DebugMenuTest, AssetReportFileNamesAreUniqueAndFailuresShown)
{
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 is written as 24 and 2 as 03. The name
    // puts the day first, then the month and the year.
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
    // Two saves in a row usually fall within the same second, where the time alone would give both
    // the same name; a numbered ending such as "_2" keeps the second from replacing the first.
    const std::string second = KorvaDebugMenuManager::SaveAssetReport("two");
    EXPECT_TRUE(first.starts_with("File saved to \"")) << first;
    EXPECT_NE(first, second);

    KfTest::LogCapture log;
    Orvel::Paths::Configure({folder / "file-not-folder/x", "", ""});
    // A plain file takes the name that the configured path needs for a folder, so that folder
    // cannot be made and the save has to fail.
    Orvel::Files::WriteText(folder / "file-not-folder", "a file");
    const std::string failed = KorvaDebugMenuManager::SaveAssetReport("three");
    // The paths are class-wide, so they are put back before the checks, and later code does not
    // write below a temporary folder.
    Orvel::Paths::Configure({});
    EXPECT_TRUE(failed.starts_with("File not saved")) << failed;
}
