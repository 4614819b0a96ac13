#include "devtools/debugmenu/KorvaDebugMenuButton.h"

#include "devtools/debugmenu/KorvaDebugMenu.h"
#include "devtools/debugmenu/KorvaDebugMenuManager.h"

#include "engine/window/Screen.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>

namespace KorvaEngine
{
namespace
{
/// A long word may break before c: between a small and a capital letter, or after a run of ':', '.', '_'
/// or '/' (so "KorvaEngine::DebugMenu" breaks into "KorvaEngine::" and "DebugMenu").
bool IsLabelSoftBreak(const char* c)
{
    const unsigned char before = static_cast<unsigned char>(c[-1]);
    const unsigned char at = static_cast<unsigned char>(*c);
    const bool afterSeparator = (before == ':' || before == '.' || before == '_' || before == '/') &&
                                !(at == ':' || at == '.' || at == '_' || at == '/');
    return afterSeparator || (std::islower(before) && std::isupper(at));
}

/// The next character boundary after c (UTF-8).
const char* NextLabelChar(const char* c, const char* end)
{
    do
        ++c;
    while (c < end && (static_cast<unsigned char>(*c) & 0xC0) == 0x80);
    return c;
}

/// Draws a label centred in a button, line by line, wrapped at the button's width: between words where
/// it can, inside a word still too long for a line at its soft breaks, else where the line is full. A word
/// wider than the button first shrinks the label, to no less than 55% of its size. Allocates nothing.
void DrawDebugMenuButtonLabel(ImDrawList& drawList, ImFont& font, float fontSize, const ImVec2& min,
                              const ImVec2& extent, const std::string& text)
{
    constexpr float kLabelMargin = 4.0f;
    constexpr float kMinLabelScale = 0.55f;
    constexpr int kMaxLines = 8;
    const float width = std::max(1.0f, extent.x - 2.0f * kLabelMargin);
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    auto measure = [&](const char* from, const char* to)
    { return font.CalcTextSizeA(fontSize, FLT_MAX, 0.0f, from, to).x; };
    auto wordEnd = [end](const char* from)
    {
        while (from < end && *from != ' ' && *from != '\n')
            ++from;
        return from;
    };
    float widest = 0.0f;
    for (const char* word = begin; word < end; word = wordEnd(word) + 1)
        widest = std::max(widest, measure(word, wordEnd(word)));
    // (Measured widths are rounded up to whole pixels: aim a pixel short.)
    if (widest > width)
        fontSize *= std::max(kMinLabelScale, (width - 1.0f) / widest);

    struct Line
    {
        const char* begin;
        const char* end;
    };
    Line lines[kMaxLines];
    int count = 0;
    const char* at = begin;
    while (at < end && count < kMaxLines)
    {
        while (at < end && *at == ' ')
            ++at;
        if (at < end && *at == '\n')
        {
            lines[count++] = {at, at};
            ++at;
            continue;
        }
        // Whole words while they fit.
        const char* lineEnd = at;
        for (const char* next = wordEnd(at); measure(at, next) <= width;)
        {
            lineEnd = next;
            if (next >= end || *next == '\n')
                break;
            const char* after = next;
            while (after < end && *after == ' ')
                ++after;
            if (after >= end || *after == '\n')
                break;
            next = wordEnd(after);
        }
        if (lineEnd == at) // the first word is too long for a line: break inside it
        {
            const char* word = wordEnd(at);
            const char* full = NextLabelChar(at, end);
            const char* soft = nullptr;
            for (const char* c = full; c < word && measure(at, c) <= width; c = NextLabelChar(c, end))
            {
                full = c;
                if (IsLabelSoftBreak(c))
                    soft = c;
            }
            lineEnd = soft ? soft : full;
        }
        lines[count++] = {at, lineEnd};
        at = lineEnd;
        while (at < end && *at == ' ')
            ++at;
        if (at < end && *at == '\n')
            ++at;
    }
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImVec2 max(min.x + extent.x, min.y + extent.y);
    drawList.PushClipRect(min, max, true);
    float y = min.y + (extent.y - fontSize * static_cast<float>(count)) * 0.5f;
    for (int i = 0; i < count; ++i, y += fontSize)
    {
        const float lineWidth = measure(lines[i].begin, lines[i].end);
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
