#pragma once
// Finds the collider pairs that began touching in a step and delivers them afterwards: contacts through
// GameObject::SendContactBegin, trigger entries through SendTriggerEnter, to both parties (each party's
// collider object, and its body's object when that is another one). A pair is reported once per touching
// period. Everything is held by handles, so objects that a callback destroys or deactivates get no
// further calls. The buffers are kept between steps (no allocation once warm) (physics internals).

#include "engine/scene/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace Orvel
{
class Collider;
class Rigidbody;
class DynamicsWorld;
struct PhysicsProxy;

class ContactTracker
{
public:
    /// A new pair begins only when its shapes are at most this far apart (a period then lasts while
    /// the pair keeps any contact point, so resting contacts do not flicker).
    static constexpr float kBeginDistance = 0.005f;

    ContactTracker();

    /// Reads the contacts of the step just simulated and queues the pairs that began touching.
    void Gather(btCollisionDispatcher& dispatcher, const DynamicsWorld& world);
    /// Delivers the queued pairs; callbacks may deactivate or destroy anything.
    void Deliver();
    /// Forgets every touching pair (they begin again when next found).
    void Clear();
    int TouchingCount() const { return static_cast<int>(_previous.size()); }

private:
    struct PendingEvent
    {
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        Ref<Rigidbody> bodyA;
        Ref<Rigidbody> bodyB;
        /// Velocity of B relative to A at the point.
        glm::vec3 relativeVelocity{0.0f};
        glm::vec3 point{0.0f};
        /// From B toward A.
        glm::vec3 normal{0.0f};
        std::uint64_t key = 0;
        std::uint32_t order = 0;
        bool trigger = false;
    };

    void Consider(const btPersistentManifold& manifold, bool predictive);
    void DeliverSide(const PendingEvent& event, bool sideA);
    static Collider* ColliderOf(const PhysicsProxy& proxy, int childIndex);

    std::vector<std::uint64_t> _previous;
    std::vector<std::uint64_t> _current;
    std::vector<PendingEvent> _events;
    std::uint32_t _order = 0;
};

} // namespace Orvel
