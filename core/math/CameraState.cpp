/*
 * Moves placement and lens values between a camera and a snapshot, and interpolates between two
 * snapshots. Lerp changes this state alone, so CopyTo must follow before a camera shows the blend.
 */
#include "core/math/CameraState.h"

#include "core/math/ICamera.h"

#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>

#include <cmath>

namespace KorvaEngine
{
CameraState::CameraState(const ICamera& camera)
{
    CopyFrom(camera);
}

void CameraState::CopyFrom(const ICamera& camera)
{
    _position = camera.Position();
    _rotation = camera.Rotation();
    _nearClip = camera.NearClip();
    _farClip = camera.FarClip();
    _fieldOfView = camera.FieldOfView();
}

void CameraState::CopyFrom(const CameraState& state)
{
    *this = state;
}

void CameraState::CopyTo(ICamera& camera) const
{
    camera.SetPosition(_position);
    camera.SetRotation(_rotation);
    camera.SetNearClip(_nearClip);
    camera.SetFarClip(_farClip);
    camera.SetFieldOfView(_fieldOfView);
}

void CameraState::Lerp(const CameraState& start, const CameraState& end, float t)
{
    // A NaN t counts as 0 rather than spreading into the camera.
    const float s = std::isnan(t) ? 0.0f : glm::clamp(t, 0.0f, 1.0f);
    // With s = 0.25, a field of view going from 60 to 40 gives 60 + (-20) * 0.25 = 55.
    const auto mix = [s](float a, float b) { return a + (b - a) * s; };
    const glm::vec3 position = start._position + (end._position - start._position) * s;
    const glm::quat rotation = glm::slerp(start._rotation, end._rotation, s);
    const float nearClip = mix(start._nearClip, end._nearClip);
    const float farClip = mix(start._farClip, end._farClip);
    const float fieldOfView = mix(start._fieldOfView, end._fieldOfView);
    // Members are written after all five results are computed, so start or end is still read
    // unchanged when it is this same object.
    _position = position;
    _rotation = rotation;
    _nearClip = nearClip;
    _farClip = farClip;
    _fieldOfView = fieldOfView;
}
} // namespace KorvaEngine
