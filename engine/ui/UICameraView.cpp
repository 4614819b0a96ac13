/*
 * Maps points between world space and screen pixels for one snapshot of a camera. Resolve fills
 * the snapshot from a camera object, or leaves the whole job to an installed resolver.
 * WorldToScreen and ScreenRay then use only the stored values, passing through coordinates that
 * run from -1 to 1 across the camera's pixel rectangle.
 */
#include "engine/ui/UICameraView.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/window/Screen.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
UICameraView::Resolver& CurrentResolver()
{
    // A function-local static is made on first use, so a resolver can be installed even while
    // other static objects are being set up.
    static UICameraView::Resolver resolver;
    return resolver;
}

float HalfHeightAtUnitDistance(const UICameraView& v)
{
    // Half the view's height one unit ahead: a field of view of 90 gives tan(45 degrees) = 1. The
    // clamp keeps the result finite and above zero, since WorldToScreen divides by it.
    return std::tan(glm::radians(std::clamp(v.fieldOfView, 0.01f, 179.0f)) * 0.5f);
}

float Aspect(const UICameraView& v) { return v.pixelSize.y > 0.0f ? v.pixelSize.x / v.pixelSize.y : 1.0f; }
} // namespace

glm::vec3 UICameraView::WorldToScreen(const glm::vec3& world) const
{
    const glm::vec3 c = glm::inverse(rotation) * (world - position);
    const float aspect = Aspect(*this);
    glm::vec2 ndc;
    if (orthographic)
    {
        const float h = orthographicSize > 0.0f ? orthographicSize : 1.0f;
        ndc = {c.x / (h * aspect), c.y / h};
    }
    else
    {
        const float t = HalfHeightAtUnitDistance(*this);
        // Keeps a point level with the camera from dividing by zero. A point behind keeps its
        // negative depth, which mirrors x and y, so check the returned z before using the pixels.
        const float z = std::fabs(c.z) > 1e-6f ? c.z : 1e-6f;
        ndc = {c.x / (z * t * aspect), c.y / (z * t)};
    }
    // With an origin of 0 and a width of 540, ndc.x = 0 gives (0 + 0.5) * 540 = 270, the middle.
    return {pixelOrigin.x + (ndc.x * 0.5f + 0.5f) * pixelSize.x, pixelOrigin.y + (ndc.y * 0.5f + 0.5f) * pixelSize.y,
            c.z};
}

void UICameraView::ScreenRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const
{
    const glm::vec2 size = glm::max(pixelSize, glm::vec2(1.0f));
    const glm::vec2 ndc = (screen - pixelOrigin) / size * 2.0f - 1.0f;
    const float aspect = Aspect(*this);
    if (orthographic)
    {
        const float h = orthographicSize > 0.0f ? orthographicSize : 1.0f;
        origin = position + rotation * glm::vec3(ndc.x * h * aspect, ndc.y * h, 0.0f);
        direction = Forward();
        return;
    }
    const float t = HalfHeightAtUnitDistance(*this);
    origin = position;
    direction = glm::normalize(rotation * glm::vec3(ndc.x * t * aspect, ndc.y * t, 1.0f));
}

bool UICameraView::Resolve(const GameObject* cameraObject, UICameraView& out)
{
    if (!cameraObject)
        return false;
    // The resolver gets out as the caller left it, and its answer is final.
    if (const Resolver& resolver = CurrentResolver())
        return resolver(*cameraObject, out);
    out = UICameraView{};
    out.position = cameraObject->transform().Position();
    out.rotation = cameraObject->transform().Rotation();
    out.pixelSize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (const Camera* camera = cameraObject->GetComponent<Camera>())
    {
        out.fieldOfView = camera->FieldOfView();
        out.orthographic = camera->Orthographic();
        out.orthographicSize = camera->OrthographicSize();
        out.nearClip = camera->NearClipPlane();
        out.farClip = camera->FarClipPlane();
        out.pixelOrigin = {static_cast<float>(camera->PixelX()), static_cast<float>(camera->PixelY())};
        out.pixelSize = {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    }
    return true;
}

void UICameraView::SetResolver(Resolver resolver) { CurrentResolver() = std::move(resolver); }

} // namespace Orvel
