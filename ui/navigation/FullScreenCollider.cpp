/*
 * Caches the object's collider in Initialise and answers the active query from its current state;
 * before that call, or once the collider is gone, the surface counts as inactive.
 */
#include "ui/navigation/FullScreenCollider.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

ORVEL_REGISTER_TYPE(FullScreenCollider, Orvel::Behaviour) {}

void FullScreenCollider::Initialise()
{
    _collider = gameObject().GetComponent<Orvel::Collider>();
    _isInitialized = true;
}

bool FullScreenCollider::_pIsActive() const
{
    const Orvel::Collider* collider = _collider.Get();
    return _isInitialized && collider && collider->Enabled() && gameObject().ActiveInHierarchy();
}
