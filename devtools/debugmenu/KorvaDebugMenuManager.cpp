/*
 * Runs a stack of full-screen debug menus, of which the last one pushed is drawn and holds the
 * d-pad focus. OnInitialise builds the fixed menus and puts them on a class-wide root list, from
 * which OnShow rebuilds the main menu's buttons at each opening. OnFrameStep turns input into
 * focus moves, back steps and the timed launch hold, and OnGuiPass draws the top menu. A d-pad
 * press is a flag set in the frame step and read by the focused button while it is drawn. Changes
 * to the stack must be followed by RefreshDpadScreen, or focus stays on the old menu.
 */
#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include "devtools/assets/AssetLogger.h"
#include "devtools/debugmenu/KorvaDebugMenu_BuildInfo.h"
#include "devtools/debugmenu/KorvaDebugMenu_SceneHierarchy.h"
#include "devtools/debugmenu/KorvaDebugMenu_SystemInfo.h"
#include "devtools/debugmenu/KorvaDebugMenu_TwoInfoColumns.h"
#include "devtools/profiler/MainProfiler.h"

#include "ui/navigation/BackButtonHandler.h"
#include "ui/navigation/ScreenDpadNavManager.h"

#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/UnloadUnusedAssets.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/window/Screen.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <ctime>

ORVEL_REGISTER_TYPE(KorvaEngine::KorvaDebugMenuManager, Orvel::Behaviour)
{
    using T = KorvaEngine::KorvaDebugMenuManager;
    ReflectSingletonFields(type);
    type.Field("_buttonColoumns", &T::_buttonColoumns);
    type.Field("_buttonRows", &T::_buttonRows);
    type.Field("_buttonSpacing", &T::_buttonSpacing);
    type.Field("_scrollBarWidth", &T::_scrollBarWidth);
}

