/*
 * Breaks debugging shapes down into lines, triangles and quads. Wire shapes work out their points
 * and end in DrawLine, which hands each segment to the override back end or, when none is set, to
 * the engine. Filled shapes bypass that back end: they need CheckMaterial to succeed first, then
 * BeginBatch to set the material's colour before the faces and again before the edges. The back
 * end, material, lookup state and vertex buffer are static and so shared by all callers, and each
 * ring sector overwrites the points of the one before.
 */
#include "devtools/draw/DebugDraw.h"

#include "engine/core/Log.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Materials.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace KorvaEngine
{
namespace
{
constexpr float kDebugDrawTwoPi = 6.2831855f;

glm::vec3 DebugDrawNormalised(const glm::vec3& v)
{
    // A zero vector comes back as zero instead of being divided by its length; DrawPlane relies on
    // this to notice directions that have collapsed.
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

/// Where a box or star stands: its centre, world scale and axes (those of a transform, or the world's).
struct DebugDrawFrame
{
    glm::vec3 centre;
    glm::vec3 scale;
    glm::vec3 axes[3];
};

DebugDrawFrame DebugDrawFrameOf(const glm::vec3& centre, const Orvel::Transform* tm)
{
    // Without a transform the unit scale and world axes let the same corner arithmetic serve both
    // cases. With one, centre is a point in the transform's local space.
    if (!tm)
        return {centre, glm::vec3(1.0f), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    return {tm->TransformPoint(centre), tm->LossyScale(), {tm->Right(), tm->Up(), tm->Forward()}};
}

/// Corner k (0 to 7) of the box of half sizes e: x is −1 for 0–3, y −1 for 0, 1, 4, 5, z −1 when even.
glm::vec3 DebugDrawBoxCorner(const DebugDrawFrame& frame, const glm::vec3& e, int k)
{
    // The index works as three bits: 4 selects x, 2 selects y and 1 selects z. Corner 5 is
    // therefore +x, −y, +z.
    const float sx = k < 4 ? -1.0f : 1.0f;
    const float sy = (k == 0 || k == 1 || k == 4 || k == 5) ? -1.0f : 1.0f;
    const float sz = k % 2 == 0 ? -1.0f : 1.0f;
    return frame.centre + sx * e.x * frame.axes[0] + sy * e.y * frame.axes[1] + sz * e.z * frame.axes[2];
}

template <typename PointAt>
void DebugDrawCircle(const glm::vec3& first, float radius, float arcLength, const glm::vec4& colour,
                     const DebugDraw::DTransformPoint& transformPoint, PointAt pointAt)
{
    const int n = DebugDraw::SegmentCount(radius, arcLength);
    // Zero means unusable input; returning here also keeps n from dividing the full turn below.
    if (n == 0)
        return;
    // Calling an empty std::function throws, so a missing transform has to be tested for and the
    // point passed through unchanged.
    auto place = [&](const glm::vec3& p) { return transformPoint ? transformPoint(p) : p; };
    // first must be the point that pointAt gives for angle 0, otherwise the last segment would not
    // close the circle.
    glm::vec3 previous = place(first);
    float angle = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        angle += kDebugDrawTwoPi / static_cast<float>(n);
        const glm::vec3 next = place(pointAt(angle));
        DebugDraw::DrawLine(previous, next, colour);
        previous = next;
    }
}
} // namespace

DebugDraw::DDrawLine& DebugDraw::OverrideBackEnd()
{
    // Starts out empty, which DrawLine takes to mean the engine's own drawing.
    static DDrawLine backEnd;
    return backEnd;
}

// The current back end is moved out before the body installs the new one. Nested scopes must end
// in reverse order, since each puts back what it found when it began.
DebugDraw::ScopedBackEnd::ScopedBackEnd(DDrawLine drawLine) : _previous(std::move(OverrideBackEnd()))
{
    OverrideBackEnd() = std::move(drawLine);
}

DebugDraw::ScopedBackEnd::~ScopedBackEnd()
{
    OverrideBackEnd() = std::move(_previous);
}

void DebugDraw::DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour)
{
    // Bound by reference so that no std::function is copied for each line; the condition then
    // tests whether it holds a target.
    if (const DDrawLine& backEnd = OverrideBackEnd())
        backEnd(a, b, colour);
    else
        Orvel::ImmediateDraw::Line(a, b, colour);
}

void DebugDraw::DrawTransform(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale)
{
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    // Right cross up gives the rotated +Z axis: with no rotation, (1,0,0) × (0,1,0) = (0,0,1).
    const glm::vec3 third = glm::cross(right, up);
    DrawLine(position, position + right * scale.x, {1, 0, 0, 1});
    DrawLine(position, position + up * scale.y, {0, 1, 0, 1});
    DrawLine(position, position + third * scale.z, {0, 0, 1, 1});
}

void DebugDraw::DrawPlane(const glm::vec3& pos, const glm::vec3& normal, float size, const glm::vec4& colour,
                          const glm::vec3* fwdHint, float res)
{
    // Written as negated comparisons so that NaN is refused as well. A size of 0 passes and yields
    // one zero-length line each way.
    if (!(res > 0.0f) || !(size >= 0.0f) || !std::isfinite(size / res))
        return;
    const glm::vec3 f0 = fwdHint ? *fwdHint : glm::vec3(0, 0, 1);
    // a lies in the plane at right angles to the hint, and b is the hint flattened into the plane.
    // Normal (0,1,0) with the default hint (0,0,1) gives a = (1,0,0) and b = (0,0,1).
    const glm::vec3 a = DebugDrawNormalised(glm::cross(normal, f0));
    const glm::vec3 b = DebugDrawNormalised(glm::cross(a, normal));
    // A hint along the normal makes the cross product zero and leaves no direction for the grid.
    // As the default hint is +Z, a normal along Z needs a hint of its own.
    if (glm::length(normal) == 0.0f || glm::length(a) == 0.0f || glm::length(b) == 0.0f)
        return;
    // Truncating to whole steps makes start a multiple of res, so a grid line passes through pos
    // in each direction. Size 10 with res 1 runs from −5 to 5 and gives 11 lines each way.
    const float start = -std::trunc(size * 0.5f / res) * res;
    const float end = start + size;
    // Lines are counted with a whole index, so rounding in a running sum cannot add or lose one.
    const long long count = static_cast<long long>(std::floor((end - start) / res + 1e-4f)) + 1;
    for (long long i = 0; i < count; ++i)
    {
        const float s = start + static_cast<float>(i) * res;
        DrawLine(pos + a * s + b * start, pos + a * s + b * end, colour);
    }
    for (long long i = 0; i < count; ++i)
    {
        const float t = start + static_cast<float>(i) * res;
        DrawLine(pos + a * start + b * t, pos + a * end + b * t, colour);
    }
}

void DebugDraw::DrawPlane(const glm::vec3& pos, const glm::vec3& normal, float distance, float size,
                          const glm::vec4& colour, const glm::vec3* fwdHint, float res)
{
    // The nearest point of the plane; dividing by |normal|² keeps it on the plane when the normal is not
    // of unit length.
    const float lengthSquared = glm::dot(normal, normal);
    // A zero normal defines no plane and would divide by zero below; NaN fails this test too.
    if (!(lengthSquared > 0.0f))
        return;
    // For pos (0,5,0), normal (0,2,0) and distance 4, the factor is (10 − 4) / 4 = 1.5, so the
    // point moves down by 3 to (0,2,0), where the dot product with the normal is 4 as required.
    const glm::vec3 onPlane = pos - normal * ((glm::dot(pos, normal) - distance) / lengthSquared);
    DrawPlane(onPlane, normal, size, colour, fwdHint, res);
}

void DebugDraw::DrawPlane4(const glm::vec3& pos, const glm::vec4& plane, float size, const glm::vec4& colour,
                           const glm::vec3* fwdHint, float res)
{
    // The four-component form describes points where xyz·p + w = 0, while the overload expects
    // xyz·p = distance, hence the sign change: w = −3 means distance 3.
    DrawPlane(pos, glm::vec3(plane), -plane.w, size, colour, fwdHint, res);
}

void DebugDraw::DrawBox(const glm::vec3& centre, const glm::vec3& extents, const glm::vec4& colour,
                        const Orvel::Transform* tm)
{
    const DebugDrawFrame frame = DebugDrawFrameOf(centre, tm);
    // Scale goes into the half sizes here because the corner helper applies only the centre and
    // axes.
    const glm::vec3 e = extents * frame.scale;
    glm::vec3 corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = DebugDrawBoxCorner(frame, e, k);
    // The two corners of an edge differ in one sign only: the first four pairs run along z, the
    // next four along y and the last four along x. The table depends on the numbering in
    // DebugDrawBoxCorner.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges)
        DrawLine(corners[edge[0]], corners[edge[1]], colour);
}

void DebugDraw::DrawStar(const glm::vec3& pos, float innerRadius, float outerRadius, const glm::vec4& colour,
                         const Orvel::Transform* tm)
{
    const DebugDrawFrame frame = DebugDrawFrameOf(pos, tm);
    // Each radius becomes one length per axis, so a non-uniform scale stretches the star.
    const glm::vec3 i = innerRadius * frame.scale;
    const glm::vec3 o = outerRadius * frame.scale;
    glm::vec3 corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = DebugDrawBoxCorner(frame, i, k);
    // The order −x, +x, −y, +y, −z, +z must match the rows of kSpikes, which name the corners on
    // the same side.
    const glm::vec3 tips[6] = {frame.centre - o.x * frame.axes[0], frame.centre + o.x * frame.axes[0],
                               frame.centre - o.y * frame.axes[1], frame.centre + o.y * frame.axes[1],
                               frame.centre - o.z * frame.axes[2], frame.centre + o.z * frame.axes[2]};
    // Each tip joins the four corners of the box face it stands on.
    static constexpr int kSpikes[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                          {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    for (int tip = 0; tip < 6; ++tip)
        for (int corner : kSpikes[tip])
            DrawLine(corners[corner], tips[tip], colour);
}

void DebugDraw::DrawCylinder(const glm::vec3& centre, float radius, float height, float arcLength,
                             const glm::vec4& colour, const DTransformPoint& transformPoint)
{
    const int n = SegmentCount(radius, arcLength);
    if (n == 0)
        return;
    auto place = [&](const glm::vec3& p) { return transformPoint ? transformPoint(p) : p; };
    const float bottom = centre.y - height * 0.5f;
    const float top = bottom + height;
    // Angle 0 lies at +Z, matching the sine for x and cosine for z in the loop, so the last
    // segment meets this point.
    glm::vec3 previousBottom = place({centre.x, bottom, centre.z + radius});
    glm::vec3 previousTop = place({centre.x, top, centre.z + radius});
    float angle = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        angle += kDebugDrawTwoPi / static_cast<float>(n);
        const float x = centre.x + std::sin(angle) * radius;
        const float z = centre.z + std::cos(angle) * radius;
        const glm::vec3 nextBottom = place({x, bottom, z});
        const glm::vec3 nextTop = place({x, top, z});
        DrawLine(previousBottom, nextBottom, colour);
        DrawLine(previousTop, nextTop, colour);
        // The upright stands at the start of the segment. The end of the last segment falls on the
        // first upright, so none is drawn twice.
        DrawLine(previousBottom, previousTop, colour);
        previousBottom = nextBottom;
        previousTop = nextTop;
    }
}

void DebugDraw::DrawRectangleXZ(const glm::vec3& centre, float width, float height, const glm::vec4& colour,
                                const DTransformPoint& transformPoint)
{
    auto place = [&](const glm::vec3& p) { return transformPoint ? transformPoint(p) : p; };
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    // The corners go around the rim, so joining each to the next gives the four sides and no
    // diagonal.
    const glm::vec3 a = place(centre + glm::vec3(-w, 0.0f, -h));
    const glm::vec3 b = place(centre + glm::vec3(-w, 0.0f, h));
    const glm::vec3 c = place(centre + glm::vec3(w, 0.0f, h));
    const glm::vec3 d = place(centre + glm::vec3(w, 0.0f, -h));
    DrawLine(a, b, colour);
    DrawLine(b, c, colour);
    DrawLine(c, d, colour);
    DrawLine(d, a, colour);
}

int DebugDraw::SegmentCount(float radius, float arcLength)
{
    // Refuses a NaN arc length along with zero and negative ones.
    if (!(arcLength > 0.0f) || !std::isfinite(radius))
        return 0;
    // Radius 1 with arc length 0.5 gives 12.57, rounded up to 13. Radius 0.1 with arc length 1
    // gives 1, which the minimum below raises to 4. The sign of the radius does not matter.
    const float segments = std::ceil(std::fabs(radius) * kDebugDrawTwoPi / arcLength);
    if (!std::isfinite(segments) || segments > 2147483520.0f) // beyond an int
        return 0;
    return std::max(static_cast<int>(segments), 4);
}

void DebugDraw::DrawCircle(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                           const DTransformPoint& transformPoint)
{
    // Starts on the +X side, where the cosine is 1, and turns towards +Y.
    DebugDrawCircle(centre + glm::vec3(radius, 0, 0), radius, arcLength, colour, transformPoint,
                    [&](float angle)
                    { return centre + glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f); });
}

void DebugDraw::DrawCircleXZ(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                             const DTransformPoint& transformPoint)
{
    // Starts on the +Z side, so the sine goes to x and the cosine to z.
    DebugDrawCircle(centre + glm::vec3(0, 0, radius), radius, arcLength, colour, transformPoint,
                    [&](float angle)
                    { return centre + glm::vec3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius); });
}

