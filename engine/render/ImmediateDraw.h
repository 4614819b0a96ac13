#pragma once
// Flat-coloured lines, triangles and quads in world space, drawn for the current frame only: every
// camera draws what was added during the frame, after the scene, depth-tested and blended by alpha.
// What is added in one frame is gone in the next, whether or not anything drew it. The buffers keep
// their capacity, so steady use allocates nothing.

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{

class ImmediateDraw
{
public:
    struct Vertex
    {
        glm::vec3 position;
        glm::vec4 color;
    };

    static void Line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& colour);
    /// Counter-clockwise triangles face the viewer; both sides are drawn.
    static void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour);
    /// Corners in order around the quad.
    static void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                     const glm::vec4& colour);

    /// Line vertices (two per line) added in the current frame.
    static const std::vector<Vertex>& LineVertices();
    /// Triangle vertices (three per triangle, quads as two) added in the current frame.
    static const std::vector<Vertex>& TriangleVertices();
    static void Clear();
};

} // namespace Orvel
