/*
 * Collects coloured vertices in two static lists, one for lines and one for triangles. Every
 * access, reading included, goes through Current, which empties both lists when the frame number
 * has changed. A reader therefore sees only what was added earlier in the same frame.
 */
#include "engine/render/ImmediateDraw.h"

#include "engine/time/Time.h"

namespace Orvel
{
namespace
{
struct Buffers
{
    std::vector<ImmediateDraw::Vertex> lines;
    std::vector<ImmediateDraw::Vertex> triangles;
    int frame = -1;
};

/// The buffers for the current frame: those of an earlier frame are emptied first.
Buffers& Current()
{
    // One static instance serves all callers, and clear() leaves the vectors' capacity in place
    // for the next frame.
    static Buffers buffers;
    const int frame = Time::frameCount();
    if (buffers.frame != frame)
    {
        buffers.lines.clear();
        buffers.triangles.clear();
        buffers.frame = frame;
    }
    return buffers;
}
} // namespace

void ImmediateDraw::Line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour)
{
    auto& lines = Current().lines;
    lines.push_back({a, colour});
    lines.push_back({b, colour});
}

void ImmediateDraw::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                             const glm::vec4& colour)
{
    auto& triangles = Current().triangles;
    triangles.push_back({a, colour});
    triangles.push_back({b, colour});
    triangles.push_back({c, colour});
}

void ImmediateDraw::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                         const glm::vec4& colour)
{
    // Splits along the diagonal a to c, so both halves keep the winding of the corners: a, b, c
    // and then a, c, d, six vertices in all.
    Triangle(a, b, c, colour);
    Triangle(a, c, d, colour);
}

const std::vector<ImmediateDraw::Vertex>& ImmediateDraw::LineVertices()
{
    return Current().lines;
}
const std::vector<ImmediateDraw::Vertex>& ImmediateDraw::TriangleVertices()
{
    return Current().triangles;
}

void ImmediateDraw::Clear()
{
    auto& b = Current();
    b.lines.clear();
    b.triangles.clear();
}

} // namespace Orvel
