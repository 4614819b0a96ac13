#pragma once
// A rigid 3D transform (position and rotation, no scale) held by value, for carrying points, directions,
// extents and bounds without a scene object. Default-made it is all zeros until a constructor or
// SetIdentity sets it.

#include "core/math/Rotation3d.h"

#include <glm/vec3.hpp>

#include <string>

class SimpleTransform
{
public:
    SimpleTransform() = default;
    SimpleTransform(const glm::vec3& position, const glm::quat& rotation);
    /// The scene object's world position and rotation; also converts implicitly.
    SimpleTransform(const Orvel::Transform& transform);

    // --- Placement ---

    const glm::vec3& position() const { return _position; }
    void position(const glm::vec3& value) { _position = value; }
    const glm::quat& rotation() const { return _rotation._pQuaternion(); }
    /// Sets the rotation and recomputes its axes.
    void rotation(const glm::quat& value) { _rotation._pQuaternion(value); }
    const glm::vec3& right() const { return _rotation._pRight(); }
    const glm::vec3& up() const { return _rotation._pUp(); }
    const glm::vec3& forward() const { return _rotation._pForward(); }
    const KorvaEngine::Rotation3d& rotation3d() const { return _rotation; }
    /// Axis i (0 right, 1 up, 2 forward); the zero vector for any other i.
    glm::vec3 operator[](int i) const { return _rotation[i]; }
    /// Component j (0..2) of axis i; 0 outside those ranges.
    float operator()(int i, int j) const { return _rotation(i, j); }

    // --- Mapping ---

    /// Position zero, identity rotation.
    void SetIdentity();
    glm::vec3 TransformPoint(const glm::vec3& p) const { return _position + _rotation.RotateVector(p); }
    glm::vec3 TransformDirection(const glm::vec3& d) const { return _rotation.RotateVector(d); }
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const
    {
        return _rotation.InverseRotateVector(p - _position);
    }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return _rotation.InverseRotateVector(d); }
    /// "[right,up,forward,position]".
    std::string ToString() const;

private:
    glm::vec3 _position{0.0f};
    KorvaEngine::Rotation3d _rotation;
};