bool DebugDraw::CheckMaterial()
{
    // Both outcomes leave NOT_YET, so later calls only compare the stored state until
    // ForgetMaterial resets it.
    if (_lookup == ELookup::NOT_YET)
    {
        // Looked up once: a missing material would otherwise be searched for on every call.
        if (std::shared_ptr<Orvel::Material> found = Orvel::Materials::TryFind(SHADER_NAME))
        {
            _material = found->Clone(); // its colour changes batch by batch, the library's stays
            _material->SetShader(Orvel::ShaderKind::Unlit);
            _lookup = ELookup::FOUND;
        }
        else
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "No flat-colour material \"" + SHADER_NAME +
                              "\" in the assets; filled shapes are not drawn");
            _lookup = ELookup::MISSING;
        }
    }
    return _lookup == ELookup::FOUND;
}

void DebugDraw::ForgetMaterial()
{
    _lookup = ELookup::NOT_YET;
    _material.reset();
}

bool DebugDraw::BeginBatch(const glm::vec4& colour)
{
    // Callers must have had true from CheckMaterial, because _material is null until the lookup
    // succeeds. Returning before the colour is set leaves that of the previous batch in place.
    if (!(colour.a > 0.0f))
        return false;
    _material->SetColor(colour);
    return true;
}

void DebugDraw::DrawTriImmediate(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                 const glm::vec4& faceColour, const glm::vec4& edgeColour,
                                 const DTransformPoint& transformPoint)
{
    if (!CheckMaterial())
        return;
    auto place = [&](const glm::vec3& p) { return transformPoint ? transformPoint(p) : p; };
    // Corners are transformed once and shared by face and edges, so the outline sits exactly on
    // the face.
    const glm::vec3 p[3] = {place(v0), place(v1), place(v2)};
    if (BeginBatch(faceColour))
        Orvel::ImmediateDraw::Triangle(p[0], p[1], p[2], _material->Color());
    // Face and edges share one material, so the colour must be set again here, after the face is
    // drawn. The modulo joins the last corner back to the first.
    if (BeginBatch(edgeColour))
        for (int k = 0; k < 3; ++k)
            Orvel::ImmediateDraw::Line(p[k], p[(k + 1) % 3], _material->Color());
}

