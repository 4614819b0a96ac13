#pragma once
// A rotation that keeps its three rotated unit axes next to its quaternion, so code that reads the axes
// often does not rebuild them. A value: copies are independent. Default-made it is all zeros (quaternion
// included) until a constructor or SetIdentity sets it.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace Orvel
{
class Transform;
}

namespace KorvaEngine
{
class Rotation3d
{
public:
    static constexpr const char* LOG_TAG = "[Rotation3d] ";

    Rotation3d() = default;
    explicit Rotation3d(const glm::quat& quat);
    /// The scene object's world rotation.
    explicit Rotation3d(const Orvel::Transform& transform);

    // --- Rotation and axes ---

    const glm::quat& _pQuaternion() const { return _quat; }
    /// Sets the quaternion and recomputes the axes.
    void _pQuaternion(const glm::quat& quat);
    const glm::vec3& _pRight() const { return _right; }
    const glm::vec3& _pUp() const { return _up; }
    const glm::vec3& _pForward() const { return _forward; }
    /// Turns the rotation so its right axis is `right`, keeping up as near as it can. A zero or unusable
    /// axis is refused with a warning and changes nothing; the same holds for the other two setters.
    void _pRight(const glm::vec3& right);
    /// Turns the rotation so its up axis is `up`, keeping right as near as it can.
    void _pUp(const glm::vec3& up);
    /// Turns the rotation so its forward axis is `forward`, keeping up as near as it can.
    void _pForward(const glm::vec3& forward);
    /// The rows of the rotation matrix: (right.x, up.x, forward.x) and so on.
    glm::vec3 _pTransposedRight() const { return {_right.x, _up.x, _forward.x}; }
    glm::vec3 _pTransposedUp() const { return {_right.y, _up.y, _forward.y}; }
    glm::vec3 _pTransposedForward() const { return {_right.z, _up.z, _forward.z}; }
    /// Axis i (0 right, 1 up, 2 forward); the zero vector for any other i.
    glm::vec3 operator[](int i) const;
    /// Component j (0..2) of axis i; 0 outside those ranges.
    float operator()(int i, int j) const;

    // --- Operations ---

    void SetIdentity();
    glm::vec3 RotateVector(const glm::vec3& v) const;
    glm::vec3 InverseRotateVector(const glm::vec3& v) const;
    /// Recomputes the axes from the quaternion (the columns of its rotation matrix).
    void UpdateAxes();
    /// "[right,up,forward]".
    std::string ToString() const;

private:
    void SetLook(const glm::vec3& forward, const glm::vec3& up, const char* operation);

    glm::vec3 _right{0.0f};
    glm::vec3 _up{0.0f};
    glm::vec3 _forward{0.0f};
    glm::quat _quat{0.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace KorvaEngine
