#pragma once
// One button of a debug menu: a fixed or dynamic label, and a press that runs an action or opens another
// menu. Drawn by its menu at its grid position.

#include "core/extensions/Rect.h"

#include <functional>
#include <string>

namespace KorvaEngine
{
class KorvaDebugMenu;

class KorvaDebugMenuButton
{
public:
    using DAction = std::function<void()>;
    using DTextFunction = std::function<std::string()>;

    KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, std::string text, DAction onPress);
    KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, DTextFunction getText, DAction onPress);
    /// A button that opens menu, labelled with its name.
    KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, KorvaDebugMenu& navigateTo);
    virtual ~KorvaDebugMenuButton() = default;

    /// "<id> [KorvaDebugMenuButton]".
    std::string ToString() const;
    KorvaDebugMenu& _pMenu() const { return _parentMenu; }
    const std::string& _pButtonId() const { return _buttonId; }
    const std::string& _pButtonText() const { return _buttonText; }
    KorvaDebugMenu* _pNavigateToOnPress() const { return _navigateToOnPress; }
    void SetRect(const Rect& rect) { _buttonRect = rect; }
    const Rect& _pRect() const { return _buttonRect; }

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
};

} // namespace KorvaEngine
