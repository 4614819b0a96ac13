/*
 * Copies only the z of the camera rig into its own position each frame; while no rig resolves, the
 * plane stays put.
 */
#include "game/GroundFogMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ORVEL_REGISTER_TYPE(GroundFogMover, Orvel::Behaviour)
{
    type.Field("_cameraRig", &GroundFogMover::_cameraRig);
}

void GroundFogMover::OnFrameStep()
{
    const Orvel::GameObject* rig = _cameraRig.Get();
    if (!rig)
        return;
    glm::vec3 position = transform().Position();
    position.z = rig->transform().Position().z;
    transform().SetPosition(position);
}
