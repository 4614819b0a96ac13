/*
 * Shows two texts side by side: the base page keeps the left text and its function, the right pair
 * lives here. A refresh pulls both texts, and drawing puts each into its half of the manager's
 * text area, measured just before the page shows.
 */
#include "devtools/debugmenu/KorvaDebugMenu_TwoInfoColumns.h"

#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include <imgui.h>

#include <algorithm>

namespace KorvaEngine
{

void KorvaDebugMenu_TwoInfoColumns::AddInfoTextFunction(DTextFunction left, DTextFunction right,
                                                        bool addTextRefreshButton)
{
    _secondColoumTextFunction = std::move(right);
    KorvaDebugMenu::AddInfoTextFunction(std::move(left), addTextRefreshButton);
}

void KorvaDebugMenu_TwoInfoColumns::OnPreShow()
{
    // Without a manager both rectangles keep their earlier values, zero at first.
    if (const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance())
    {
        _leftSide = manager->_pInfoTextDisplayArea();
        _leftSide.width *= 0.5f;
        _rightSide = _leftSide;
        // An area 800 wide at x 10 gives halves 400 wide at x 10 and 410.
        _rightSide.x += _leftSide.width;
    }
}

void KorvaDebugMenu_TwoInfoColumns::RefreshText()
{
    if (_secondColoumTextFunction)
    {
        _secondColumnDebugInfo = _secondColoumTextFunction();
        // Set only here, so the right column stays undrawn until a refresh has run its function.
        _hasDefinedSecondColoumn = true;
    }
    KorvaDebugMenu::RefreshText();
}

void KorvaDebugMenu_TwoInfoColumns::DrawInfoText()
{
    if (!_pHasTextDefined())
        return;
    auto column = [](const char* id, Rect side, const std::string& text)
    {
        // A gap between the two columns, so that a line cut at the edge of one does not run into the other.
        side.width = std::max(0.0f, side.width - KorvaDebugMenuManager::TEXT_AREA_PADDING);
        if (BeginInfoChild(id, side))
            ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
        EndInfoChild();
    };
    column("##DebugMenuLeft", _leftSide, _pDebugText());
    if (_hasDefinedSecondColoumn)
        column("##DebugMenuRight", _rightSide, _secondColumnDebugInfo);
}

} // namespace KorvaEngine