namespace KorvaEngine
{

// Plain pointers, not owned: a menu must be unregistered before it is destroyed, or the next
// OnShow would follow a dangling pointer. The list order is the order of the main menu's buttons.
std::vector<KorvaDebugMenu*> KorvaDebugMenuManager::_rootMenus;

// Unregisters by address rather than by name, so another menu that happens to share a name stays
// listed.
KorvaDebugMenuManager::~KorvaDebugMenuManager()
{
    // The fixed menus die with the manager: take them off the class-wide list first.
    for (const auto& menu : _ownMenus)
        UnregisterRootDebugMenu(*menu);
}

// Lays cells out row by row with a gap before each column and row and one after the last. For an
// area of 410 by 210, 4 columns, 2 rows and spacing 10, a cell is (410 - 50) / 4 = 90 wide and
// (210 - 30) / 2 = 90 high; position 5 is column 1, row 1, at x = 110, y = 110.
Rect KorvaDebugMenuManager::ButtonCell(int position, int columns, int rows, float spacing,
                                       const glm::vec2& areaSize)
{
    // At least one column and row, since both are divisors below.
    const int c = std::max(columns, 1);
    const int r = std::max(rows, 1);
    // When the gaps alone exceed the area the size stops at zero instead of turning negative.
    const float w =
        std::max(0.0f, (areaSize.x - spacing * static_cast<float>(c + 1)) / static_cast<float>(c));
    const float h =
        std::max(0.0f, (areaSize.y - spacing * static_cast<float>(r + 1)) / static_cast<float>(r));
    // The row is not capped by the row count: in a 4 by 2 grid position 8 starts row 2, below the
    // area, where the grid must scroll to show it. The row count sets only the cell height.
    const int p = std::max(position, 0);
    return Rect{spacing + (w + spacing) * static_cast<float>(p % c),
                spacing + (h + spacing) * static_cast<float>(p / c), w, h};
}

// Cells left over on one unscrolled page: 3 buttons in a 4 by 2 grid leave 5, while 11 buttons
// give 0, not -3.
int KorvaDebugMenuManager::EmptyCellCount(int count, int columns, int rows)
{
    return std::max(0, std::max(columns, 1) * std::max(rows, 1) - std::max(count, 0));
}

Rect KorvaDebugMenuManager::GetButtonPosition(int position, const KorvaDebugMenu* menu) const
{
    // A menu may choose its own column count, but the row count is the manager's for every menu,
    // so cell heights agree between menus.
    const int columns = menu ? menu->_pColumnCount() : _pButtonColumnCountDefault();
    // Only the area's size goes in, so the cell is relative to the area's top left corner. The
    // button's OnGUI uses it directly as a cursor position, while its RefreshRect adds the area's
    // origin and flips y.
    return ButtonCell(position, columns, _pButtonRowCountDefault(), _buttonSpacing,
                      {_menuButtonArea.width, _menuButtonArea.height});
}

float KorvaDebugMenuManager::_pTextScale() const
{
    // 1.0 at a height of 768, 2.0 at 1536; a height of zero counts as 1, which keeps the scale
    // positive.
    return std::max(1, Orvel::Screen::Height()) / 768.0f;
}

float KorvaDebugMenuManager::_pScrollBarWidth() const
{
    return std::floor(_pTextScale() * _scrollBarWidth);
}

// Turns the areas, kept as fractions of the screen, into pixels: a width of 0.5 on a
// 1280-pixel-wide screen becomes 640. The manager's areas and font sizes are set before the
// stacked menus recalculate, so a menu that reads them gets the new values.
void KorvaDebugMenuManager::RecalculateMenuSizes()
{
    const float width = static_cast<float>(std::max(1, Orvel::Screen::Width()));
    const float height = static_cast<float>(std::max(1, Orvel::Screen::Height()));
    auto toPixels = [&](const Rect& r) {
        return Rect{r.x * width, r.y * height, r.width * width, r.height * height};
    };
    _menuTitleArea = toPixels(_titleArea);
    _menuInfoDisplayArea = toPixels(_infoDisplayArea);
    _menuButtonArea = toPixels(_buttonArea);
    _infoTextDisplayArea =
        Rect{_menuInfoDisplayArea.x + TEXT_AREA_PADDING, _menuInfoDisplayArea.y + TEXT_AREA_PADDING,
             std::max(0.0f, _menuInfoDisplayArea.width - 2 * TEXT_AREA_PADDING),
             std::max(0.0f, _menuInfoDisplayArea.height - 2 * TEXT_AREA_PADDING)};
    const float k = _pTextScale();
    // Whole-pixel sizes, never below 1, however small the screen gets.
    _titleFontSize = std::max(1.0f, std::floor(k * _titleTextFontHeight));
    _infoFontSize = std::max(1.0f, std::floor(k * _infoTextFontHeight));
    _buttonFontSize = std::max(1.0f, std::floor(k * _buttonTextFont));
    for (KorvaDebugMenu* menu : _navigationStack)
        menu->RecalculateSizes();
    // OnGuiPass compares these with the current screen size to notice a resize.
    _lastScreenWidth = width;
    _lastScreenHeight = height;
}

// The push comes first because both refreshes below work from the top of the stack. The stack
// holds a plain pointer, so the menu must stay alive for as long as it is on it. With no menu
// being left, focus stays where showing the screen puts it.
void KorvaDebugMenuManager::NavigateTo(KorvaDebugMenu& menu)
{
    _navigationStack.push_back(&menu);
    const auto first = std::find(_navigationStack.begin(), _navigationStack.end(), &menu);
    menu.Show(static_cast<int>(first - _navigationStack.begin()));
    RefreshDpadScreen(nullptr);
    RefreshGameInputBlock();
}

// Hides the top menu, then shows the one it covered; popping the last one closes the whole debug
// menu. The popped pointer is kept, as RefreshDpadScreen needs it to find the button that led
// there.
void KorvaDebugMenuManager::NavigateToPrevious()
{
    if (_navigationStack.empty())
        return;
    KorvaDebugMenu* top = _navigationStack.back();
    top->Hide();
    _navigationStack.pop_back();
    if (!_navigationStack.empty())
    {
        KorvaDebugMenu* now = _navigationStack.back();
        now->Show(static_cast<int>(_navigationStack.size()) - 1);
    }
    // The game's input is given back at the start of the next frame, so the key that closed the menu
    // does not reach the game as well.
    RefreshDpadScreen(top);
}

// Brings the focus navigator in line with the top of the stack. It returns early when nothing
// changed, so each screen's exit calls match its show calls, and the old screen is exited before
// the new one is shown. With an empty stack it only exits.
void KorvaDebugMenuManager::RefreshDpadScreen(const KorvaDebugMenu* leaving)
{
    KorvaDebugMenu* top = _pTopMenu();
    if (top == _dpadScreen)
        return;
    if (_dpadScreen)
    {
        _dpadUI.OnExitScreen(_dpadScreen);
        _dpadUI.OnExitScreenComplete(_dpadScreen);
    }
    _dpadScreen = top;
    // A press meant for a button of the old screen must not fire on the button focused in the new
    // one.
    _pressFocusedButton = false;
    if (!top)
        return;
    _dpadUI.OnShowScreen(top);
    _dpadUI.OnShowScreenComplete(top);
    // Stepping back lands on the button that opened the page left.
    if (leaving)
    {
        if (KorvaDebugMenuButton* opener = top->FindButtonByNavigateTo(leaving))
            _dpadUI._pFocusElement(opener);
    }
    _scrollToFocus = true;
}

// Changes to a covered menu are ignored here; its screen is shown afresh when it returns to the
// top.
void KorvaDebugMenuManager::OnDpadUIButtonsChanged(const KorvaDebugMenu& menu)
{
    if (&menu == _dpadScreen)
        _dpadUI.OnScreenLayoutChanged(_dpadScreen, true);
}

KorvaDebugMenuButton* KorvaDebugMenuManager::_pFocusedButton() const
{
    // Null both when nothing has focus and when the focused element is not a debug menu button.
    return dynamic_cast<KorvaDebugMenuButton*>(_dpadUI._pFocusElement());
}

bool KorvaDebugMenuManager::IsDpadUIButtonPressed(const KorvaDebugMenuButton& button) const
{
    // The flag is shared by all buttons during a drawing pass, so the focus test is what picks the
    // one that fires. If that press opens another menu, RefreshDpadScreen drops the flag at once.
    return _pressFocusedButton && _dpadUI._pFocusElement() == static_cast<const DpadUI::IElement*>(&button);
}

// Expects to be called while the button's own window is current, since it draws into and scrolls
// that window.
void KorvaDebugMenuManager::OnRenderDpadUIButton(const KorvaDebugMenuButton& button, const Rect& rect)
{
    if (_dpadUI._pFocusElement() != static_cast<const DpadUI::IElement*>(&button))
        return;
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    const glm::vec4 accent = gui ? gui->Skin().accent : glm::vec4(1.0f, 0.74f, 0.18f, 1.0f);
    // 3 pixels at a height of 768 and 4 at 1080, never under 2. The outline is inset by half its
    // thickness below, because the stroke is centred on its path and would otherwise spill over
    // the button's edge.
    const float thickness = std::max(2.0f, std::floor(3.0f * _pTextScale()));
    ImGui::GetWindowDrawList()->AddRect(
        ImVec2(rect.x + thickness * 0.5f, rect.y + thickness * 0.5f),
        ImVec2(rect.xMax() - thickness * 0.5f, rect.yMax() - thickness * 0.5f),
        ImGui::GetColorU32(ImVec4(accent.r, accent.g, accent.b, accent.a)), ImGui::GetStyle().FrameRounding,
        0, thickness);
    // One scroll per focus change: left set, it would pull the view back to the focused button on
    // every frame and defeat scrolling by hand.
    if (!_scrollToFocus)
        return;
    _scrollToFocus = false;
    const float viewTop = ImGui::GetWindowPos().y;
    const float viewBottom = viewTop + ImGui::GetWindowHeight();
    // Scrolls only when the button is partly or wholly out of view, then centres it. The rectangle
    // is in screen pixels but the call takes a window position: a button from 900 to 980 in a
    // window starting at 100 gives 940 - 100 = 840.
    if (rect.y < viewTop || rect.yMax() > viewBottom)
        ImGui::SetScrollFromPosY(rect.y + rect.height * 0.5f - viewTop, 0.5f);
}

// Handles at most one action per call, in the order back, move, press. The d-pad and submit states
// are updated even while the menu is closed, so a button already held when it opens does not count
// as a new press.
void KorvaDebugMenuManager::ProcessDpadInput(float horizontal, float vertical, bool isPressHeld,
                                             bool isBackPressed)
{
    _pressFocusedButton = false;
    _analogDpad.OnUpdate(horizontal, vertical);
    _wasPressedSubmit = _isPressedSubmit;
    _isPressedSubmit = isPressHeld;
    if (!_pIsOpen())
        return;
    if (isBackPressed)
    {
        NavigateToPrevious();
        return;
    }
    // Up is positive y, as in the buttons' screen rectangles. Vertical directions are tested first
    // and win over a sideways one begun in the same frame.
    glm::vec2 dir(0.0f);
    if (_analogDpad._pIsJustPressedUp())
        dir = {0.0f, 1.0f};
    else if (_analogDpad._pIsJustPressedDown())
        dir = {0.0f, -1.0f};
    else if (_analogDpad._pIsJustPressedLeft())
        dir = {-1.0f, 0.0f};
    else if (_analogDpad._pIsJustPressedRight())
        dir = {1.0f, 0.0f};
    if (dir != glm::vec2(0.0f))
    {
        _dpadUI.ChangeFocus(dir);
        _scrollToFocus = true;
    }
    else if (_isPressedSubmit && !_wasPressedSubmit)
        _pressFocusedButton = true;
}

// Acts only when the open state differs from the last one applied, so blocking and unblocking
// calls alternate. The manager passes itself as the one asking for the block.
void KorvaDebugMenuManager::RefreshGameInputBlock()
{
    const bool wantBlocked = _pIsOpen();
    if (wantBlocked == _isBlockingGameInput)
        return;
    _isBlockingGameInput = wantBlocked;
    if (ScreenDpadNavManager* navigation = ScreenDpadNavManager::FindInstance())
    {
        if (wantBlocked)
            navigation->DisableDpadNavigation(this);
        else
            navigation->ReenableDpadNavigation(this);
    }
    if (BackButtonHandler* back = gameObject().scene().FindFirstActive<BackButtonHandler>())
        back->BlockBackButton(wantBlocked, this);
}

void KorvaDebugMenuManager::NavigateBack()
{
    if (KorvaDebugMenuManager* manager = FindInstance())
        manager->NavigateToPrevious();
}

// Duplicates are judged by address, so two different menus with the same name can both be listed.
void KorvaDebugMenuManager::RegisterRootDebugMenu(KorvaDebugMenu& menu)
{
    if (std::find(_rootMenus.begin(), _rootMenus.end(), &menu) == _rootMenus.end())
        _rootMenus.push_back(&menu);
}

bool KorvaDebugMenuManager::HasRootDebugMenu(std::string_view name)
{
    return std::any_of(_rootMenus.begin(), _rootMenus.end(),
                       [name](const KorvaDebugMenu* m) { return m->_pDebugMenuName() == name; });
}

// Removes only the first menu of that name. The main menu keeps its button for the removed menu
// until OnShow next rebuilds it.
void KorvaDebugMenuManager::UnregisterRootDebugMenu(std::string_view name)
{
    const auto it = std::find_if(_rootMenus.begin(), _rootMenus.end(),
                                 [name](const KorvaDebugMenu* m) { return m->_pDebugMenuName() == name; });
    if (it != _rootMenus.end())
        _rootMenus.erase(it);
}

void KorvaDebugMenuManager::UnregisterRootDebugMenu(const KorvaDebugMenu& menu)
{
    const auto it = std::find(_rootMenus.begin(), _rootMenus.end(), &menu);
    if (it != _rootMenus.end())
        _rootMenus.erase(it);
}

KorvaDebugMenu* KorvaDebugMenuManager::FindOwnMenu(std::string_view name) const
{
    for (const auto& menu : _ownMenus)
    {
        if (menu->_pDebugMenuName() == name)
            return menu.get();
    }
    return nullptr;
}

// Does nothing before OnInitialise has made the main menu. The buttons are rebuilt each time so
// that menus registered or unregistered since the last opening are reflected.
void KorvaDebugMenuManager::OnShow()
{
    if (!_mainMenu)
        return;
    _mainMenu->RemoveAllButtons();
    // Press re-reads the label after running the action, so the mark flips as soon as the button
    // is pressed. Without a profiler it stays "[ ]" and the press has no effect.
    _mainMenu->AddButton(
        []
        {
            const MainProfiler* profiler = MainProfiler::_pInstance();
            return std::string(profiler && profiler->_pIsEnabled() ? "PROFILER [X]" : "PROFILER [ ]");
        },
        []
        {
            if (MainProfiler* profiler = MainProfiler::_pInstance())
                profiler->_pIsEnabled(!profiler->_pIsEnabled());
        });
    for (KorvaDebugMenu* menu : _rootMenus)
        _mainMenu->AddButton(*menu);
    // Before NavigateTo, so the areas and font sizes fit the present screen when the menu is
    // shown.
    RecalculateMenuSizes();
    NavigateTo(*_mainMenu);
}

// The fixed menus are registered in the order they are built, which becomes their button order.
// The main menu is kept apart from them, so it gets no button leading to itself.
void KorvaDebugMenuManager::OnInitialise()
{
    _mainMenu = std::make_unique<KorvaDebugMenu_MainMenu>("MAIN DEBUG MENU");
    _mainMenu->AddInfoTextFunction([] { return std::string(); }, [] { return std::string(); }, false);
    _ownMenus.push_back(std::make_unique<KorvaDebugMenu_SystemInfo>("SYSTEM INFO"));
    _ownMenus.push_back(std::make_unique<KorvaDebugMenu_BuildInfo>("BUILD INFO"));
    _ownMenus.push_back(std::make_unique<KorvaDebugMenu_SceneHierarchy>("SCENE HIERARCHY"));
    BuildSceneLoaderMenu();
    BuildAssetReportMenu();
    for (const auto& menu : _ownMenus)
        RegisterRootDebugMenu(*menu);
    // The skin's text sizes are the base sizes at a 768-pixel-high screen.
    const Orvel::GuiSkin skin =
        Orvel::GuiSystem::Current() ? Orvel::GuiSystem::Current()->Skin() : Orvel::GuiSkin{};
    // Read once here; a later change of skin does not reach these sizes. Info text and buttons
    // share the body size.
    _titleTextFontHeight = skin.Style(Orvel::TextStyle::Title).size;
    _infoTextFontHeight = skin.Style(Orvel::TextStyle::Body).size;
    _buttonTextFont = skin.Style(Orvel::TextStyle::Body).size;
    RecalculateMenuSizes();
}

void KorvaDebugMenuManager::BuildSceneLoaderMenu()
{
    // The build's scene list: every scene file in the assets' scenes folder, by name.
    auto menu = std::make_unique<KorvaDebugMenu>("SCENE LOADER");
    const std::string folder = Orvel::Paths::Join(Orvel::Paths::StreamingAssets(), "scenes");
    std::vector<std::string> files = Orvel::Files::List(folder, Orvel::Files::EntryKind::FILES);
    // Makes the button order independent of the order in which the folder is listed.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
        const std::size_t slash = file.find_last_of('/');
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        // At least one character must precede the extension: "a.json" passes, ".json" is skipped.
        // The length test also keeps the subtraction from wrapping around on short names.
        if (name.size() < 6 || name.substr(name.size() - 5) != ".json")
            continue;
        // Built before the extension is cut off, and captured by value because the button outlives
        // this loop. "intro.json" gives the label "intro" and loads "scenes/intro.json".
        const std::string assetPath = "scenes/" + name;
        name.resize(name.size() - 5);
        menu->AddButton(name,
                        [assetPath]
                        {
                            if (Orvel::Scene* scene = Orvel::Scene::Current())
                                scene->LoadFile(assetPath);
                        });
    }
    _ownMenus.push_back(std::move(menu));
}

