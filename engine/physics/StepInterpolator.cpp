/*
 * Enrols the component with the physics world while it is enabled; without a world, enabling does
 * nothing. The destructor withdraws it too if _world is still set.
 */
#include "engine/physics/StepInterpolator.h"

#include "engine/physics/PhysicsWorld.h"

namespace Orvel
{

ORVEL_REGISTER_PLAIN_TYPE(StepInterpolator, Component);

StepInterpolator::~StepInterpolator()
{
    if (_world)
        _world->RemoveInterpolator(*this);
}

void StepInterpolator::OnEnabled()
{
    if (PhysicsWorld* world = PhysicsWorld::Instance())
        world->AddInterpolator(*this);
}

void StepInterpolator::OnDisabled()
{
    if (_world)
        _world->RemoveInterpolator(*this);
}

} // namespace Orvel
