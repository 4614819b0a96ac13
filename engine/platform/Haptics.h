#pragma once
// Haptic feedback of seven kinds. With the game-controller layer up and a gamepad that can rumble
// attached, each kind plays a short rumble pattern on it; otherwise the request becomes one ordinary log
// line. Never initialises the controller layer itself and never fails loudly. Main thread only.

#include <cstdint>

namespace Orvel
{

class Haptics
{
public:
    static constexpr const char* LOG_TAG = "[Haptics] ";

    enum class Kind
    {
        SELECTION,
        SUCCESS,
        WARNING,
        FAILURE,
        LIGHT_IMPACT,
        MEDIUM_IMPACT,
        HEAVY_IMPACT,
    };
    static constexpr int KIND_COUNT = 7;

    /// Motor strengths (0..65535) and length of one kind's rumble.
    struct Pattern
    {
        std::uint16_t lowFrequency = 0;
        std::uint16_t highFrequency = 0;
        std::uint32_t durationMs = 0;
    };

    /// Plays the feedback; true when a gamepad rumbled, false when it only logged.
    static bool Trigger(Kind kind);
    /// A gamepad that can rumble is attached (false while the controller layer is down).
    static bool IsAvailable();
    static Pattern PatternOf(Kind kind);
    static const char* KindName(Kind kind);
    /// Closes the gamepad opened for rumble; call before shutting the controller layer down.
    static void Release();
};

} // namespace Orvel
