#pragma once
// Where points of a camera's view land in the world.

#include "engine/scene/Ray.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace KorvaEngine
{
using Ray = Orvel::Ray;
class ICamera;
class Plane;

class CameraUtils
{
public:
    /// The ray from the camera's near plane through the viewport point viewPos ((0, 0) bottom left, (1, 1)
    /// top right) of its perspective view.
    static Ray ViewportPointToRay(const ICamera& camera, const glm::vec2& viewPos);
    /// Where the ray through viewPos meets worldPlane in front of the camera. False with worldPos zero
    /// without a camera, for a ray parallel to the plane or a plane behind the camera.
    static bool ViewToWorldPositionOnPlane(const ICamera* camera, const glm::vec2& viewPos,
                                           const Plane& worldPlane, glm::vec3& worldPos);
};
} // namespace KorvaEngine
