#pragma once
// How Rigidbody::AddForce and AddExplosionForce read their amount.

#include "engine/reflect/FieldCodec.h"

#include <array>
#include <utility>

namespace Orvel
{

enum class ForceMode
{
    /// A force in newtons, applied over the next physics step (accumulates until then).
    Force,
    /// A change of momentum, applied at once: the velocity changes by amount / mass.
    Impulse,
    /// A change of velocity, applied at once, whatever the mass.
    VelocityChange,
    /// An acceleration, applied over the next physics step, whatever the mass.
    Acceleration,
};

template <> struct EnumNames<ForceMode>
{
    static constexpr bool kDefined = true;
    static std::array<std::pair<ForceMode, const char*>, 4> Names()
    {
        return {{{ForceMode::Force, "Force"},
                 {ForceMode::Impulse, "Impulse"},
                 {ForceMode::VelocityChange, "VelocityChange"},
                 {ForceMode::Acceleration, "Acceleration"}}};
    }
};

} // namespace Orvel