// The stamp uses dashes and dots, as a slash would be taken for a folder. Suffix 0 adds nothing;
// suffix 2 puts "_2" before ".txt".
std::string KorvaDebugMenuManager::AssetReportFileName(const std::tm& localTime, int suffix)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d-%m-%y_%H.%M.%S", &localTime);
    return std::string("asset_report_") + stamp +
           (suffix > 0 ? "_" + std::to_string(suffix) : std::string()) + ".txt";
}

// Success and failure both come back as a sentence, which the caller puts straight into the page's
// info text.
std::string KorvaDebugMenuManager::SaveAssetReport(const std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (!Orvel::Paths::EnsurePersistentData())
        return "File not saved: the data folder cannot be made";
    // Two saves within one second get distinct names instead of overwriting each other.
    std::string path;
    // The time is taken once before the loop, so the candidates differ only in their suffix and
    // the first free name is used.
    for (int suffix = 0; suffix < 1000; ++suffix)
    {
        path = Orvel::Paths::Join(Orvel::Paths::PersistentData(), AssetReportFileName(local, suffix));
        if (!Orvel::Files::Exists(path))
            break;
    }
    std::string error;
    if (!Orvel::Files::WriteText(path, text, Orvel::Files::WriteMode::ATOMIC, &error))
    {
        Orvel::LogError(std::string("[KorvaDebugMenuManager] Cannot save the asset report to ") + path +
                        ": " + error);
        return "File not saved to \"" + path + "\": " + error;
    }
    return "File saved to \"" + path + "\"";
}

