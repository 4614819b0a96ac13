#pragma once
// On the main camera, a child of the camera rig: its pose inside the rig. Along the runway it sits low
// behind the player ball, so the chain and the next pickups are in view with the ball in the lower third;
// while the rig's follower holds the launch framing it rises above and behind the launch point and looks
// down on the whole Board. The pose blends between the two at _blendRate per second.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>

class CameraFollower;

class CameraFraming : public Orvel::Behaviour
{
    ORVEL_REFLECT(CameraFraming)
public:
    struct Pose
    {
        glm::vec3 position{0.0f};
        float pitch = 0.0f;
        float fieldOfView = 60.0f;
    };

    /// Puts the camera at the pose for a blend of 0 (runway) to 1 (launch).
    void Apply(float blend);
    float _pBlend() const { return _blend; }

    void OnFirstActive() override;
    void OnFrameStep() override;

private:
    glm::vec3 _runwayPosition{0.0f, 8.0f, -12.0f};
    float _runwayPitch = 16.0f;
    float _runwayFieldOfView = 60.0f;
    glm::vec3 _launchPosition{0.0f, 52.0f, 0.0f};
    float _launchPitch = 35.0f;
    float _launchFieldOfView = 55.0f;
    float _blendRate = 3.0f;

    float _blend = 0.0f;
    Orvel::Ref<CameraFollower> _follower;
};
