#pragma once
// Keeps a ground-fog plane level with the camera rig along the runway: each frame its z follows the
// rig's, its x and y stay.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GroundFogMover : public Orvel::Behaviour
{
    ORVEL_REFLECT(GroundFogMover)
public:
    void OnFrameStep() override;

private:
    Orvel::Ref<Orvel::GameObject> _cameraRig;
};
