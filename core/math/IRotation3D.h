#pragma once
// A rotation seen through its quaternion and its three unit axes, whoever stores it.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace KorvaEngine
{
class IRotation3D
{
public:
    virtual ~IRotation3D() = default;

    virtual glm::quat _pQuaternion() const = 0;
    virtual void _pQuaternion(const glm::quat& value) = 0;
    virtual glm::vec3 _pRight() const = 0;
    /// Turns the rotation so its right axis is value, keeping up as near as it can.
    virtual void _pRight(const glm::vec3& value) = 0;
    virtual glm::vec3 _pUp() const = 0;
    /// Turns the rotation so its up axis is value, keeping right as near as it can.
    virtual void _pUp(const glm::vec3& value) = 0;
    virtual glm::vec3 _pForward() const = 0;
    /// Turns the rotation so its forward axis is value, keeping up as near as it can.
    virtual void _pForward(const glm::vec3& value) = 0;
};
} // namespace KorvaEngine
