#pragma once
// When a component that can run at several moments of the frame does its work.

#include "engine/reflect/FieldCodec.h"

#include <array>
#include <utility>

namespace KorvaEngine
{
enum class EUpdateType : int
{
    /// Once per frame, with the frame's step.
    UPDATE = 0,
    /// Once per physics step, with the physics step.
    FIXED_UPDATE = 1,
    /// After every frame update, with the frame's step.
    LATE_UPDATE = 2,
    /// Only when its owner asks.
    MANUAL = 3,
};
} // namespace KorvaEngine

template <> struct Orvel::EnumNames<KorvaEngine::EUpdateType>
{
    static constexpr bool kDefined = true;
    static std::array<std::pair<KorvaEngine::EUpdateType, const char*>, 4> Names()
    {
        using E = KorvaEngine::EUpdateType;
        return {{{E::UPDATE, "UPDATE"},
                 {E::FIXED_UPDATE, "FIXED_UPDATE"},
                 {E::LATE_UPDATE, "LATE_UPDATE"},
                 {E::MANUAL, "MANUAL"}}};
    }
};
