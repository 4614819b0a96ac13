#pragma once
// What the game's components share without owning: the game enums, the persistent key names, sentinel
// and fraction constants, the aiming-pause flags, the pause and mute switches, and validation helpers.
// Everything is static; main thread only.

#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace GameDefines
{

class GlobalDefines
{
public:
    enum class eGameState : std::int32_t
    {
        TITLE_SCREEN = 0,
        GAME_START = 1,
        PLAYING = 2,
        GAMEOVER = 3,
        ZONE_COMPLETE = 4,
        COUNTDOWN = 5,
        RETRY = 6,
        LEVEL_COMPLETE = 7,
    };

    enum class eBallState : std::int32_t
    {
        ON_RUNWAY = 0,
        LAUNCHING = 1,
        LAUNCHED = 2,
        MOVING_LEVEL = 3,
    };

    enum class eBallType : std::int32_t
    {
        NORMAL = 0,
        EXPLOSIVE = 1,
    };

    enum class eSoundEffect : std::int32_t
    {
        PICKUP = 0,
        SHOOT = 1,
        BREAK = 2,
        FAIL = 3,
        LEVEL_COMPLETE = 4,
        EXPLOSIVE_BALL = 5,
    };

    static constexpr std::int32_t INVALID_INT = 9898989;
    static constexpr std::uint32_t INVALID_UID = 9898989u;
    static constexpr std::int32_t INVALID_ID = -1;
    static constexpr std::int32_t INVALID_INDEX = -1;
    static constexpr float INVALID_FLOAT = 98989896.0f;
    static constexpr std::int32_t DEBUG_TEXT_HIEGHT = 25;
    static constexpr float QUARTER = 0.25f;
    static constexpr float HALF = 0.5f;
    static constexpr float THREE_QUARTERS = 0.75f;
    static constexpr float THIRD = 1.0f / 3.0f;
    static constexpr float TWO_THIRDS = 2.0f / 3.0f;
    static constexpr const char* SAVE_VIRTUAL_LEVEL = "SAVE_VIRTUAL";
    static constexpr const char* SAVE_LEVEL = "SAVE_LEVEL";
    static constexpr const char* SAVE_BEST_SCORE = "BEST_SCORE";
    /// The preference written by the mute switch (1 sound on, 0 muted).
    static constexpr const char* SOUND_PREF_KEY = "sound";

    static inline const std::string DEFAULT_LANGUAGE = "EN";
    static inline const std::string EMPTY_STRING;
    static inline const std::string INVALID_STRING = "INVALID";

    /// The aiming pause before the first launch of a zone is running.
    static inline bool _pauseBeforeShoot = false;
    /// The aiming pause already happened in this zone.
    static inline bool _pauseOnce = false;

    // Pause and mute.
    static bool _pIsPaused() { return isPaused; }
    /// Stores the flag and freezes (time scale 0) or resumes (1) scaled time.
    static void _pIsPaused(bool paused);
    static bool _pIsMute() { return _isMute; }
    /// Stores the flag, sets the listener volume to 0 or 1, writes "sound" (0 or 1) without flushing and
    /// mutes or unmutes the sound facade's music.
    static void _pIsMute(bool mute);
    static bool _pUseLowMemGameplay() { return _lowMemGameplay; }
    static void _pUseLowMemGameplay(bool value) { _lowMemGameplay = value; }
    static constexpr bool _pProjectHasMpSupport() { return false; }

    // Validation.
    /// True when |a - b| is strictly below the tolerance.
    static bool IsApproximately(float a, float b, float tolerance);
    /// The float test on each of the three components.
    static bool IsApproximately(const glm::vec3& a, const glm::vec3& b, float tolerance);
    static bool IsValidString(std::string_view text) { return text != INVALID_STRING; }
    static bool IsValidInt(std::int32_t value) { return value != INVALID_INT; }
    static bool IsValidId(std::int32_t value) { return value != INVALID_ID; }
    static bool IsValidIndex(std::int32_t value) { return value != INVALID_INDEX; }
    static bool IsValidFloat(float value) { return value != INVALID_FLOAT; }

    /// The enum member whose name matches the text, ignoring case. On failure logs one error line and
    /// throws std::invalid_argument.
    template <typename T> static T ParseEnum(std::string_view text);

private:
    static inline bool isPaused = false;
    static inline bool _isMute = false;
    static inline bool _lowMemGameplay = false;
};

} // namespace GameDefines

