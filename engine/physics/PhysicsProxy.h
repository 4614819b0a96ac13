#pragma once
// What the physics world knows about one Bullet collision object while filtering and reporting: whose it
// is, how it moves, its layer and whether it is a trigger. Each body and each stand-alone collider owns
// one; the Bullet object's user pointer points at it (physics internals).

#include <cstdint>

namespace Orvel
{
class Rigidbody;
class Collider;

enum class Mobility : std::uint8_t
{
    Static,
    Kinematic,
    Dynamic,
};

struct PhysicsProxy
{
    /// The body the object belongs to, or null for a static collider.
    Rigidbody* body = nullptr;
    /// The one collider of the object, or null for a body built from several (see ColliderAt).
    Collider* collider = nullptr;
    int layer = 0;
    Mobility mobility = Mobility::Static;
    bool trigger = false;
};

} // namespace Orvel
