#include "devtools/debugmenu/KorvaDebugMenuButton.h"

#include "devtools/debugmenu/KorvaDebugMenu.h"
#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include "engine/window/Screen.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace KorvaEngine
{
namespace
{
/// Draws a label centred in a button, line by line, wrapped at the button's width; a word wider than the
/// button shrinks the whole label until it fits (down to a readable minimum). Allocates nothing.
void DrawDebugMenuButtonLabel(ImDrawList& drawList, ImFont& font, float fontSize, const ImVec2& min,
                              const ImVec2& extent, const std::string& text)
{
    constexpr float kLabelMargin = 4.0f;
    constexpr float kMinLabelSize = 10.0f;
    constexpr int kMaxLines = 8;
    const float width = std::max(1.0f, extent.x - 2.0f * kLabelMargin);
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    float widest = 0.0f;
    for (const char* word = begin; word < end;)
    {
        const char* wordEnd = word;
        while (wordEnd < end && *wordEnd != ' ' && *wordEnd != '\n')
            ++wordEnd;
        widest = std::max(widest, font.CalcTextSizeA(fontSize, FLT_MAX, 0.0f, word, wordEnd).x);
        word = wordEnd + 1;
    }
    if (widest > width)
        fontSize = std::max(kMinLabelSize, fontSize * width / widest);
    const float scale = fontSize / font.FontSize;

    struct Line
    {
        const char* begin;
        const char* end;
    };
    Line lines[kMaxLines];
    int count = 0;
    for (const char* at = begin; at < end && count < kMaxLines;)
    {
        const char* lineEnd = font.CalcWordWrapPositionA(scale, at, end, width);
        const char* newline = std::find(at, lineEnd, '\n');
        if (newline < lineEnd)
            lineEnd = newline;
        if (lineEnd == at && *at != '\n') // a single glyph wider than the button: take it whole
            do
                ++lineEnd;
            while (lineEnd < end && (static_cast<unsigned char>(*lineEnd) & 0xC0) == 0x80);
        lines[count++] = {at, lineEnd};
        at = lineEnd;
        if (at < end && *at == '\n')
            ++at;
        while (at < end && *at == ' ')
            ++at;
    }
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImVec2 max(min.x + extent.x, min.y + extent.y);
    drawList.PushClipRect(min, max, true);
    float y = min.y + (extent.y - fontSize * static_cast<float>(count)) * 0.5f;
    for (int i = 0; i < count; ++i, y += fontSize)
    {
        const float lineWidth = font.CalcTextSizeA(fontSize, FLT_MAX, 0.0f, lines[i].begin, lines[i].end).x;
        drawList.AddText(&font, fontSize, ImVec2(min.x + (extent.x - lineWidth) * 0.5f, y), colour,
                         lines[i].begin, lines[i].end);
    }
    drawList.PopClipRect();
}
} // namespace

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

DpadUI::IScreen* KorvaDebugMenuButton::_pScreen() const
{
    return &_parentMenu;
}

void KorvaDebugMenuButton::RefreshRect()
{
    const KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
    if (!manager)
        return;
    const Rect cell = manager->GetButtonPosition(_gridIndex, &_parentMenu);
    const Rect& area = manager->_pMenuButtonArea();
    const float top = area.y + cell.y; // from the top of the screen
    _screenRect = Rect{area.x + cell.x, static_cast<float>(Orvel::Screen::Height()) - (top + cell.height),
                       cell.width, cell.height};
}

void KorvaDebugMenuButton::OnGUI(int buttonIndex)
{
    KorvaDebugMenuManager* manager = KorvaDebugMenuManager::FindInstance();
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
    DrawDebugMenuButtonLabel(*ImGui::GetWindowDrawList(), *ImGui::GetFont(), ImGui::GetFontSize(), min, size,
                             _buttonText);
    manager->OnRenderDpadUIButton(*this, Rect{min.x, min.y, size.x, size.y});
    ImGui::PopID();
    if (pressed)
        Press();
}

} // namespace KorvaEngine