void KorvaDebugMenuManager::BuildAssetReportMenu()
{
    auto menu = std::make_unique<KorvaDebugMenu>("ASSET REPORT");
    // The button actions capture this pointer. It stays valid after the move into the owned list,
    // which hands over ownership without moving the menu itself.
    KorvaDebugMenu* page = menu.get();
    page->AddButton("Show asset report",
                    [page] { page->_pInfoText(AssetLogger::CreateSnapshot()->ToString()); });
    page->AddButton("Save asset report to file",
                    [page] { page->_pInfoText(SaveAssetReport(AssetLogger::CreateSnapshot()->ToString())); });
    page->AddButton("Unload unused assets",
                    [page]
                    {
                        const Orvel::UnloadedAssets unloaded = Orvel::UnloadUnusedAssets();
                        page->_pInfoText("Assets unloaded: " + std::to_string(unloaded.Total()) +
                                         "\nClips:\t" + std::to_string(unloaded.clips) + "\nMeshes:\t" +
                                         std::to_string(unloaded.meshes) + "\nTemplates:\t" +
                                         std::to_string(unloaded.templates));
                    });
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i)
    {
        // The label is a function, so the save time appears under it right after the press that
        // saved the snapshot. The slot number is captured by value, as the loop variable is gone
        // by then.
        page->AddButton(
            [i]
            {
                std::string label = "Save snapshot " + std::to_string(i + 1);
                if (const AssetLogger::Snapshot* saved = AssetLogger::GetSavedSnapshot(i))
                {
                    const std::time_t t = std::chrono::system_clock::to_time_t(saved->_pTimeStamp());
                    std::tm local{};
                    localtime_r(&t, &local);
                    char stamp[32];
                    std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &local);
                    label += std::string("\n") + stamp;
                }
                return label;
            },
            [i] { AssetLogger::SaveSnapshot(i); });
        page->AddButton("Diff with snapshot " + std::to_string(i + 1),
                        [page, i]
                        {
                            // Without a diff the page gets an empty text.
                            const auto diff = AssetLogger::GetDiffWithSavedSnapshot(i);
                            page->_pInfoText(diff ? diff->ToString(true) : std::string());
                        });
    }
    _ownMenus.push_back(std::move(menu));
}

