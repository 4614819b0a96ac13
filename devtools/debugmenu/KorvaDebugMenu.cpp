/*
 * Keeps a menu page's buttons and information text, lays them out and draws them with ImGui. Each
 * change to the button list renumbers the grid and then tells the manager, if there is one. Show
 * prepares text and layout before the shown callbacks run, and Hide resets the state before the
 * hidden ones. While drawing, OnGUI draws the title, then the buttons, then the information area.
 * Areas, font sizes and default grid dimensions come from the manager, so without one the menu can
 * be filled but draws nothing.
 */
#include "devtools/debugmenu/KorvaDebugMenu.h"

#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include "engine/gui/GuiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace KorvaEngine
{

// _title is copied from the member because menuName has already been moved from. This relies on
// _debugMenuName being declared before _title.
KorvaDebugMenu::KorvaDebugMenu(std::string menuName)
    : _debugMenuName(std::move(menuName)), _title(_debugMenuName)
{
    AddButton(BACK_BUTTON_TEXT, [] { KorvaDebugMenuManager::NavigateBack(); });
}

KorvaDebugMenu::~KorvaDebugMenu() = default;

std::string KorvaDebugMenu::GenerateButtonId()
{
    return _debugMenuName + "_Button_" + std::to_string(_buttonIdGenerator._pNew());
}

KorvaDebugMenuButton* KorvaDebugMenu::AddButton(std::unique_ptr<KorvaDebugMenuButton> button)
{
    if (!button)
        return nullptr;
    for (const auto& held : _debugMenuButtons)
    {
        if (held.get() == button.get())
            return held.get();
    }
    // Taken before the move, which leaves the unique_ptr empty.
    KorvaDebugMenuButton* added = button.get();
    _debugMenuButtons.push_back(std::move(button));
    RefreshButtonRect();
    // A button added while the menu is showing has missed the loop in Show, so it gets its OnShow
    // here.
    if (_isShowing)
        added->OnShow();
    if (KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance())
        manager->OnDpadUIButtonsChanged(*this);
    return added;
}

KorvaDebugMenuButton* KorvaDebugMenu::AddButton(std::string text, KorvaDebugMenuButton::DAction onPress)
{
    return AddButton(std::make_unique<KorvaDebugMenuButton>(*this, std::move(text), std::move(onPress)));
}

KorvaDebugMenuButton* KorvaDebugMenu::AddButton(KorvaDebugMenuButton::DTextFunction getText,
                                                KorvaDebugMenuButton::DAction onPress)
{
    return AddButton(std::make_unique<KorvaDebugMenuButton>(*this, std::move(getText), std::move(onPress)));
}

KorvaDebugMenuButton* KorvaDebugMenu::AddButton(KorvaDebugMenu& navigateTo)
{
    return AddButton(std::make_unique<KorvaDebugMenuButton>(*this, navigateTo));
}

void KorvaDebugMenu::RemoveButton(const KorvaDebugMenuButton* button)
{
    const auto it = std::find_if(_debugMenuButtons.begin(), _debugMenuButtons.end(),
                                 [button](const auto& held) { return held.get() == button; });
    if (it == _debugMenuButtons.end())
        return;
    // Moved out before the erase, so the button still exists while the layout is redone and the
    // manager is told of the change.
    _retiredButtons.push_back(std::move(*it));
    _debugMenuButtons.erase(it);
    RefreshButtonRect();
    if (KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance())
        manager->OnDpadUIButtonsChanged(*this);
}

void KorvaDebugMenu::RemoveAllButtons()
{
    while (!_debugMenuButtons.empty())
    {
        _retiredButtons.push_back(std::move(_debugMenuButtons.back()));
        _debugMenuButtons.pop_back();
    }
    // This call also redoes the layout and informs the manager, so the whole removal is reported
    // once, with the new button already in place.
    AddButton(BACK_BUTTON_TEXT, [] { KorvaDebugMenuManager::NavigateBack(); });
}

KorvaDebugMenuButton* KorvaDebugMenu::FindButtonByNavigateTo(const KorvaDebugMenu* menu) const
{
    for (const auto& button : _debugMenuButtons)
    {
        if (button->_pNavigateToOnPress() == menu)
            return button.get();
    }
    return nullptr;
}

KorvaDebugMenuButton* KorvaDebugMenu::FindButtonByText(const std::string& text) const
{
    // The comparison is exact, and the first button wins when several share a label.
    for (const auto& button : _debugMenuButtons)
    {
        if (button->_pButtonText() == text)
            return button.get();
    }
    return nullptr;
}

// The function is only stored here, and its text appears at the next RefreshText. The refresh
// button goes away with RemoveAllButtons, but the function stays.
void KorvaDebugMenu::AddInfoTextFunction(DTextFunction textFunction, bool addTextRefreshButton)
{
    _refreshTextAreaFunction = std::move(textFunction);
    if (addTextRefreshButton)
        AddButton(REFRESH_BUTTON_TEXT, [this] { RefreshText(); });
}

void KorvaDebugMenu::_pInfoText(std::string text)
{
    DTextFunction own = std::move(_refreshTextAreaFunction);
    // Holding the local text by reference works only because RefreshText runs at once and the
    // menu's own function is put back before this method returns. If there was no own function,
    // later refreshes leave this text in place.
    _refreshTextAreaFunction = [&text] { return text; };
    RefreshText();
    _refreshTextAreaFunction = std::move(own);
}

int KorvaDebugMenu::_pColumnCount() const
{
    // The single-column setting wins over the manager's default. Without a manager the count is 6.
    if (_isSingleColumn)
        return 1;
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    return manager ? manager->_pButtonColumnCountDefault() : 6;
}

int KorvaDebugMenu::_pRowCount() const
{
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    return manager ? manager->_pButtonRowCountDefault() : 4;
}

DpadUI::IElement* KorvaDebugMenu::GetElement(int i)
{
    // An index outside the list gives null instead of reading past the end.
    return i >= 0 && i < _pButtonCount() ? _debugMenuButtons[static_cast<std::size_t>(i)].get() : nullptr;
}

void KorvaDebugMenu::RefreshButtonRect()
{
    // Adding or removing shifts positions, so all the buttons are renumbered, even when no manager
    // exists to supply a layout.
    for (int i = 0; i < _pButtonCount(); ++i)
        _debugMenuButtons[static_cast<std::size_t>(i)]->_pGridIndex(i);
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    Rect bounds{};
    for (int i = 0; i < _pButtonCount(); ++i)
    {
        const Rect cell = manager->GetButtonPosition(i, this);
        // Starts from the first cell, because joining with the empty rectangle would pull the
        // bounds to (0, 0). Cells spanning x 10 to 110 and 120 to 220 give bounds from 10 to 220.
        bounds = i == 0 ? cell
                        : Rect::MinMaxRect(
                              std::min(bounds.xMin(), cell.xMin()), std::min(bounds.yMin(), cell.yMin()),
                              std::max(bounds.xMax(), cell.xMax()), std::max(bounds.yMax(), cell.yMax()));
    }
    // Leaves room for the scroll bar plus a gap of 5: a width of 210 with a bar of 15 becomes 190.
    // The clamp keeps a narrow area from going negative.
    bounds.width = std::max(0.0f, bounds.width - (manager->_pScrollBarWidth() + 5.0f));
    _buttonRect = bounds;
}

void KorvaDebugMenu::RefreshText()
{
    if (_refreshTextAreaFunction)
    {
        _debugText = _refreshTextAreaFunction();
        // Nothing sets this back to false, so once a text has been shown DrawInfoText no longer
        // calls the custom drawing function.
        _hasTextDefined = true;
    }
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    // This is the fallback size, kept when there is no text or it cannot be measured now.
    _textContentRect = manager->_pInfoTextDisplayArea();
    _textContentRect.width = std::max(0.0f, _textContentRect.width - (manager->_pScrollBarWidth() + 5.0f));
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    if (_hasTextDefined && gui && gui->FrameOpen()) // text is measured only inside a GUI frame
    {
        // FLT_MAX and a wrap width of 0 measure the lines unwrapped, so long lines widen the
        // content.
        const ImVec2 size =
            gui->MonospaceFont()->CalcTextSizeA(manager->_pInfoFontSize(), FLT_MAX, 0.0f, _debugText.c_str(),
                                                _debugText.c_str() + _debugText.size());
        _textContentRect.width = size.x + 1.0f;
        _textContentRect.height = size.y;
    }
}

bool KorvaDebugMenu::BeginInfoChild(const char* id, const Rect& area)
{
    ImGui::SetCursorPos(ImVec2(area.x, area.y));
    const bool open = ImGui::BeginChild(id, ImVec2(area.width, area.height), false,
                                        ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoNav);
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    ImFont* font = gui ? gui->MonospaceFont() : ImGui::GetFont();
    ImGui::PushFont(font);
    // The scale belongs to the current child window and brings its font to the wanted size: 18
    // wanted from a 12 font gives 1.5. The size check avoids dividing by zero.
    if (manager && font && font->FontSize > 0.0f)
        ImGui::SetWindowFontScale(manager->_pInfoFontSize() / font->FontSize);
    return open;
}

void KorvaDebugMenu::EndInfoChild()
{
    // Undoes BeginInfoChild in reverse order. ImGui requires EndChild even when BeginChild
    // returned false.
    ImGui::PopFont();
    ImGui::EndChild();
}

void KorvaDebugMenu::RecalculateSizes()
{
    _infoScrollPosition = glm::vec2(0.0f);
    _buttonScrollPosition = glm::vec2(0.0f);
    RefreshText();
    RefreshButtonRect();
}

void KorvaDebugMenu::Show(int menuDepth)
{
    // Runs before the layout and, on a hidden menu, before _isShowing is set. Buttons added in
    // this hook are therefore laid out below and get OnShow once, from the loop.
    OnPreShow();
    _isShowing = true;
    RecalculateSizes();
    // OnShow must not add or remove buttons of this menu, since that would invalidate the loop.
    for (const auto& button : _debugMenuButtons)
        button->OnShow();
    // Set after the buttons' OnShow calls, which still see the old depth, but before OnShown and
    // the event.
    _menuDepth = menuDepth;
    OnShown();
    _onShown.OnEvent(*this);
}

void KorvaDebugMenu::Hide()
{
    // State is reset first, so the hook and the event's listeners already see a hidden menu with
    // depth -1.
    _isShowing = false;
    _menuDepth = -1;
    OnHidden();
    _onHidden.OnEvent(*this);
}

void KorvaDebugMenu::OnGUI()
{
    // Done before DrawButtons can run another press, and also without a manager. A menu that is
    // not drawn holds its removed buttons until it is drawn again or destroyed.
    _retiredButtons.clear();
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    // The title, in the title style, sits on the title area's middle line; a long one is cut at the edge.
    const Rect& title = manager->_pMenuTitleArea();
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    ImFont* font = gui ? gui->Font(Orvel::TextStyle::Title) : ImGui::GetFont();
    const float size = manager->_pTitleFontSize();
    // The draw list works in screen coordinates while the manager's areas are relative to the
    // window, so the window position is added.
    const ImVec2 origin = ImGui::GetWindowPos();
    const ImVec2 min(origin.x + title.x, origin.y + title.y);
    const ImVec2 max(min.x + title.width, min.y + title.height);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_TitleBgActive));
    drawList->PushClipRect(min, max, true);
    // The text is centred vertically: a height of 40 and a size of 24 put it 8 down. Text taller
    // than the area starts at the top edge.
    drawList->AddText(font, size,
                      ImVec2(min.x + 2.0f * KorvaDebugMenuManager::TEXT_AREA_PADDING,
                             min.y + std::max(0.0f, (title.height - size) * 0.5f)),
                      ImGui::GetColorU32(ImGuiCol_Text), _title.c_str(), _title.c_str() + _title.size());
    drawList->PopClipRect();
    DrawButtons();
    DrawInfoText();
}