void DebugDraw::DrawQuadImmediate(const glm::vec3& v0, const glm::vec3& v1, const glm::vec3& v2,
                                  const glm::vec3& v3, const glm::vec4& faceColour,
                                  const glm::vec4& edgeColour, const DTransformPoint& transformPoint)
{
    if (!CheckMaterial())
        return;
    auto place = [&](const glm::vec3& p) { return transformPoint ? transformPoint(p) : p; };
    const glm::vec3 p[4] = {place(v0), place(v1), place(v2), place(v3)};
    if (BeginBatch(faceColour))
        Orvel::ImmediateDraw::Quad(p[0], p[1], p[2], p[3], _material->Color());
    // The outline follows the order of the corners, which is why they must be passed in sequence
    // around the quad.
    if (BeginBatch(edgeColour))
        for (int k = 0; k < 4; ++k)
            Orvel::ImmediateDraw::Line(p[k], p[(k + 1) % 4], _material->Color());
}

void DebugDraw::DrawCircleSectorImmediate(const glm::vec3& position, const glm::quat& rotation,
                                          float innerRadius, float outerRadius, float startAngle,
                                          float endAngle, float maxEdgeLength, const glm::vec4& fillColour,
                                          const glm::vec4& edgeColour, const DTransformPoint& transformPoint)
{
    // May be negative: the sector then runs the other way, while the segment counts use its
    // absolute value.
    const float sweep = endAngle - startAngle;
    if (!(maxEdgeLength > 0.0f) || !(innerRadius >= 0.0f) || !(outerRadius >= 0.0f) ||
        !std::isfinite(sweep) || !std::isfinite(innerRadius) || !std::isfinite(outerRadius) ||
        !std::isfinite(startAngle))
        return;
    // Comes after the argument checks, so a call that would draw nothing does not trigger the
    // lookup or its warning.
    if (!CheckMaterial())
        return;
    constexpr int kMaxSegments = 1000000; // far beyond the buffer; keeps the count inside an int
    auto segmentsFor = [&](float radius)
    {
        // With a sweep of 1.57 and edges of 0.25, radius 1 gives 7 segments and radius 2 gives 13.
        // Radius 0 gives no segments, so that rim is a single point.
        const float segments = std::ceil(std::fabs(sweep) * radius / maxEdgeLength);
        return std::isfinite(segments)
                   ? static_cast<int>(std::min(segments, static_cast<float>(kMaxSegments)))
                   : kMaxSegments;
    };
    int innerSegs = segmentsFor(innerRadius);
    int outerSegs = segmentsFor(outerRadius);
    // An open rim has one more point than it has segments.
    int innerCount = innerSegs + 1;
    int outerCount = outerSegs + 1;
    int total = innerCount + outerCount;
    const float ratio = static_cast<float>(innerCount) / static_cast<float>(outerCount);
    // With 40 inner and 80 outer points the ratio is 0.5: the outer rim gets floor(64 / 1.5) = 42
    // and the inner 21, 63 in all.
    if (total > _vertexBufferSize)
    {
        // Both rims keep their share of the buffer; the outer rim keeps at least its one point.
        outerCount =
            std::max(static_cast<int>(std::floor(static_cast<float>(_vertexBufferSize) / (ratio + 1.0f))), 1);
        innerCount = std::max(static_cast<int>(std::floor(ratio * static_cast<float>(outerCount))), 1);
        total = innerCount + outerCount;
        // Reached when the outer rim has been raised to its one point and the inner is still too
        // long. With 100 inner points and 1 outer, the inner rim is cut to 63.
        if (total > _vertexBufferSize)
        {
            Orvel::LogWarning(
                "[DebugDraw.DrawCircleSectorImmediate] Vertex buffer still too small after attempted fix");
            innerCount = _vertexBufferSize - outerCount;
            total = _vertexBufferSize;
        }
        // The segment counts must follow the reduced point counts, so that the angle steps still
        // cover the whole sweep.
        innerSegs = innerCount - 1;
        outerSegs = outerCount - 1;
    }

    auto fillRim = [&](int first, int count, int segments, float radius)
    {
        // A rim of one point has no segments; a step of 0 avoids the division and leaves the point
        // at startAngle.
        const float step = segments > 0 ? sweep / static_cast<float>(segments) : 0.0f;
        float angle = startAngle;
        for (int k = 0; k < count; ++k)
        {
            // The point is built in the local XY plane, then rotated and moved; the caller's
            // transform comes last and sees the final position.
            const glm::vec3 p =
                position + rotation * glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
            _vertexBuffer[static_cast<std::size_t>(first + k)] = transformPoint ? transformPoint(p) : p;
            angle += step;
        }
    };
    // Inner points fill the front of the buffer and outer points follow directly. The two
    // accessors below depend on this layout.
    fillRim(0, innerCount, innerSegs, innerRadius);
    fillRim(innerCount, outerCount, outerSegs, outerRadius);
    auto inner = [&](int k) -> const glm::vec3& { return _vertexBuffer[static_cast<std::size_t>(k)]; };
    auto outer = [&](int k) -> const glm::vec3&
    { return _vertexBuffer[static_cast<std::size_t>(innerCount + k)]; };

    if (BeginBatch(fillColour))
    {
        const glm::vec4 colour = _material->Color();
        // Walks the outer rim and keeps in last the inner point reached so far. With an outer
        // radius of 0 the walk is empty, and the closing loop alone builds a fan around the single
        // outer point.
        int last = 0;
        bool overflow = false;
        for (int o = 0; o < outerSegs; ++o)
        {
            // Pairs outer point o with an inner point in proportion to the counts. For 8 inner and
            // 14 outer points the ratio is 0.57, so o = 1, 2, 3, 4 give u = 1, 2, 2, 3.
            int u = static_cast<int>(std::ceil(ratio * static_cast<float>(o)));
            // Rounding up can pass the end when the inner rim is much shorter. A fan has one inner
            // point, so o = 1 would give u = 1; rounding down brings it back to 0.
            if (u >= innerCount)
                u = static_cast<int>(std::floor(ratio * static_cast<float>(o)));
            if (u >= innerCount)
            {
                Orvel::LogWarning(
                    "[DebugDraw.DrawCircleSectorImmediate] Inner vertex overflow for outer vertex " +
                    std::to_string(o));
                overflow = true;
                break;
            }
            // When the inner index moves on, this triangle covers the stretch between the two
            // inner points; the one after it covers the outer edge from o to o + 1.
            if (u != last)
            {
                Orvel::ImmediateDraw::Triangle(outer(o), inner(last), inner(u), colour);
                last = u;
            }
            Orvel::ImmediateDraw::Triangle(outer(o), inner(u), outer(o + 1), colour);
        }
        // Inner points the walk did not reach join the last outer point, so the sector has no gap at
        // its end.
        if (!overflow)
            for (int k = last; k < innerCount - 1; ++k)
                Orvel::ImmediateDraw::Triangle(outer(outerSegs), inner(k), inner(k + 1), colour);
    }
    if (BeginBatch(edgeColour))
    {
        const glm::vec4 colour = _material->Color();
        for (int k = 0; k < innerSegs; ++k)
            Orvel::ImmediateDraw::Line(inner(k), inner(k + 1), colour);
        for (int k = 0; k < outerSegs; ++k)
            Orvel::ImmediateDraw::Line(outer(k), outer(k + 1), colour);
        // The two straight sides close the outline at startAngle and endAngle. In a fan both begin
        // at the centre, since the inner rim is one point.
        Orvel::ImmediateDraw::Line(inner(0), outer(0), colour);
        Orvel::ImmediateDraw::Line(inner(innerCount - 1), _vertexBuffer[static_cast<std::size_t>(total - 1)],
                                   colour);
    }
}

} // namespace KorvaEngine
