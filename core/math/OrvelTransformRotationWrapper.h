#pragma once
// Presents a scene object's world rotation as an IRotation3D: reads come from its transform, writes turn
// it. Holds a handle, so once the object is destroyed reads give the identity and writes do nothing
// (with a warning).

#include "core/math/IRotation3D.h"
#include "engine/scene/GameObject.h"

namespace KorvaEngine
{
class OrvelTransformRotationWrapper : public IRotation3D
{
public:
    static constexpr const char* LOG_TAG = "[OrvelTransformRotationWrapper] ";

    explicit OrvelTransformRotationWrapper(Orvel::Transform& transform);

    glm::quat _pQuaternion() const override;
    void _pQuaternion(const glm::quat& value) override;
    glm::vec3 _pRight() const override;
    void _pRight(const glm::vec3& value) override;
    glm::vec3 _pUp() const override;
    void _pUp(const glm::vec3& value) override;
    glm::vec3 _pForward() const override;
    void _pForward(const glm::vec3& value) override;

private:
    /// The transform, or null once its object is gone.
    Orvel::Transform* Live() const;
    /// Sets the world rotation to the look rotation; a zero or unusable axis changes nothing.
    void SetLook(const glm::vec3& forward, const glm::vec3& up, const char* operation);

    /// The object whose transform is adapted.
    Orvel::Ref<Orvel::GameObject> _transform;
};
} // namespace KorvaEngine
