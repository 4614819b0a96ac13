#pragma once
// Shows the frame rate: the tracker counts frames each frame, and the rate is either drawn in the
// immediate-mode GUI at an anchor of the screen (plus an adjustment in screen fractions) in the chosen
// size and colour (ONGUI), or written into a UI text of the scene (UITEXT), which keeps its own font,
// size and colour. The engine has no text renderer, so TEXT_RENDERER shows nothing (said once).

#include "devtools/profiler/FrameRateTracker.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace KorvaEngine
{

class DebugFPSDisplay : public Orvel::Behaviour
{
    ORVEL_REFLECT(DebugFPSDisplay)
public:
    enum class EDisplayType : int
    {
        NULL_DISPLAY = 0,
        ONGUI = 1,
        UITEXT = 2,
        TEXT_RENDERER = 3,
    };
    enum class ETextAnchor : int
    {
        UPPER_LEFT,
        UPPER_CENTER,
        UPPER_RIGHT,
        MIDDLE_LEFT,
        MIDDLE_CENTER,
        MIDDLE_RIGHT,
        LOWER_LEFT,
        LOWER_CENTER,
        LOWER_RIGHT,
    };

    static constexpr const char* LOG_TAG = "[DebugFPSDisplay] ";
    static constexpr float FPS_MEASURE_PERIOD_DEFAULT = FrameRateTracker::MEASURE_PERIOD_DEFAULT;
    static constexpr int FPS_DECIMAL_PLACES_DEFAULT = 0;
    static constexpr ETextAnchor FPS_ONGUI_TEXT_POS_DEFAULT = ETextAnchor::UPPER_CENTER;
    static constexpr int FPS_ONGUI_FONT_SIZE_DEFAULT = 40;
    static constexpr glm::vec4 FPS_ONGUI_TEXT_COLOUR_DEFAULT{1.0f, 1.0f, 1.0f, 1.0f};
    /// Each anchor's position in screen fractions, y downward.
    static constexpr std::array<glm::vec2, 9> _sOnGuiTextPosNorm{{{0.0f, 0.0f},
                                                                  {0.5f, 0.0f},
                                                                  {1.0f, 0.0f},
                                                                  {0.0f, 0.5f},
                                                                  {0.5f, 0.5f},
                                                                  {1.0f, 0.5f},
                                                                  {0.0f, 1.0f},
                                                                  {0.5f, 1.0f},
                                                                  {1.0f, 1.0f}}};

    /// The rate with _decimalPlaces decimals (0 to 6).
    std::string_view _pCurrentFpsString();
    const FrameRateTracker& _pTracker() const { return _tracker; }
    void _pDecimalPlaces(int places) { _decimalPlaces = places; }
    EDisplayType _pDisplayType() const { return _displayType; }
    void _pDisplayType(EDisplayType type) { _displayType = type; }
    /// The UI text that UITEXT writes the rate into.
    void _pUiText(Orvel::Text* text) { _uiText = Orvel::Ref<Orvel::Text>(text); }
    /// Where the text's anchor point lies on a screen of the given size, in pixels.
    glm::vec2 TextPosition(float screenWidth, float screenHeight) const;

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;
    void OnGuiPass() override;

private:
    float _measurePeriod = FPS_MEASURE_PERIOD_DEFAULT;
    int _decimalPlaces = FPS_DECIMAL_PLACES_DEFAULT;
    EDisplayType _displayType = EDisplayType::ONGUI;
    ETextAnchor _onGuiTextPos = FPS_ONGUI_TEXT_POS_DEFAULT;
    glm::vec2 _onGuiTextPosAdjustNorm{0.0f, 0.0f};
    int _onGuiFontSize = FPS_ONGUI_FONT_SIZE_DEFAULT;
    glm::vec4 _onGuiTextColour = FPS_ONGUI_TEXT_COLOUR_DEFAULT;
    Orvel::Ref<Orvel::Text> _uiText;
    bool _warnedNoTarget = false;
    FrameRateTracker _tracker;
    char _fpsText[32] = {};
};

} // namespace KorvaEngine

template <> struct Orvel::EnumNames<KorvaEngine::DebugFPSDisplay::EDisplayType>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<KorvaEngine::DebugFPSDisplay::EDisplayType, const char*>> Names()
    {
        using E = KorvaEngine::DebugFPSDisplay::EDisplayType;
        return {{E::NULL_DISPLAY, "NULL"},
                {E::ONGUI, "ONGUI"},
                {E::UITEXT, "UITEXT"},
                {E::TEXT_RENDERER, "TEXT_RENDERER"}};
    }
};

template <> struct Orvel::EnumNames<KorvaEngine::DebugFPSDisplay::ETextAnchor>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<KorvaEngine::DebugFPSDisplay::ETextAnchor, const char*>> Names()
    {
        using E = KorvaEngine::DebugFPSDisplay::ETextAnchor;
        return {{E::UPPER_LEFT, "UpperLeft"},       {E::UPPER_CENTER, "UpperCenter"},
                {E::UPPER_RIGHT, "UpperRight"},     {E::MIDDLE_LEFT, "MiddleLeft"},
                {E::MIDDLE_CENTER, "MiddleCenter"}, {E::MIDDLE_RIGHT, "MiddleRight"},
                {E::LOWER_LEFT, "LowerLeft"},       {E::LOWER_CENTER, "LowerCenter"},
                {E::LOWER_RIGHT, "LowerRight"}};
    }
};