void KorvaDebugMenu::DrawButtons()
{
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    const Rect& area = manager->_pMenuButtonArea();
    ImGui::SetCursorPos(ImVec2(area.x, area.y));
    if (ImGui::BeginChild("##DebugMenuButtons", ImVec2(area.width, area.height), false,
                          ImGuiWindowFlags_NoNav))
    {
        // Copy the pointers: a press may change this menu's buttons.
        // (Kept between frames, so drawing allocates nothing once the list has grown to size.)
        std::vector<KorvaDebugMenuButton*>& buttons = _drawButtonsScratch;
        buttons.clear();
        for (const auto& button : _debugMenuButtons)
            buttons.push_back(button.get());
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            // A copied pointer is used only if the button still holds the same place. If A in A,
            // B, C removes B, then C sits at index 1, so neither B nor C is drawn in this pass,
            // and C returns in the next frame. The comparison does not dereference the pointer.
            if (i < _debugMenuButtons.size() && _debugMenuButtons[i].get() == buttons[i])
                buttons[i]->OnGUI(static_cast<int>(i));
        }
        const int cells = _pColumnCount() * _pRowCount();
        ImGui::BeginDisabled();
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
        // The count is read after the presses. Nine buttons in a grid of 6 × 4 leave cells 9 to 23
        // as dimmed placeholders, and a full grid gets none.
        for (int p = _pButtonCount(); p < cells; ++p)
        {
            const Rect cell = manager->GetButtonPosition(p, this);
            ImGui::SetCursorPos(ImVec2(cell.x, cell.y));
            // The placeholders share one label, so the cell number is what keeps their ImGui IDs
            // apart.
            ImGui::PushID(p);
            ImGui::Button("##empty", ImVec2(cell.width, cell.height));
            ImGui::PopID();
        }
        ImGui::PopStyleVar();
        ImGui::EndDisabled();
    }
    ImGui::EndChild();
}

void KorvaDebugMenu::DrawInfoText()
{
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    if (BeginInfoChild("##DebugMenuInfo", manager->_pInfoTextDisplayArea()))
    {
        // A defined text takes precedence over custom drawing. It is printed unformatted, so a
        // percent sign in it has no special meaning.
        if (_hasTextDefined)
            ImGui::TextUnformatted(_debugText.c_str(), _debugText.c_str() + _debugText.size());
        else if (_drawInfoAreaGUI)
            _drawInfoAreaGUI(_textContentRect);
    }
    EndInfoChild();
}

} // namespace KorvaEngine
