/*
 * Turns a viewport point into a perspective ray and finds where that ray meets a plane.
 * ViewToWorldPositionOnPlane gets its ray from ViewportPointToRay and leaves the hit test to the
 * plane.
 */
#include "core/math/CameraUtils.h"

#include "core/math/ICamera.h"
#include "core/math/MathHelper.h"
#include "core/math/Plane.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace KorvaEngine
{
Ray CameraUtils::ViewportPointToRay(const ICamera& camera, const glm::vec2& viewPos)
{
    // A zero pixel height would divide by zero, so such a view counts as square.
    const float aspect = camera.PixelHeight() > 0 ? static_cast<float>(camera.PixelWidth()) /
                                                        static_cast<float>(camera.PixelHeight())
                                                  : 1.0f;
    // The field of view is the full vertical angle in degrees: 90 gives a tanHalf of 1.
    const float tanHalf = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    // The point on the plane one unit in front of the camera, in the camera's own axes.
    const glm::vec3 local{(2.0f * viewPos.x - 1.0f) * tanHalf * aspect, (2.0f * viewPos.y - 1.0f) * tanHalf,
                          1.0f};
    const glm::quat rotation = camera.Rotation();
    Ray ray;
    // local has a depth of 1, so scaling it by the near clip puts the origin exactly on the near
    // plane.
    ray.origin = camera.Position() + rotation * (local * camera.NearClip());
    ray.direction = MathHelper::SafeNormalize(rotation * local);
    return ray;
}

bool CameraUtils::ViewToWorldPositionOnPlane(const ICamera* camera, const glm::vec2& viewPos,
                                             const Plane& worldPlane, glm::vec3& worldPos)
{
    worldPos = glm::vec3(0.0f);
    if (camera == nullptr)
        return false;
    const Ray ray = ViewportPointToRay(*camera, viewPos);
    float distance = 0.0f;
    if (!worldPlane.Raycast(ray, distance))
        return false;
    worldPos = ray.GetPoint(distance);
    return true;
}
} // namespace KorvaEngine
