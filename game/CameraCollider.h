#pragma once
// Deactivates whatever enters its trigger volume (keeps objects that reach the camera out of view).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

class CameraCollider : public Orvel::Behaviour
{
    ORVEL_REFLECT(CameraCollider)
public:
    void OnTriggerEnter(Orvel::Collider& other) override;
};
