#pragma once
// Wire shapes for debugging, drawn as line segments for the current frame through a back end (the
// engine's immediate drawing by default; a scope may route them elsewhere, e.g. to a test recorder).
// Shapes with a resolution, arc length or size of 0 or less draw nothing.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace KorvaEngine
{

class DebugDraw
{
public:
    using DDrawLine = std::function<void(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour)>;
    using DTransformPoint = std::function<glm::vec3(const glm::vec3&)>;

    /// Routes lines to drawLine while it lives (null: the default back end); restores the previous
    /// back end on every way out of the scope.
    class ScopedBackEnd
    {
    public:
        explicit ScopedBackEnd(DDrawLine drawLine);
        ~ScopedBackEnd();
        ScopedBackEnd(const ScopedBackEnd&) = delete;
        ScopedBackEnd& operator=(const ScopedBackEnd&) = delete;

    private:
        DDrawLine _previous;
    };

    static void DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour);
    /// The three axes of a pose in red, green and blue.
    static void DrawTransform(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    /// A square grid of lines spaced res apart in the plane through pos with this normal.
    static void DrawPlane(const glm::vec3& pos, const glm::vec3& normal, float size, const glm::vec4& colour,
                          const glm::vec3* fwdHint = nullptr, float res = 1.0f);
    /// An axis-aligned box of half sizes extents.
    static void DrawBox(const glm::vec3& centre, const glm::vec3& extents, const glm::vec4& colour);
    /// A circle in the XY plane, or the XZ plane, in segments of about arcLength.
    static void DrawCircle(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                           const DTransformPoint& transformPoint = {});
    static void DrawCircleXZ(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                             const DTransformPoint& transformPoint = {});
    /// Segments of a circle: max(ceil(radius × 2π / arcLength), 4); 0 for an arc length of 0 or less.
    static int SegmentCount(float radius, float arcLength);

private:
    static DDrawLine& OverrideBackEnd();
};

} // namespace KorvaEngine
