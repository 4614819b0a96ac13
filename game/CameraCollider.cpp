/*
 * Switches off the whole game object behind a collider that enters, without filtering by tag or
 * type.
 */
#include "game/CameraCollider.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

ORVEL_REGISTER_PLAIN_TYPE(CameraCollider, Orvel::Behaviour);

void CameraCollider::OnTriggerEnter(Orvel::Collider& other)
{
    other.gameObject().SetActive(false);
}
