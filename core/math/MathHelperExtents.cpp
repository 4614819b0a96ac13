// MathHelper: extents, bounds and planes carried through transforms.
#include "core/math/MathHelper.h"

#include "core/math/SimpleTransform.h"

#include <cmath>

namespace KorvaEngine
{
namespace
{
// Row i of a 3 x 3 linear part, given its columns: out_i = sum_j |column_j[i]| * e_j.
glm::vec3 AbsRowsTimes(const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& e)
{
    return glm::abs(c0) * e.x + glm::abs(c1) * e.y + glm::abs(c2) * e.z;
}

// The transpose: out_i = sum_j |column_i[j]| * e_j.
glm::vec3 AbsColumnsTimes(const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& e)
{
    return {glm::dot(glm::abs(c0), e), glm::dot(glm::abs(c1), e), glm::dot(glm::abs(c2), e)};
}
} // namespace

glm::vec3 MathHelper::TransformExtents(const glm::mat4& tm, const glm::vec3& extents)
{
    return AbsRowsTimes(glm::vec3(tm[0]), glm::vec3(tm[1]), glm::vec3(tm[2]), extents);
}

glm::vec3 MathHelper::TransformExtents(const SimpleTransform& tm, const glm::vec3& extents)
{
    return AbsRowsTimes(tm.right(), tm.up(), tm.forward(), extents);
}

glm::vec3 MathHelper::InverseTransformExtents(const glm::mat4& tm, const glm::vec3& extents)
{
    return AbsColumnsTimes(glm::vec3(tm[0]), glm::vec3(tm[1]), glm::vec3(tm[2]), extents);
}

glm::vec3 MathHelper::InverseTransformExtents(const SimpleTransform& tm, const glm::vec3& extents)
{
    return AbsColumnsTimes(tm.right(), tm.up(), tm.forward(), extents);
}
} // namespace KorvaEngine
