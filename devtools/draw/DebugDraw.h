#pragma once
// Shapes for debugging, drawn for the current frame only. Wire shapes (lines, axes, plane grids, boxes,
// cylinders, stars, rectangles, circles) are line segments sent to a back end: the engine's immediate
// drawing by default; a scope may route them elsewhere, e.g. to a test recorder. Filled triangles, quads
// and ring sectors go straight to the engine's immediate drawing, coloured through the flat-colour
// material "DebugDrawShader" (looked up once; when it is missing one warning is logged and filled shapes
// draw nothing). A resolution, arc length or edge length of 0 or less draws nothing. Main thread only;
// nothing here allocates once the first filled shape has found its material.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <functional>
#include <memory>

namespace Orvel
{
class Material;
class Transform;
} // namespace Orvel

namespace KorvaEngine
{

class DebugDraw
{
public:
    static constexpr const char* LOG_TAG = "[DebugDraw] ";
    /// The material that gives filled shapes their flat colour.
    static constexpr const char* SHADER_NAME = "DebugDrawShader";
    static constexpr float DefaultPlaneRes = 1.0f;
    /// Points a ring sector may have, inner and outer together.
    static constexpr int _vertexBufferSize = 64;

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

    // Wire shapes.
    static void DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour);
    /// The three axes of a pose in red, green and blue.
    static void DrawTransform(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    /// A square grid of lines spaced res apart in the plane through pos with this normal; nothing when
    /// fwdHint lies along the normal.
    static void DrawPlane(const glm::vec3& pos, const glm::vec3& normal, float size, const glm::vec4& colour,
                          const glm::vec3* fwdHint = nullptr, float res = DefaultPlaneRes);
    /// The grid around the point of the plane x·normal = distance nearest to pos.
    static void DrawPlane(const glm::vec3& pos, const glm::vec3& normal, float distance, float size,
                          const glm::vec4& colour, const glm::vec3* fwdHint = nullptr,
                          float res = DefaultPlaneRes);
    /// As DrawPlane with normal (plane.x, plane.y, plane.z) and distance −plane.w.
    static void DrawPlane4(const glm::vec3& pos, const glm::vec4& plane, float size, const glm::vec4& colour,
                           const glm::vec3* fwdHint = nullptr, float res = DefaultPlaneRes);
    /// A box of half sizes extents: axis-aligned, or placed, turned and scaled by tm.
    static void DrawBox(const glm::vec3& centre, const glm::vec3& extents, const glm::vec4& colour,
                        const Orvel::Transform* tm = nullptr);
    /// An upright cylinder (along Y) centred on centre: rims in segments of about arcLength and one
    /// upright line per segment (3 lines a segment).
    static void DrawCylinder(const glm::vec3& centre, float radius, float height, float arcLength,
                             const glm::vec4& colour, const DTransformPoint& transformPoint = {});
    /// Six spikes from the corners of a box of half size innerRadius to tips outerRadius away along
    /// the axes (24 lines), placed by tm when given.
    static void DrawStar(const glm::vec3& pos, float innerRadius, float outerRadius, const glm::vec4& colour,
                         const Orvel::Transform* tm = nullptr);
    /// A rectangle in the XZ plane, width along X and height along Z.
    static void DrawRectangleXZ(const glm::vec3& centre, float width, float height, const glm::vec4& colour,
                                const DTransformPoint& transformPoint = {});
    /// A circle in the XY plane, or the XZ plane, in segments of about arcLength.
    static void DrawCircle(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                           const DTransformPoint& transformPoint = {});
    static void DrawCircleXZ(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                             const DTransformPoint& transformPoint = {});
    /// Segments of a circle: max(ceil(radius × 2π / arcLength), 4); 0 for an arc length of 0 or less.
    static int SegmentCount(float radius, float arcLength);

    // Filled shapes. The face and the edges are each drawn only when their colour's alpha is above 0.
    static void DrawTriImmediate(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                 const glm::vec4& faceColour, const glm::vec4& edgeColour,
                                 const DTransformPoint& transformPoint = {});
    /// Corners in order around the quad.
    static void DrawQuadImmediate(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                  const glm::vec3& v3, const glm::vec4& faceColour,
                                  const glm::vec4& edgeColour, const DTransformPoint& transformPoint = {});
    /// A ring sector in the local XY plane from startAngle to endAngle (radians), turned by rotation and
    /// moved to position, with rims of edges about maxEdgeLength long. Rims with more than 64 points
    /// together are thinned to fit (a warning when even that does not fit); an inner radius of 0 makes a
    /// fan from the centre. A negative radius draws nothing.
    static void DrawCircleSectorImmediate(const glm::vec3& position, const glm::quat& rotation,
                                          float innerRadius, float outerRadius, float startAngle,
                                          float endAngle, float maxEdgeLength, const glm::vec4& fillColour,
                                          const glm::vec4& edgeColour,
                                          const DTransformPoint& transformPoint = {});

    /// Finds the flat-colour material on the first call; true when it is there. A missing material is
    /// reported once and not looked for again (until ForgetMaterial).
    static bool CheckMaterial();
    /// Forgets the material and the result of its lookup, so the next filled shape looks again (tests,
    /// or after the assets folder changed).
    static void ForgetMaterial();

private:
    enum class ELookup
    {
        NOT_YET,
        FOUND,
        MISSING,
    };

    static DDrawLine& OverrideBackEnd();
    /// Sets the material's colour for a batch; false when the batch is invisible (alpha 0 or less).
    static bool BeginBatch(const glm::vec4& colour);

    static inline ELookup _lookup = ELookup::NOT_YET;
    static inline std::shared_ptr<Orvel::Material> _material;
    static inline std::array<glm::vec3, _vertexBufferSize> _vertexBuffer{};
};

} // namespace KorvaEngine
