/*
 * Keeps a joint's settings and its membership in the physics world, but builds no constraint
 * itself. Enabling registers the joint, disabling or destroying it takes it out, and a changed
 * setting raises a flag that the world reads when it next syncs its joints.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace Orvel
{

Joint::Joint() = default;

Joint::~Joint()
{
    // The world clears this pointer when it is destroyed first, so either may go before the other.
    if (_world)
        _world->RemoveJoint(*this);
}

void Joint::OnEnabled()
{
    // Without a world nothing is lost: the world collects the enabled joints of the scene when it
    // is attached.
    if (PhysicsWorld* world = PhysicsWorld::Instance())
        world->AddJoint(*this);
}

void Joint::OnDisabled()
{
    if (_world)
        _world->RemoveJoint(*this);
}

Rigidbody* Joint::ConnectedBody() const { return _connectedBody.Get(); }

void Joint::SetConnectedBody(Rigidbody* body)
{
    _connectedBody = body;
    Changed();
}

bool Joint::SetAnchor(const glm::vec3& anchor)
{
    if (!IsFinite(anchor))
    {
        LogWarning("Joint '" + Name() + "': refused an anchor that is not finite");
        return false;
    }
    _anchor = anchor;
    Changed();
    return true;
}

void Joint::SetEnableCollision(bool enable)
{
    _enableCollision = enable;
    Changed();
}

// Several changes before a step cost one rebuild, since only the flag is set here.
void Joint::Changed() { _dirty = true; }

ORVEL_REGISTER_TYPE(Joint, Component)
{
    type.Field("connectedBody", &Joint::_connectedBody)
        .Property<glm::vec3>(
            "anchor", [](const Joint& j) { return j.Anchor(); }, [](Joint& j, glm::vec3 v) { j.SetAnchor(v); })
        .Property<bool>(
            "enableCollision", [](const Joint& j) { return j.EnableCollision(); },
            [](Joint& j, bool v) { j.SetEnableCollision(v); });
}

} // namespace Orvel
