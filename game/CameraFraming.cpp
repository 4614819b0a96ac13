/*
 * Eases the camera between a runway pose and a launch pose. OnFrameStep moves _blend linearly
 * toward the goal set by the parent CameraFollower's flag, and Apply shapes that value and writes
 * local position, pitch and field of view. Since _blend persists between frames, a change of goal
 * halfway turns back from the present pose.
 */
#include "game/CameraFraming.h"

#include "game/CameraFollower.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(CameraFraming, Orvel::Behaviour)
{
    type.Field("_runwayPosition", &CameraFraming::_runwayPosition)
        .Field("_runwayPitch", &CameraFraming::_runwayPitch)
        .Field("_runwayFieldOfView", &CameraFraming::_runwayFieldOfView)
        .Field("_launchPosition", &CameraFraming::_launchPosition)
        .Field("_launchPitch", &CameraFraming::_launchPitch)
        .Field("_launchFieldOfView", &CameraFraming::_launchFieldOfView)
        .Field("_blendRate", &CameraFraming::_blendRate);
}

void CameraFraming::OnFirstActive()
{
    _follower = gameObject().GetComponentInParent<CameraFollower>();
    _blend = 0.0f;
    Apply(_blend);
}

void CameraFraming::OnFrameStep()
{
    const CameraFollower* follower = _follower.Get();
    // A missing follower counts as not launching.
    const float goal = follower && follower->_pIsLaunching() ? 1.0f : 0.0f;
    // A negative rate counts as 0, which freezes the blend; at the default of 3 a full change
    // takes a third of a second.
    const float step = std::max(0.0f, _blendRate) * Orvel::Time::deltaTime();
    if (_blend < goal)
        _blend = std::min(goal, _blend + step);
    else if (_blend > goal)
        _blend = std::max(goal, _blend - step);
    Apply(_blend);
}

void CameraFraming::Apply(float blend)
{
    const float t = std::clamp(blend, 0.0f, 1.0f);
    // Smooth at both ends: the camera eases out of one pose and into the other.
    const float s = t * t * (3.0f - 2.0f * t);
    // Halfway, s is 0.5 and the defaults give height 30, pitch 25.5 and field of view 57.5.
    transform().SetLocalPosition(glm::mix(_runwayPosition, _launchPosition, s));
    transform().SetLocalEulerAngles(glm::vec3(glm::mix(_runwayPitch, _launchPitch, s), 0.0f, 0.0f));
    if (Orvel::Camera* camera = gameObject().GetComponent<Orvel::Camera>())
        camera->SetFieldOfView(glm::mix(_runwayFieldOfView, _launchFieldOfView, s));
}