bool KorvaDebugMenuManager::IsMenuLaunchInputHeld_Keyboard() const
{
    return Orvel::Input::KeyHeld(Orvel::Key::F12);
}

bool KorvaDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen() const
{
    // Exactly three: a fourth finger ends the hold and resets its timer.
    return Orvel::Input::TouchCount() == 3;
}

bool KorvaDebugMenuManager::IsMenuLaunchInputHeld_AppleTV() const
{
    return Orvel::Input::GravitySensorAvailable() && Orvel::Input::Gravity().z > GYRO_TILT_THRESHOLD;
}

// The input block is refreshed before input is read, which is what hands input back one frame
// after the menu closed.
void KorvaDebugMenuManager::OnFrameStep()
{
    RefreshGameInputBlock();
    ProcessDpadInput(Orvel::Input::GetAxis("Horizontal"), Orvel::Input::GetAxis("Vertical"),
                     Orvel::Input::ButtonHeld(DPADUI_BUTTON_NAME), Orvel::Input::BackPressed());
    const bool held = IsMenuLaunchInputHeld_Keyboard() || IsMenuLaunchInputHeld_TouchScreen() ||
                      IsMenuLaunchInputHeld_AppleTV();
    // Letting go resets the timer, so short presses do not add up to a hold.
    if (!held)
    {
        _menuTimer = 0.0f;
        _waitForLaunchRelease = false;
        return;
    }
    if (_pIsOpen() || _waitForLaunchRelease)
        return;
    // Unscaled time, so the hold takes as long when game time is slowed or stopped.
    _menuTimer += Orvel::Time::unscaledDeltaTime();
    if (_menuTimer >= HOLD_TIME_TO_SHOW_MENU)
    {
        _menuTimer = 0.0f;
        _waitForLaunchRelease = true; // one opening per hold
        OnShow();
    }
}

