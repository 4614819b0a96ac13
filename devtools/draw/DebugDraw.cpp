#include "devtools/draw/DebugDraw.h"

#include "engine/render/ImmediateDraw.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace KorvaEngine
{
namespace
{
constexpr float kDebugDrawTwoPi = 6.2831855f;

glm::vec3 DebugDrawNormalised(const glm::vec3& v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

template <typename PointAt>
void DebugDrawCircle(const glm::vec3& first, float radius, float arcLength, const glm::vec4& colour,
                     const DebugDraw::DTransformPoint& transformPoint, PointAt pointAt)
{
    const int n = DebugDraw::SegmentCount(radius, arcLength);
    if (n == 0)
        return;
    auto place = [&](const glm::vec3& p) { return transformPoint ? transformPoint(p) : p; };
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
    static DDrawLine backEnd;
    return backEnd;
}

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
    if (const DDrawLine& backEnd = OverrideBackEnd())
        backEnd(a, b, colour);
    else
        Orvel::ImmediateDraw::Line(a, b, colour);
}

void DebugDraw::DrawTransform(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale)
{
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 third = glm::cross(right, up);
    DrawLine(position, position + right * scale.x, {1, 0, 0, 1});
    DrawLine(position, position + up * scale.y, {0, 1, 0, 1});
    DrawLine(position, position + third * scale.z, {0, 0, 1, 1});
}

void DebugDraw::DrawPlane(const glm::vec3& pos, const glm::vec3& normal, float size, const glm::vec4& colour,
                          const glm::vec3* fwdHint, float res)
{
    if (!(res > 0.0f) || !(size >= 0.0f) || !std::isfinite(size / res))
        return;
    const glm::vec3 f0 = fwdHint ? *fwdHint : glm::vec3(0, 0, 1);
    const glm::vec3 a = DebugDrawNormalised(glm::cross(normal, f0));
    const glm::vec3 b = DebugDrawNormalised(glm::cross(a, normal));
    if (glm::length(normal) == 0.0f || glm::length(a) == 0.0f || glm::length(b) == 0.0f)
        return;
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

void DebugDraw::DrawBox(const glm::vec3& centre, const glm::vec3& extents, const glm::vec4& colour)
{
    glm::vec3 corners[8];
    for (int k = 0; k < 8; ++k)
    {
        const float sx = k < 4 ? -1.0f : 1.0f;
        const float sy = (k == 0 || k == 1 || k == 4 || k == 5) ? -1.0f : 1.0f;
        const float sz = k % 2 == 0 ? -1.0f : 1.0f;
        corners[k] = centre + glm::vec3(sx * extents.x, sy * extents.y, sz * extents.z);
    }
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges)
        DrawLine(corners[edge[0]], corners[edge[1]], colour);
}

int DebugDraw::SegmentCount(float radius, float arcLength)
{
    if (!(arcLength > 0.0f) || !std::isfinite(radius))
        return 0;
    const float segments = std::ceil(std::fabs(radius) * kDebugDrawTwoPi / arcLength);
    if (!std::isfinite(segments) || segments > 2147483520.0f) // beyond an int
        return 0;
    return std::max(static_cast<int>(segments), 4);
}

void DebugDraw::DrawCircle(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                           const DTransformPoint& transformPoint)
{
    DebugDrawCircle(centre + glm::vec3(radius, 0, 0), radius, arcLength, colour, transformPoint,
                    [&](float angle)
                    { return centre + glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f); });
}

void DebugDraw::DrawCircleXZ(const glm::vec3& centre, float radius, float arcLength, const glm::vec4& colour,
                             const DTransformPoint& transformPoint)
{
    DebugDrawCircle(centre + glm::vec3(0, 0, radius), radius, arcLength, colour, transformPoint,
                    [&](float angle)
                    { return centre + glm::vec3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius); });
}

} // namespace KorvaEngine
