/*
 * Holds a camera's validated lens settings and converts points between world, camera, viewport and
 * screen space. World points go into camera space, where +z is forward, then to a 0..1 viewport
 * and then to the pixels of the camera's rectangle; the reverse path undoes each step. The z of a
 * viewport or screen point is the depth along the camera's forward axis in world units, not a 0..1
 * depth. The matrices use the same lens values and aspect, so drawn and computed positions agree.
 * Being enabled puts the camera in the render registry, which Main searches.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/render/DrawPoses.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/window/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace Orvel
{
namespace
{
/// Keeps a division by the distance in front of the camera finite for points in its plane.
constexpr float kMinimumDepth = 1e-6f;

float SafeDepth(float z)
{
    // Keeps the sign, so a point just behind the camera is still projected as behind it; exactly 0
    // counts as in front.
    return std::fabs(z) < kMinimumDepth ? (z < 0.0f ? -kMinimumDepth : kMinimumDepth) : z;
}
} // namespace

ORVEL_REGISTER_TYPE(Camera, Component)
{
    // Values with a valid range are properties that go through the setters, so loaded data meets
    // the same checks as code and a rejected value leaves the old one in place. The plain fields
    // accept whatever decodes.
    type.Property<float>(
            "_fieldOfView", [](const Camera& c) { return c.FieldOfView(); },
            [](Camera& c, float v) { c.SetFieldOfView(v); })
        .Property<float>(
            "_nearClipPlane", [](const Camera& c) { return c.NearClipPlane(); },
            [](Camera& c, float v) { c.SetClipPlanes(v, c.FarClipPlane()); })
        .Property<float>(
            "_farClipPlane", [](const Camera& c) { return c.FarClipPlane(); },
            [](Camera& c, float v) { c.SetClipPlanes(c.NearClipPlane(), v); })
        .Field("_orthographic", &Camera::_orthographic)
        .Property<float>(
            "_orthographicSize", [](const Camera& c) { return c.OrthographicSize(); },
            [](Camera& c, float v) { c.SetOrthographicSize(v); })
        .Field("_backgroundColor", &Camera::_backgroundColor)
        .Field("_clearFlags", &Camera::_clearFlags)
        .Field("_depth", &Camera::_depth)
        .Field("_cullingMask", &Camera::_cullingMask)
        .Property<glm::vec4>(
            "_rect", [](const Camera& c) { return c.Rect(); }, [](Camera& c, glm::vec4 v) { c.SetRect(v); });
}

Camera::~Camera()
{
    // The registry holds raw pointers, so the camera must leave it before its memory goes, whether
    // or not OnDisabled ran.
    RenderRegistry::Remove(*this);
}

void Camera::OnEnabled()
{
    RenderRegistry::Add(*this);
}
void Camera::OnDisabled()
{
    RenderRegistry::Remove(*this);
}

Camera* Camera::Main()
{
    // Only registered, that is enabled, cameras are considered, and the first match in registry
    // order wins if several carry the tag.
    for (Camera* camera : RenderRegistry::Cameras())
        if (camera->gameObject().CompareTag(kMainCameraTag))
            return camera;
    return nullptr;
}

bool Camera::SetFieldOfView(float degrees)
{
    // At 0 the tangent of the half angle is 0 and the projection divides by it; towards 180 it
    // grows without bound. The test is written as a negated range so that NaN, which fails each
    // comparison, is rejected too.
    if (!(degrees > 0.0f && degrees < 180.0f))
    {
        LogError("Camera: field of view must be between 0 and 180 degrees, got " + std::to_string(degrees));
        return false;
    }
    _fieldOfView = degrees;
    return true;
}

bool Camera::SetClipPlanes(float nearPlane, float farPlane)
{
    // Both planes are checked as a pair, and neither changes on failure. An infinite far plane
    // would put NaN into the depth terms of the projection matrix.
    if (!(nearPlane > 0.0f && farPlane > nearPlane && std::isfinite(farPlane)))
    {
        LogError("Camera: clip planes need 0 < near < far, got " + std::to_string(nearPlane) + " and " +
                 std::to_string(farPlane));
        return false;
    }
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
    return true;
}

bool Camera::SetOrthographicSize(float size)
{
    if (!(size > 0.0f && std::isfinite(size)))
    {
        LogError("Camera: orthographic size must be above 0, got " + std::to_string(size));
        return false;
    }
    _orthographicSize = size;
    return true;
}

bool Camera::SetRect(const glm::vec4& rect)
{
    // x and y are the lower corner, z and w the size, as fractions of the screen. The small
    // tolerance lets rectangles that meet the edge pass when their float sum rounds slightly above
    // 1.
    const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.z > 0.0f && rect.w > 0.0f &&
                        rect.x + rect.z <= 1.0f + 1e-6f && rect.y + rect.w <= 1.0f + 1e-6f;
    if (!inside)
    {
        LogError("Camera: the rectangle must lie within 0..1 and not be empty");
        return false;
    }
    _rect = rect;
    return true;
}

int Camera::PixelX() const
{
    return static_cast<int>(std::lround(_rect.x * static_cast<float>(Screen::Width())));
}
int Camera::PixelY() const
{
    return static_cast<int>(std::lround(_rect.y * static_cast<float>(Screen::Height())));
}

int Camera::PixelWidth() const
{
    // At least one pixel, so Aspect and the screen conversions never divide by 0, even with a
    // zero-sized screen: 0.001 of 400 pixels rounds to 0 and becomes 1.
    return std::max(1, static_cast<int>(std::lround(_rect.z * static_cast<float>(Screen::Width()))));
}

int Camera::PixelHeight() const
{
    return std::max(1, static_cast<int>(std::lround(_rect.w * static_cast<float>(Screen::Height()))));
}

float Camera::Aspect() const
{
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::vec3 Camera::CameraToViewport(const glm::vec3& local) const
{
    float nx, ny;
    if (_orthographic)
    {
        // The orthographic size is half the view's height, so dividing by it maps the visible
        // range to -1..1.
        nx = local.x / (_orthographicSize * Aspect());
        ny = local.y / _orthographicSize;
    }
    else
    {
        // At depth z the view's half height is z * tanHalf. With a 90 degree field of view and
        // aspect 2, the point (2, 1, 2) gives nx = 2 / 4 and ny = 1 / 2, so the viewport point is
        // (0.75, 0.75, 2).
        const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
        const float z = SafeDepth(local.z);
        nx = local.x / (z * tanHalf * Aspect());
        ny = local.y / (z * tanHalf);
    }
    // Depth is passed on unmodified, not the SafeDepth value, so callers can recognise a point
    // behind the camera by its negative z.
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ViewportToCamera(const glm::vec3& viewport) const
{
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float z = viewport.z;
    if (_orthographic)
        return {nx * _orthographicSize * Aspect(), ny * _orthographicSize, z};
    // Reverses CameraToViewport: (0.75, 0.75, 2) with a 90 degree field of view and aspect 2 gives
    // back (2, 1, 2). A perspective point at depth 0 collapses to the camera's own position.
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    return {nx * tanHalf * Aspect() * z, ny * tanHalf * z, z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    const Transform& t = transform();
    // Uses position and rotation but not scale, as ViewMatrix does; a scaled camera object would
    // otherwise give points that differ from the drawn image.
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    return CameraToViewport(local);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const
{
    const Transform& t = transform();
    return t.Position() + t.Rotation() * ViewportToCamera(viewport);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec3 v = WorldToViewportPoint(world);
    return {static_cast<float>(PixelX()) + v.x * static_cast<float>(PixelWidth()),
            static_cast<float>(PixelY()) + v.y * static_cast<float>(PixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    // Subtracts the rectangle's pixel origin first, so the input is in whole-screen pixels even
    // for a camera that covers only part of the screen.
    const glm::vec3 v((screen.x - static_cast<float>(PixelX())) / static_cast<float>(PixelWidth()),
                      (screen.y - static_cast<float>(PixelY())) / static_cast<float>(PixelHeight()),
                      screen.z);
    return ViewportToWorldPoint(v);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    const Transform& t = transform();
    const glm::vec3 v((screen.x - static_cast<float>(PixelX())) / static_cast<float>(PixelWidth()),
                      (screen.y - static_cast<float>(PixelY())) / static_cast<float>(PixelHeight()),
                      _nearClipPlane);
    Ray ray;
    // The ray starts on the near plane, so things between the camera and that plane, which are not
    // drawn, are not hit either.
    ray.origin = ViewportToWorldPoint(v);
    // Orthographic rays are parallel. Perspective rays fan out from the camera: the camera-space
    // point at depth 1 is also the offset from the camera, so it is only rotated, without adding
    // the position.
    if (_orthographic)
        ray.direction = t.Forward();
    else
        ray.direction = glm::normalize(t.Rotation() * ViewportToCamera(glm::vec3(v.x, v.y, 1.0f)));
    return ray;
}

glm::mat4 Camera::ViewMatrix() const
{
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Camera space looks along +z; OpenGL's eye space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::DrawnViewMatrix() const
{
    // Since inverse(C * pose) equals inverse(pose) * inverse(C), this is the view from the
    // camera's pose with the correction C applied in world space. The point conversions above use
    // the uncorrected pose.
    return ViewMatrix() * glm::inverse(DrawPoses::Correction(transform()));
}

glm::mat4 Camera::ProjectionMatrix() const
{
    if (_orthographic)
    {
        // Half extents: size 5 with aspect 2 shows an area 20 wide and 10 high.
        const float h = _orthographicSize, w = _orthographicSize * Aspect();
        return glm::ortho(-w, w, -h, h, _nearClipPlane, _farClipPlane);
    }
    // The field of view is the vertical angle; the horizontal one follows from the aspect.
    return glm::perspective(glm::radians(_fieldOfView), Aspect(), _nearClipPlane, _farClipPlane);
}

} // namespace Orvel