void KorvaDebugMenuManager::OnGuiPass()
{
    // Fixed for the whole pass: a press while drawing may change the stack, but this menu finishes
    // drawing and the new top appears in the next pass. Popping a menu does not destroy it, so the
    // pointer holds.
    KorvaDebugMenu* top = _pTopMenu();
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    if (!top || !gui || !gui->FrameOpen())
        return;
    if (static_cast<float>(Orvel::Screen::Width()) != _lastScreenWidth ||
        static_cast<float>(Orvel::Screen::Height()) != _lastScreenHeight)
        RecalculateMenuSizes();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(
        ImVec2(static_cast<float>(Orvel::Screen::Width()), static_cast<float>(Orvel::Screen::Height())));
    // The menu's own look: a black background, and scroll bars and slider thumbs sized for the screen.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.9f));
    // The counts popped at the end must match the three style variables and one colour pushed
    // here.
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, _pScrollBarWidth());
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize,
                        std::max(1.0f, std::floor(_pTextScale() * (_scrollBarWidth - 2.0f))));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    // The menu's focus moves with its own navigator; the GUI's keyboard navigation stays out of it.
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##KorvaDebugMenu", nullptr, flags))
        top->OnGUI();
    // Called even when Begin returns false, as ImGui requires.
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    // A press lasts one drawing pass, so a second pass before the next frame step cannot fire the
    // button again.
    _pressFocusedButton = false;
}

} // namespace KorvaEngine
