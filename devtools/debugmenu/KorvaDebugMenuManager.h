#pragma once
// The debug menu: a single-instance component that builds the fixed menus when it initialises, keeps the
// navigation stack of open menus, opens the main menu once a launch input (F12, exactly three touches, or
// the device tilted face-down) has been held for HOLD_TIME_TO_SHOW_MENU seconds, and draws the top menu
// with the immediate-mode GUI. Root menus registered by other code appear on the main menu.
//
// The open menu is navigable with the d-pad: the axes "Horizontal" and "Vertical" (arrow keys, stick) move
// the focus over the top menu's buttons, the input button DPADUI_BUTTON_NAME presses the focused one and
// the back key steps back. While the menu is open the game's own focus navigation and back key are held
// off, so one key press does not act twice.

#include "devtools/debugmenu/KorvaDebugMenu.h"
#include "devtools/debugmenu/KorvaDebugMenu_TwoInfoColumns.h"

#include "ui/navigation/AnalogDpad.h"
#include "ui/navigation/DpadUI.h"

#include "core/extensions/Rect.h"
#include "startup/KorvaMonoSingleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class KorvaDebugMenuManager : public KorvaMonoSingleton<KorvaDebugMenuManager>
{
    ORVEL_REFLECT(KorvaDebugMenuManager)
public:
    static constexpr const char* DEBUG_MENU_VERSION = "1.0";
    static constexpr float HOLD_TIME_TO_SHOW_MENU = 3.0f;
    static constexpr float TEXT_AREA_PADDING = 5.0f;
    static constexpr const char* DPADUI_BUTTON_NAME = "Submit";
    static constexpr const char* MONOSPACE_FONT_NAME = "Droid Sans Mono";
    static constexpr float GYRO_TILT_THRESHOLD = 0.866f;
    static constexpr int SNAPSHOT_SLOTS = 3;

    /// The rectangle of grid position p for c columns and r rows with spacing s in a button area of the
    /// given size (relative to the grid). Counts below 1 count as 1.
    static Rect ButtonCell(int position, int columns, int rows, float spacing, const glm::vec2& areaSize);
    /// Grid cells left empty after count buttons.
    static int EmptyCellCount(int count, int columns, int rows);

    void NavigateTo(KorvaDebugMenu& menu);
    void NavigateToPrevious();
    /// Steps back in the live manager, if any ("..." buttons).
    static void NavigateBack();
    /// Appends menu to the root menus unless listed. The menu must outlive its registration.
    static void RegisterRootDebugMenu(KorvaDebugMenu& menu);
    static bool HasRootDebugMenu(std::string_view name);
    static void UnregisterRootDebugMenu(std::string_view name);
    static void UnregisterRootDebugMenu(const KorvaDebugMenu& menu);
    static const std::vector<KorvaDebugMenu*>& _pRootMenus() { return _rootMenus; }

    Rect GetButtonPosition(int position, const KorvaDebugMenu* menu) const;
    /// Opens the menu on its main page.
    void OnShow();
    bool _pIsOpen() const { return !_navigationStack.empty(); }
    KorvaDebugMenu* _pTopMenu() const { return _navigationStack.empty() ? nullptr : _navigationStack.back(); }
    int _pStackSize() const { return static_cast<int>(_navigationStack.size()); }
    KorvaDebugMenu_MainMenu* _pMainMenu() const { return _mainMenu.get(); }
    /// A fixed menu by name ("SYSTEM INFO", "ASSET REPORT", ...), or none.
    KorvaDebugMenu* FindOwnMenu(std::string_view name) const;

    const Rect& _pMenuTitleArea() const { return _menuTitleArea; }
    const Rect& _pMenuInfoDisplayArea() const { return _menuInfoDisplayArea; }
    const Rect& _pMenuButtonArea() const { return _menuButtonArea; }
    const Rect& _pInfoTextDisplayArea() const { return _infoTextDisplayArea; }
    int _pButtonColumnCountDefault() const { return _buttonColoumns < 1 ? 1 : _buttonColoumns; }
    int _pButtonRowCountDefault() const { return _buttonRows < 1 ? 1 : _buttonRows; }
    float _pButtonSpacing() const { return _buttonSpacing; }
    /// Scroll bar thickness at the current screen height.
    float _pScrollBarWidth() const;
    /// Text scale for the current screen (height / 768, at least a little above 0).
    float _pTextScale() const;
    void RecalculateMenuSizes();

    bool IsMenuLaunchInputHeld_Keyboard() const;
    bool IsMenuLaunchInputHeld_TouchScreen() const;
    bool IsMenuLaunchInputHeld_AppleTV() const;
    float _pMenuTimer() const { return _menuTimer; }

    // Focus navigation.
    /// The focused button is pressed in this frame's GUI pass (the press input went down this frame).
    virtual bool IsDpadUIButtonPressed(const KorvaDebugMenuButton& button) const;
    /// Called by each button as it is drawn, with its rectangle in GUI pixels: marks the focused one and
    /// scrolls the grid to it after the focus moved.
    virtual void OnRenderDpadUIButton(const KorvaDebugMenuButton& button, const Rect& rect);
    /// A menu's buttons changed: the navigator takes the new set when that menu is the one navigated.
    virtual void OnDpadUIButtonsChanged(const KorvaDebugMenu& menu);
    /// One frame of navigation input (the frame step reads the real input through this): a direction
    /// just pressed moves the focus, the press input just pressed presses the focused button in the GUI
    /// pass, the back key steps back. One action per frame, back first. Nothing while the menu is closed.
    void ProcessDpadInput(float horizontal, float vertical, bool isPressHeld, bool isBackPressed);
    const DpadUI& _pDpadUI() const { return _dpadUI; }
    KorvaDebugMenuButton* _pFocusedButton() const;

    // Text at the current screen's scale.
    float _pTitleFontSize() const { return _titleFontSize; }
    float _pInfoFontSize() const { return _infoFontSize; }
    float _pButtonFontSize() const { return _buttonFontSize; }

    /// "asset_report_dd-MM-yy_HH.mm.ss.txt" for a local time; with suffix > 0, "_<suffix>" before ".txt".
    static std::string AssetReportFileName(const std::tm& localTime, int suffix = 0);
    /// Writes text to a new report file in the persistent folder; the message to show.
    static std::string SaveAssetReport(const std::string& text);

    ~KorvaDebugMenuManager() override;

    // Hooks, called by the engine only.
    void OnFrameStep() override;
    void OnGuiPass() override;

protected:
    void OnInitialise() override;

private:
    void BuildAssetReportMenu();
    void BuildSceneLoaderMenu();
    /// Puts the top menu of the stack on the navigator (and takes the previous one off).
    void RefreshDpadScreen(const KorvaDebugMenu* leaving);
    /// Holds the game's focus navigation and back key off while the menu is open.
    void RefreshGameInputBlock();

    // Scene editor (screen fractions).
    Rect _titleArea{0.0f, 0.0f, 1.0f, 0.07f};
    Rect _infoDisplayArea{0.0f, 0.07f, 1.0f, 0.43f};
    Rect _buttonArea{0.0f, 0.5f, 1.0f, 0.5f};
    int _buttonColoumns = 6;
    int _buttonRows = 4;
    float _buttonSpacing = 5.0f;
    float _scrollBarWidth = 20.0f;

    Rect _infoTextDisplayArea{};
    Rect _menuTitleArea{};
    Rect _menuInfoDisplayArea{};
    Rect _menuButtonArea{};
    std::unique_ptr<KorvaDebugMenu_MainMenu> _mainMenu;
    std::vector<std::unique_ptr<KorvaDebugMenu>> _ownMenus;
    std::vector<KorvaDebugMenu*> _navigationStack;
    float _lastScreenWidth = -1.0f;
    float _lastScreenHeight = -1.0f;
    float _menuTimer = 0.0f;
    bool _waitForLaunchRelease = false;

    // Base text sizes (the skin's, at a 768-pixel-high screen) and the sizes at the current screen.
    float _titleTextFontHeight = -1.0f;
    float _infoTextFontHeight = -1.0f;
    float _buttonTextFont = -1.0f;
    float _titleFontSize = 28.0f;
    float _infoFontSize = 18.0f;
    float _buttonFontSize = 18.0f;

    DpadUI _dpadUI{"KorvaDebugMenu"};
    AnalogDpad _analogDpad;
    KorvaDebugMenu* _dpadScreen = nullptr;
    bool _isPressedSubmit = false;
    bool _wasPressedSubmit = false;
    bool _pressFocusedButton = false;
    bool _scrollToFocus = false;
    bool _isBlockingGameInput = false;
    static std::vector<KorvaDebugMenu*> _rootMenus;
};

} // namespace KorvaEngine
