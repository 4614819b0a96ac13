/*
 * Supplies the non-template parts of the flat geometry: the sideways unit vector that ribbons are
 * widened along, and two-triangle billboards.
 */
#include "engine/render/FlatGeometry.h"

namespace Orvel
{

glm::vec3 FlatGeometry::RibbonSide(const glm::vec3& direction, const glm::vec3& toEye,
                                   const glm::vec3& previous)
{
    const glm::vec3 side = glm::cross(direction, toEye);
    const float length = glm::length(side);
    // The cross product vanishes when the line points at the eye or two points coincide, and
    // dividing by it would give NaN; the self-comparison catches a length that is already NaN.
    if (length < 1e-8f || !(length == length))
        return previous;
    return side / length;
}

void FlatGeometry::AddBillboard(std::vector<Vertex>& out, const glm::vec3& centre, float size,
                                const glm::vec3& right, const glm::vec3& up, const glm::vec4& colour)
{
    // Half the size each way: size 2 with unit axes puts the corners 1 to each side of the centre.
    const glm::vec3 r = right * (0.5f * size);
    const glm::vec3 u = up * (0.5f * size);
    const glm::vec3 a = centre - r - u, b = centre + r - u, c = centre + r + u, d = centre - r + u;
    out.push_back({a, colour});
    out.push_back({b, colour});
    out.push_back({c, colour});
    out.push_back({a, colour});
    out.push_back({c, colour});
    out.push_back({d, colour});
}

} // namespace Orvel
