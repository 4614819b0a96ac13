/*
 * Measures the frame rate and shows it either in a UI text component or directly through ImGui.
 * OnFrameStep feeds the tracker in every display mode and updates the UI text, while OnGuiPass
 * draws only in ONGUI mode. Both get their text from _pCurrentFpsString, which formats into one
 * member buffer.
 */
#include "devtools/profiler/DebugFPSDisplay.h"

#include "engine/core/Log.h"
#include "engine/gui/GuiSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/window/Screen.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>

ORVEL_REGISTER_TYPE(KorvaEngine::DebugFPSDisplay, Orvel::Behaviour)
{
    using T = KorvaEngine::DebugFPSDisplay;
    type.Field("_measurePeriod", &T::_measurePeriod);
    type.Field("_decimalPlaces", &T::_decimalPlaces);
    type.Field("_displayType", &T::_displayType);
    type.Field("_onGuiTextPos", &T::_onGuiTextPos);
    type.Field("_onGuiFontSize", &T::_onGuiFontSize);
    type.Field("_uiText", &T::_uiText);
}

namespace KorvaEngine
{

void DebugFPSDisplay::OnCreated()
{
    // The tracker takes the period at this point, so changing _measurePeriod afterwards does not
    // reach it through this code.
    _tracker = FrameRateTracker(_measurePeriod);
}

void DebugFPSDisplay::OnFrameStep()
{
    _tracker.Update();
    if (_displayType == EDisplayType::UITEXT)
    {
        // Setting the same text again costs nothing, so the text changes only when the rate does.
        if (Orvel::Text* text = _uiText.Get())
            text->SetText(_pCurrentFpsString());
        else if (!_warnedNoTarget)
        {
            // One flag serves both warnings, so a missing target is logged once and not on every
            // frame.
            _warnedNoTarget = true;
            Orvel::LogWarning(std::string(LOG_TAG) + "'" + gameObject().Name() +
                              "' shows the rate in a UI text but has none (_uiText); nothing is shown");
        }
    }
    else if (_displayType == EDisplayType::TEXT_RENDERER && !_warnedNoTarget)
    {
        _warnedNoTarget = true;
        Orvel::LogWarning(std::string(LOG_TAG) + "'" + gameObject().Name() +
                          "': the engine has no text renderer; use UITEXT or ONGUI to show the rate");
    }
}

// The returned view points into _fpsText and holds only until the next call rewrites it. With one
// decimal place, 59.94 gives "59.9".
std::string_view DebugFPSDisplay::_pCurrentFpsString()
{
    const int places = std::clamp(_decimalPlaces, 0, 6);
    // One byte is held back from the conversion for the terminator. If the number does not fit,
    // the text becomes empty.
    auto [end, ec] =
        std::to_chars(_fpsText, _fpsText + sizeof _fpsText - 1, static_cast<double>(_tracker._pCurrentFps()),
                      std::chars_format::fixed, places);
    if (ec != std::errc{})
        end = _fpsText;
    *end = '\0';
    return std::string_view(_fpsText, static_cast<std::size_t>(end - _fpsText));
}

glm::vec2 DebugFPSDisplay::TextPosition(float screenWidth, float screenHeight) const
{
    const int anchor =
        std::clamp(static_cast<int>(_onGuiTextPos), 0, static_cast<int>(_sOnGuiTextPosNorm.size()) - 1);
    // Table entries and the adjustment are fractions of the screen, so the position scales with
    // its size: 0.5 on a width of 1920 is 960.
    const glm::vec2 norm = _sOnGuiTextPosNorm[static_cast<std::size_t>(anchor)] + _onGuiTextPosAdjustNorm;
    return {norm.x * screenWidth, norm.y * screenHeight};
}

void DebugFPSDisplay::OnGuiPass()
{
    if (_displayType != EDisplayType::ONGUI)
        return;
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    if (!gui || !gui->FrameOpen())
        return;
    const std::string_view text = _pCurrentFpsString();
    ImFont* font = ImGui::GetFont();
    const float size = static_cast<float>(std::max(_onGuiFontSize, 1));
    // The huge maximum width and the wrap width of 0 measure the text as a single unwrapped line.
    const ImVec2 extent = font->CalcTextSizeA(size, 1.0e6f, 0.0f, text.data(), text.data() + text.size());
    const glm::vec2 anchorPos =
        TextPosition(static_cast<float>(Orvel::Screen::Width()), static_cast<float>(Orvel::Screen::Height()));
    const int anchor = static_cast<int>(_onGuiTextPos);
    // The anchor's column and row say which point of the text sits on the anchor position.
    const float alignX = static_cast<float>(anchor % 3) * 0.5f;
    const float alignY = static_cast<float>(anchor / 3) * 0.5f;
    // Shifts the text back by its aligned share so that it stays inside the anchored edge. Anchor
    // 5 is column 2, row 1, giving 1.0 and 0.5: a 40 by 20 text moves 40 left and 10 up.
    const ImVec2 pos(anchorPos.x - extent.x * alignX, anchorPos.y - extent.y * alignY);
    const ImU32 colour = ImGui::ColorConvertFloat4ToU32(
        ImVec4(_onGuiTextColour.r, _onGuiTextColour.g, _onGuiTextColour.b, _onGuiTextColour.a));
    ImGui::GetForegroundDrawList()->AddText(font, size, pos, colour, text.data(), text.data() + text.size());
}

} // namespace KorvaEngine
