#pragma once
// One button of a debug menu: a fixed or dynamic label, and a press that runs an action or opens another
// menu. Drawn by its menu at its grid position. It is also a focusable element of the menu's d-pad
// navigation, at its grid cell's place on the screen.

#include "ui/navigation/DpadUI.h"

#include "core/extensions/Rect.h"

#include <functional>
#include <string>

namespace KorvaEngine
{
class KorvaDebugMenu;

class KorvaDebugMenuButton : public DpadUI::IElement
{
public:
    using DAction = std::function<void()>;
    using DTextFunction = std::function<std::string()>;

    KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, std::string text, DAction onPress);
    KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, DTextFunction getText, DAction onPress);
    /// A button that opens menu, labelled with its name.
    KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, KorvaDebugMenu& navigateTo);
    ~KorvaDebugMenuButton() override = default;

    /// "<id> [KorvaDebugMenuButton]".
    std::string ToString() const;
    KorvaDebugMenu& _pMenu() const { return _parentMenu; }
    const std::string& _pButtonId() const { return _buttonId; }
    const std::string& _pButtonText() const { return _buttonText; }
    KorvaDebugMenu* _pNavigateToOnPress() const { return _navigateToOnPress; }
    /// The cell within the scrolling grid (pixels, y downward), as last drawn.
    void SetRect(const Rect& rect) { _buttonRect = rect; }
    const Rect& _pGridRect() const { return _buttonRect; }
    /// Position in the menu's grid (kept by the menu).
    int _pGridIndex() const { return _gridIndex; }
    void _pGridIndex(int index) { _gridIndex = index; }

    // Focus navigation: the element's place is its grid cell on the screen (pixels, y upward) with the
    // grid unscrolled; the grid scrolls vertically, so cells below the visible part stay targetable.
    DpadUI::IScreen* _pScreen() const override;
    Rect _pRect() const override { return _screenRect; }
    int _pDepth() const override { return 0; }
    bool _pIsVisible() const override { return true; }
    void RefreshRect() override;
    void OnGainedFocus() override {}
    void OnLostFocus() override {}

    /// Re-reads a dynamic label.
    void RefreshButtonText();
    void OnShow() { RefreshButtonText(); }
    /// Runs the action, or opens the menu, then refreshes the label (what a click does).
    void Press();
    /// Draws the button at grid position buttonIndex inside the menu's button view.
    virtual void OnGUI(int buttonIndex);

private:
    KorvaDebugMenu& _parentMenu;
    std::string _buttonId;
    std::string _buttonText;
    DTextFunction _getButtonText;
    DAction _onPress;
    KorvaDebugMenu* _navigateToOnPress = nullptr;
    Rect _buttonRect{};
    Rect _screenRect{};
    int _gridIndex = 0;
};

} // namespace KorvaEngine
