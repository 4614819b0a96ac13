#pragma once
// Builds the camera-facing triangles of lines, trails and particles for the flat-colour pass: ribbons
// through a list of points (width and colour blended from start to end along the ribbon) and square
// billboards. Output is appended to a caller-owned vertex list (three vertices per triangle) that keeps
// its capacity between frames.

#include "engine/render/ImmediateDraw.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{

class FlatGeometry
{
public:
    using Vertex = ImmediateDraw::Vertex;

    struct RibbonStyle
    {
        float startWidth = 0.1f;
        float endWidth = 0.1f;
        glm::vec4 startColor{1.0f};
        glm::vec4 endColor{1.0f};
        /// Multiplies every colour (the renderer's material colour).
        glm::vec4 tint{1.0f};
        bool loop = false;
    };

    /// A ribbon through count points facing the eye; point(i) gives point i and along(i) its place from
    /// 0 (start) to 1 (end). Fewer than two points add nothing.
    template <typename PointFn, typename AlongFn>
    static void AddRibbon(std::vector<Vertex>& out, int count, PointFn&& point, AlongFn&& along,
                          const RibbonStyle& style, const glm::vec3& eye);

    /// A square of the given size centred at centre, spanned by the eye's right and up directions.
    static void AddBillboard(std::vector<Vertex>& out, const glm::vec3& centre, float size,
                             const glm::vec3& right, const glm::vec3& up, const glm::vec4& colour);

    /// The offset from a ribbon's centre line to its right edge at a point, given the line's direction
    /// there and the eye; falls back to `previous` when the line points at the eye.
    static glm::vec3 RibbonSide(const glm::vec3& direction, const glm::vec3& toEye,
                                const glm::vec3& previous);
};

template <typename PointFn, typename AlongFn>
void FlatGeometry::AddRibbon(std::vector<Vertex>& out, int count, PointFn&& point, AlongFn&& along,
                             const RibbonStyle& style, const glm::vec3& eye)
{
    if (count < 2)
        return;
    const int segments = style.loop ? count : count - 1;
    glm::vec3 side(0.0f, 1.0f, 0.0f);
    glm::vec3 prevLeft(0.0f), prevRight(0.0f);
    glm::vec4 prevColour(0.0f);
    for (int k = 0; k <= segments; ++k)
    {
        const int i = k % count;
        const glm::vec3 p = point(i);
        const glm::vec3 before = point(k == 0 ? (style.loop ? count - 1 : 0) : (k - 1) % count);
        const glm::vec3 after = point(k == segments && !style.loop ? i : (k + 1) % count);
        side = RibbonSide(after - before, eye - p, side);
        const float t = (style.loop && k == segments) ? 1.0f : along(i);
        const float halfWidth = 0.5f * glm::mix(style.startWidth, style.endWidth, t);
        const glm::vec4 colour = glm::mix(style.startColor, style.endColor, t) * style.tint;
        const glm::vec3 left = p - side * halfWidth;
        const glm::vec3 right = p + side * halfWidth;
        if (k > 0)
        {
            out.push_back({prevLeft, prevColour});
            out.push_back({prevRight, prevColour});
            out.push_back({right, colour});
            out.push_back({prevLeft, prevColour});
            out.push_back({right, colour});
            out.push_back({left, colour});
        }
        prevLeft = left;
        prevRight = right;
        prevColour = colour;
    }
}

} // namespace Orvel
