/*
 * Keeps a quaternion and its three rotated axes in step. Changes to the quaternion end in
 * UpdateAxes, which derives the axes from it; the axis setters first go through SetLook to get a
 * new quaternion. Rotating vectors and indexing read the stored axes only, so any new code that
 * writes _quat must call UpdateAxes too.
 */
#include "core/math/Rotation3d.h"

#include "core/math/MathHelper.h"
#include "core/math/VectorText.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace KorvaEngine
{
Rotation3d::Rotation3d(const glm::quat& quat) : _quat(quat)
{
    UpdateAxes();
}

Rotation3d::Rotation3d(const Orvel::Transform& transform) : Rotation3d(transform.Rotation()) {}

void Rotation3d::_pQuaternion(const glm::quat& quat)
{
    _quat = quat;
    UpdateAxes();
}

void Rotation3d::_pRight(const glm::vec3& right)
{
    // Uses the stored up to find forward, then rebuilds up so that right keeps the requested
    // direction. A right parallel to the old up gives a zero forward and is refused.
    const glm::vec3 forward = glm::cross(right, _up);
    SetLook(forward, glm::cross(forward, right), "_pRight");
}

void Rotation3d::_pUp(const glm::vec3& up)
{
    SetLook(glm::cross(_right, up), up, "_pUp");
}

void Rotation3d::_pForward(const glm::vec3& forward)
{
    SetLook(forward, _up, "_pForward");
}

void Rotation3d::SetLook(const glm::vec3& forward, const glm::vec3& up, const char* operation)
{
    glm::quat look;
    // On refusal neither the quaternion nor the axes have been touched, so they still match.
    if (!MathHelper::LookRotation(forward, up, look))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + operation + ": no rotation looks along " +
                          KorvaEngine::ToString(forward) + ", unchanged");
        return;
    }
    _quat = look;
    UpdateAxes();
}

glm::vec3 Rotation3d::operator[](int i) const
{
    switch (i)
    {
    case 0:
        return _right;
    case 1:
        return _up;
    case 2:
        return _forward;
    default:
        return glm::vec3(0.0f);
    }
}

float Rotation3d::operator()(int i, int j) const
{
    // Checked here because indexing a glm vector out of range is not allowed; a bad i is already
    // covered by the zero vector from operator[].
    if (j < 0 || j > 2)
        return 0.0f;
    return (*this)[i][j];
}

void Rotation3d::SetIdentity()
{
    _pQuaternion(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

glm::vec3 Rotation3d::RotateVector(const glm::vec3& v) const
{
    return v.x * _right + v.y * _up + v.z * _forward;
}

// Multiplies by the transposed matrix, which is the inverse only while the quaternion has unit
// length. Each result component is the dot product of v with one axis.
glm::vec3 Rotation3d::InverseRotateVector(const glm::vec3& v) const
{
    return v.x * _pTransposedRight() + v.y * _pTransposedUp() + v.z * _pTransposedForward();
}

// Expands the quaternion into matrix columns without normalising it, so a non-unit quaternion
// gives skewed lengths. With y = w = 0.7071, a quarter turn about up, right becomes (0, 0, -1) and
// forward (1, 0, 0).
void Rotation3d::UpdateAxes()
{
    const float x = _quat.x;
    const float y = _quat.y;
    const float z = _quat.z;
    const float w = _quat.w;
    _right = {1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y + 2.0f * w * z, 2.0f * x * z - 2.0f * w * y};
    _up = {2.0f * x * y - 2.0f * w * z, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z + 2.0f * w * x};
    _forward = {2.0f * x * z + 2.0f * w * y, 2.0f * y * z - 2.0f * w * x, 1.0f - 2.0f * x * x - 2.0f * y * y};
}

std::string Rotation3d::ToString() const
{
    return "[" + KorvaEngine::ToString(_right) + "," + KorvaEngine::ToString(_up) + "," +
           KorvaEngine::ToString(_forward) + "]";
}
} // namespace KorvaEngine
