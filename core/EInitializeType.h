#pragma once
// When a framework component initialises itself.

#include "engine/reflect/FieldCodec.h"

#include <array>
#include <utility>

namespace KorvaEngine
{

enum class EInitializeType
{
    /// When the object is created.
    AWAKE = 0,
    /// Just before the object's first frame update.
    START = 1,
    /// The owner calls SafeInitialize or Initialize.
    MANUAL = 2,
    /// As a target of the start-up sequencer.
    INIT_FACADE = 3,
};

} // namespace KorvaEngine

namespace Orvel
{
template <> struct EnumNames<KorvaEngine::EInitializeType>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<KorvaEngine::EInitializeType, const char*>, 4>& Names()
    {
        using E = KorvaEngine::EInitializeType;
        static const std::array<std::pair<E, const char*>, 4> names{{{E::AWAKE, "AWAKE"},
                                                                     {E::START, "START"},
                                                                     {E::MANUAL, "MANUAL"},
                                                                     {E::INIT_FACADE, "INIT_FACADE"}}};
        return names;
    }
};
} // namespace Orvel
