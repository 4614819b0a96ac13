#pragma once
// What the framework's camera helpers need of a camera: its world placement, its lens and the size of its
// view in pixels. The engine's camera is reached through an adapter of this; tests give plain data.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace KorvaEngine
{
class ICamera
{
public:
    virtual ~ICamera() = default;

    // --- Placement (world space) ---

    virtual glm::vec3 Position() const = 0;
    virtual void SetPosition(const glm::vec3& position) = 0;
    virtual glm::quat Rotation() const = 0;
    virtual void SetRotation(const glm::quat& rotation) = 0;

    // --- Lens ---

    virtual float NearClip() const = 0;
    virtual void SetNearClip(float distance) = 0;
    virtual float FarClip() const = 0;
    virtual void SetFarClip(float distance) = 0;
    /// Vertical field of view in degrees.
    virtual float FieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;

    // --- View ---

    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
};
} // namespace KorvaEngine
