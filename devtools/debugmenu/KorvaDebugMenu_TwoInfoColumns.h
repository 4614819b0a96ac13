#pragma once
// A debug menu page whose information area shows two texts side by side.

#include "devtools/debugmenu/KorvaDebugMenu.h"

namespace KorvaEngine
{

class KorvaDebugMenu_TwoInfoColumns : public KorvaDebugMenu
{
public:
    using KorvaDebugMenu::KorvaDebugMenu;

    void AddInfoTextFunction(DTextFunction left, DTextFunction right, bool addTextRefreshButton = true);
    const std::string& _pSecondColumnDebugInfo() const { return _secondColumnDebugInfo; }

    void OnPreShow() override;
    void RefreshText() override;
    void DrawInfoText() override;

private:
    DTextFunction _secondColoumTextFunction;
    std::string _secondColumnDebugInfo;
    bool _hasDefinedSecondColoumn = false;
    Rect _leftSide{};
    Rect _rightSide{};
};

/// The main page: both columns empty; the manager fills its buttons when the menu opens.
class KorvaDebugMenu_MainMenu final : public KorvaDebugMenu_TwoInfoColumns
{
public:
    using KorvaDebugMenu_TwoInfoColumns::KorvaDebugMenu_TwoInfoColumns;
};

} // namespace KorvaEngine