// Member names of the game enums, for scene files and ParseEnum.
namespace Orvel
{
template <> struct EnumNames<GameDefines::GlobalDefines::eGameState>
{
    using E = GameDefines::GlobalDefines::eGameState;
    static constexpr bool kDefined = true;
    static constexpr std::string_view kTypeName = "eGameState";
    static constexpr std::array<std::pair<E, std::string_view>, 8> Names()
    {
        return {{{E::TITLE_SCREEN, "TITLE_SCREEN"},
                 {E::GAME_START, "GAME_START"},
                 {E::PLAYING, "PLAYING"},
                 {E::GAMEOVER, "GAMEOVER"},
                 {E::ZONE_COMPLETE, "ZONE_COMPLETE"},
                 {E::COUNTDOWN, "COUNTDOWN"},
                 {E::RETRY, "RETRY"},
                 {E::LEVEL_COMPLETE, "LEVEL_COMPLETE"}}};
    }
};

template <> struct EnumNames<GameDefines::GlobalDefines::eBallState>
{
    using E = GameDefines::GlobalDefines::eBallState;
    static constexpr bool kDefined = true;
    static constexpr std::string_view kTypeName = "eBallState";
    static constexpr std::array<std::pair<E, std::string_view>, 4> Names()
    {
        return {{{E::ON_RUNWAY, "ON_RUNWAY"},
                 {E::LAUNCHING, "LAUNCHING"},
                 {E::LAUNCHED, "LAUNCHED"},
                 {E::MOVING_LEVEL, "MOVING_LEVEL"}}};
    }
};

template <> struct EnumNames<GameDefines::GlobalDefines::eBallType>
{
    using E = GameDefines::GlobalDefines::eBallType;
    static constexpr bool kDefined = true;
    static constexpr std::string_view kTypeName = "eBallType";
    static constexpr std::array<std::pair<E, std::string_view>, 2> Names()
    {
        return {{{E::NORMAL, "NORMAL"}, {E::EXPLOSIVE, "EXPLOSIVE"}}};
    }
};

template <> struct EnumNames<GameDefines::GlobalDefines::eSoundEffect>
{
    using E = GameDefines::GlobalDefines::eSoundEffect;
    static constexpr bool kDefined = true;
    static constexpr std::string_view kTypeName = "eSoundEffect";
    static constexpr std::array<std::pair<E, std::string_view>, 6> Names()
    {
        return {{{E::PICKUP, "PICKUP"},
                 {E::SHOOT, "SHOOT"},
                 {E::BREAK, "BREAK"},
                 {E::FAIL, "FAIL"},
                 {E::LEVEL_COMPLETE, "LEVEL_COMPLETE"},
                 {E::EXPLOSIVE_BALL, "EXPLOSIVE_BALL"}}};
    }
};
} // namespace Orvel

namespace GameDefines
{
namespace Detail
{
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace Detail

template <typename T> T GlobalDefines::ParseEnum(std::string_view text)
{
    static_assert(Orvel::EnumNames<T>::kDefined, "ParseEnum needs the enum's names table");
    try
    {
        for (const auto& [value, name] : Orvel::EnumNames<T>::Names())
            if (Detail::EqualsIgnoringCase(name, text))
                return value;
        throw std::invalid_argument("Requested value '" + std::string(text) + "' was not found.");
    }
    catch (const std::exception& e)
    {
        Orvel::LogError(
            "GlobalDefines::ParseEnum - value passed is not a valid enum type. Value: " + std::string(text) +
            ", Enum: " + std::string(Orvel::EnumNames<T>::kTypeName) + ", Exeption: " + e.what());
        throw;
    }
}

} // namespace GameDefines
