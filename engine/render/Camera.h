#pragma once
// A view into the scene: a perspective (vertical field of view) or orthographic projection placed by
// its transform, looking along the transform's forward (+z) with its up (+y). It converts between world
// points and screen points (pixels from the bottom-left corner of the screen, z = distance in front of
// the camera along its forward axis) for the current screen size, with or without a window, and clears
// its part of the screen with a background colour before the scene is drawn.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>

namespace Orvel
{

enum class CameraClearFlags
{
    SolidColor = 0,
    DepthOnly = 1,
    Nothing = 2,
};

template <> struct EnumNames<CameraClearFlags>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<CameraClearFlags, const char*>, 3>& Names()
    {
        static constexpr std::array<std::pair<CameraClearFlags, const char*>, 3> kNames{{
            {CameraClearFlags::SolidColor, "SolidColor"},
            {CameraClearFlags::DepthOnly, "DepthOnly"},
            {CameraClearFlags::Nothing, "Nothing"},
        }};
        return kNames;
    }
};

class Camera : public Component
{
    ORVEL_REFLECT(Camera)
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();

    // Projection.
    /// Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    /// False with an error line (and no change) unless 0 < degrees < 180.
    bool SetFieldOfView(float degrees);
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    /// False with an error line (and no change) unless 0 < near < far.
    bool SetClipPlanes(float nearPlane, float farPlane);
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// Half the view's height in world units, for the orthographic projection.
    float OrthographicSize() const { return _orthographicSize; }
    /// False with an error line (and no change) unless size > 0.
    bool SetOrthographicSize(float size);

    // Where and how it draws.
    const glm::vec4& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const glm::vec4& colour) { _backgroundColor = colour; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    /// Cameras draw in order of depth, lowest first.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Layers drawn: bit n for layer n.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    /// The part of the screen drawn to, as fractions (x, y, width, height) from the bottom-left.
    const glm::vec4& Rect() const { return _rect; }
    /// False with an error line (and no change) when the rectangle is empty or leaves 0..1.
    bool SetRect(const glm::vec4& rect);

    // Pixel size of the camera's part of the screen.
    int PixelWidth() const;
    int PixelHeight() const;
    /// Left and bottom pixel of the camera's part of the screen.
    int PixelX() const;
    int PixelY() const;
    float Aspect() const;

    // Conversions.
    /// Pixels from the bottom-left of the screen; z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Fractions of the camera's rectangle (0..1); z as for screen points.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // Matrices for drawing (OpenGL clip-space conventions).
    glm::mat4 ViewMatrix() const;
    /// The view matrix from where the camera is drawn (between physics steps, when it moves in them):
    /// for drawing only; conversions for game code use the transform.
    glm::mat4 DrawnViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    void OnEnabled() override;
    void OnDisabled() override;
    ~Camera() override;

private:
    /// Camera-space point (x right, y up, z forward) to fractions of the viewport, z kept.
    glm::vec3 CameraToViewport(const glm::vec3& local) const;
    glm::vec3 ViewportToCamera(const glm::vec3& viewport) const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    glm::vec4 _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    float _depth = 0.0f;
    std::uint32_t _cullingMask = 0xFFFFFFFFu;
    glm::vec4 _rect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Orvel
