/*
 * Reads and turns a scene object's rotation through a handle that is looked up again on each
 * access. Getters go through Live and fall back to the identity or its axes. The axis setters work
 * out a forward and an up vector and hand them to SetLook, which asks MathHelper::LookRotation for
 * the quaternion and writes it to the transform. Setting the quaternion skips that step and stores
 * the value directly.
 */
#include "core/math/OrvelTransformRotationWrapper.h"

#include "core/math/MathHelper.h"
#include "core/math/VectorText.h"
#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <string>

namespace KorvaEngine
{
namespace
{
// The first component is w, so this is no rotation.
const glm::quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

// Keeps the owning object rather than the transform's address, so Live can tell when the object is
// gone.
OrvelTransformRotationWrapper::OrvelTransformRotationWrapper(Orvel::Transform& transform)
    : _transform(&transform.gameObject())
{
}

Orvel::Transform* OrvelTransformRotationWrapper::Live() const
{
    // Do not store the returned pointer: it is looked up anew so that a destroyed object is
    // noticed.
    Orvel::GameObject* object = _transform.Get();
    return object != nullptr ? &object->transform() : nullptr;
}

glm::quat OrvelTransformRotationWrapper::_pQuaternion() const
{
    const Orvel::Transform* transform = Live();
    return transform != nullptr ? transform->Rotation() : IDENTITY;
}

void OrvelTransformRotationWrapper::_pQuaternion(const glm::quat& value)
{
    Orvel::Transform* transform = Live();
    if (transform == nullptr)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "_pQuaternion: the object is gone");
        return;
    }
    transform->SetRotation(value);
}

glm::vec3 OrvelTransformRotationWrapper::_pRight() const
{
    const Orvel::Transform* transform = Live();
    return transform != nullptr ? transform->Right() : glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 OrvelTransformRotationWrapper::_pUp() const
{
    const Orvel::Transform* transform = Live();
    return transform != nullptr ? transform->Up() : glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 OrvelTransformRotationWrapper::_pForward() const
{
    const Orvel::Transform* transform = Live();
    return transform != nullptr ? transform->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

void OrvelTransformRotationWrapper::_pRight(const glm::vec3& value)
{
    // Recomputing up from forward and value makes both perpendicular to value, so the new right
    // axis points exactly along it. A value parallel to the current up gives a zero forward, which
    // SetLook refuses.
    const glm::vec3 forward = glm::cross(value, _pUp());
    SetLook(forward, glm::cross(forward, value), "_pRight");
}

void OrvelTransformRotationWrapper::_pUp(const glm::vec3& value)
{
    // Forward is perpendicular to value by construction, so LookRotation keeps value's direction
    // as up.
    SetLook(glm::cross(_pRight(), value), value, "_pUp");
}

void OrvelTransformRotationWrapper::_pForward(const glm::vec3& value)
{
    // A value parallel to the current up is still accepted: LookRotation then takes the shortest
    // turn.
    SetLook(value, _pUp(), "_pForward");
}

void OrvelTransformRotationWrapper::SetLook(const glm::vec3& forward, const glm::vec3& up,
                                            const char* operation)
{
    Orvel::Transform* transform = Live();
    if (transform == nullptr)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + operation + ": the object is gone");
        return;
    }
    glm::quat look;
    // look is only filled on success, so the transform must not be touched before this check.
    if (!MathHelper::LookRotation(forward, up, look))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + operation + ": no rotation looks along " +
                          KorvaEngine::ToString(forward) + ", unchanged");
        return;
    }
    transform->SetRotation(look);
}
} // namespace KorvaEngine
