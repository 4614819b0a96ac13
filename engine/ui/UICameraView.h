#pragma once
// What the UI needs to know of a camera that a canvas is drawn in front of: where it is, where it looks
// (+z of its rotation, as Transform::Forward), its lens and its part of the screen in pixels. A camera
// object is read through its Camera component (an object without one is read as a 60-degree
// perspective lens over the whole screen); a resolver can be installed to read cameras differently.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orvel
{
class GameObject;

struct UICameraView
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// The camera's part of the screen: bottom-left pixel and size.
    glm::vec2 pixelOrigin{0.0f, 0.0f};
    glm::vec2 pixelSize{540.0f, 960.0f};

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }

    /// Pixels from the bottom-left corner, and z = distance along the view direction (<= 0: behind).
    glm::vec3 WorldToScreen(const glm::vec3& world) const;
    /// The ray through a screen point: from the camera (perspective) or from the view plane
    /// (orthographic), with a unit direction.
    void ScreenRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;

    using Resolver = std::function<bool(const GameObject& cameraObject, UICameraView& out)>;
    /// Fills out from a camera object; false when there is no object (or the resolver refuses it).
    static bool Resolve(const GameObject* cameraObject, UICameraView& out);
    /// Installs how camera objects are read (an empty resolver restores the default).
    static void SetResolver(Resolver resolver);
};

} // namespace Orvel
