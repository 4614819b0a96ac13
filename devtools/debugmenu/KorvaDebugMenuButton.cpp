#include "devtools/debugmenu/KorvaDebugMenuButton.h"

#include "devtools/debugmenu/KorvaDebugMenu.h"
#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include <imgui.h>

namespace KorvaEngine
{

KorvaDebugMenuButton::KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, std::string text, DAction onPress)
    : _parentMenu(parentMenu), _buttonId(parentMenu.GenerateButtonId()), _buttonText(std::move(text)),
      _onPress(std::move(onPress))
{
}

KorvaDebugMenuButton::KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, DTextFunction getText, DAction onPress)
    : _parentMenu(parentMenu), _buttonId(parentMenu.GenerateButtonId()), _getButtonText(std::move(getText)),
      _onPress(std::move(onPress))
{
    RefreshButtonText();
}

KorvaDebugMenuButton::KorvaDebugMenuButton(KorvaDebugMenu& parentMenu, KorvaDebugMenu& navigateTo)
    : _parentMenu(parentMenu), _buttonId(parentMenu.GenerateButtonId()),
      _buttonText(navigateTo._pDebugMenuName()), _navigateToOnPress(&navigateTo)
{
}

std::string KorvaDebugMenuButton::ToString() const
{
    return _buttonId + " [KorvaDebugMenuButton]";
}

void KorvaDebugMenuButton::RefreshButtonText()
{
    if (_getButtonText)
        _buttonText = _getButtonText();
}

void KorvaDebugMenuButton::Press()
{
    if (_onPress)
        _onPress();
    else if (_navigateToOnPress)
    {
        if (KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance())
            manager->NavigateTo(*_navigateToOnPress);
    }
    RefreshButtonText();
}

void KorvaDebugMenuButton::OnGUI(int buttonIndex)
{
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    _buttonRect = manager->GetButtonPosition(buttonIndex, &_parentMenu);
    ImGui::SetCursorPos(ImVec2(_buttonRect.x, _buttonRect.y));
    ImGui::PushID(_buttonId.c_str());
    const bool pressed = ImGui::Button("##button", ImVec2(_buttonRect.width, _buttonRect.height)) ||
                         manager->IsDpadUIButtonPressed(*this);
    // The label is drawn over the button, centred and wrapped to its width.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    const ImVec2 textSize = ImGui::CalcTextSize(_buttonText.c_str(), nullptr, false, size.x - 6.0f);
    ImGui::GetWindowDrawList()->AddText(
        ImGui::GetFont(), ImGui::GetFontSize(),
        ImVec2(min.x + (size.x - textSize.x) * 0.5f, min.y + (size.y - textSize.y) * 0.5f),
        ImGui::GetColorU32(ImGuiCol_Text), _buttonText.c_str(), nullptr, size.x - 6.0f);
    ImGui::PopID();
    if (pressed)
        Press();
}

} // namespace KorvaEngine
