#pragma once
// A snapshot of a camera's placement and lens (world position and rotation, near and far clip distances,
// field of view) that can be copied from and to a camera and blended between two snapshots. A value:
// copies are independent.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace KorvaEngine
{
class ICamera;

class CameraState
{
public:
    static constexpr const char* LOG_TAG = "[CameraState] ";

    CameraState() = default;
    /// The camera's current values; also converts implicitly.
    CameraState(const ICamera& camera);
    CameraState(const CameraState& other) = default;
    CameraState& operator=(const CameraState& other) = default;

    // --- Values ---

    const glm::vec3& _pPosition() const { return _position; }
    void _pPosition(const glm::vec3& value) { _position = value; }
    const glm::quat& _pRotation() const { return _rotation; }
    void _pRotation(const glm::quat& value) { _rotation = value; }
    float _pNearClip() const { return _nearClip; }
    void _pNearClip(float value) { _nearClip = value; }
    float _pFarClip() const { return _farClip; }
    void _pFarClip(float value) { _farClip = value; }
    float _pFieldOfView() const { return _fieldOfView; }
    void _pFieldOfView(float value) { _fieldOfView = value; }

    // --- Copying and blending ---

    void CopyFrom(const ICamera& camera);
    void CopyFrom(const CameraState& state);
    /// Writes position, rotation, near clip, far clip and field of view to the camera, in that order.
    void CopyTo(ICamera& camera) const;
    /// Becomes the blend of start and end at t (clamped to 0..1): positions and lens values linearly,
    /// rotations spherically the short way round. start or end may be this state.
    void Lerp(const CameraState& start, const CameraState& end, float t);

private:
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    float _fieldOfView = 60.0f;
};
} // namespace KorvaEngine
