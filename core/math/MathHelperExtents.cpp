// MathHelper: extents, bounds and planes carried through transforms.
#include "core/math/MathHelper.h"

#include "core/math/Bounds.h"
#include "core/math/Plane.h"
#include "core/math/SimpleTransform.h"
#include "engine/scene/Transform.h"

#include <glm/matrix.hpp>

#include <cmath>

namespace KorvaEngine
{
namespace
{
// Row i of a 3 x 3 linear part, given its columns: out_i = sum_j |column_j[i]| * e_j.
glm::vec3 AbsRowsTimes(const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& e)
{
    // A box's corners are its centre plus or minus each extent, so the furthest reach along an
    // output axis adds the absolute contributions; signed terms could cancel. A quarter turn about
    // z has columns (0, 1, 0), (-1, 0, 0) and (0, 0, 1), and takes extents (1, 2, 3) to (2, 1, 3).
    return glm::abs(c0) * e.x + glm::abs(c1) * e.y + glm::abs(c2) * e.z;
}

// The transpose: out_i = sum_j |column_i[j]| * e_j.
glm::vec3 AbsColumnsTimes(const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& e)
{
    // Each output is one column dotted with e, which applies the transposed matrix without
    // building it.
    return {glm::dot(glm::abs(c0), e), glm::dot(glm::abs(c1), e), glm::dot(glm::abs(c2), e)};
}
} // namespace

glm::vec3 MathHelper::TransformExtents(const Orvel::Transform& tm, const glm::vec3& extents)
{
    return TransformExtents(tm.LocalToWorld(), extents);
}

glm::vec3 MathHelper::TransformExtents(const glm::mat4& tm, const glm::vec3& extents)
{
    // Only the three linear columns are used. The translation in tm[3] is left out because extents
    // are sizes, not positions.
    return AbsRowsTimes(glm::vec3(tm[0]), glm::vec3(tm[1]), glm::vec3(tm[2]), extents);
}

glm::vec3 MathHelper::TransformExtents(const SimpleTransform& tm, const glm::vec3& extents)
{
    return AbsRowsTimes(tm.right(), tm.up(), tm.forward(), extents);
}

glm::vec3 MathHelper::InverseTransformExtents(const Orvel::Transform& tm, const glm::vec3& extents)
{
    return InverseTransformExtents(tm.LocalToWorld(), extents);
}

glm::vec3 MathHelper::InverseTransformExtents(const glm::mat4& tm, const glm::vec3& extents)
{
    return AbsColumnsTimes(glm::vec3(tm[0]), glm::vec3(tm[1]), glm::vec3(tm[2]), extents);
}

glm::vec3 MathHelper::InverseTransformExtents(const SimpleTransform& tm, const glm::vec3& extents)
{
    return AbsColumnsTimes(tm.right(), tm.up(), tm.forward(), extents);
}

Bounds MathHelper::TransformBounds(const Orvel::Transform& tm, const Bounds& bounds)
{
    return {tm.TransformPoint(bounds.center), TransformExtents(tm, bounds.extents)};
}

Bounds MathHelper::TransformBounds(const glm::mat4& tm, const Bounds& bounds)
{
    // The w of 1 makes the translation apply to the centre. The result's w is dropped without a
    // divide, so tm has to be affine.
    return {glm::vec3(tm * glm::vec4(bounds.center, 1.0f)), TransformExtents(tm, bounds.extents)};
}

Bounds MathHelper::TransformBounds(const SimpleTransform& tm, const Bounds& bounds)
{
    return {tm.TransformPoint(bounds.center), TransformExtents(tm, bounds.extents)};
}

Bounds MathHelper::InverseTransformBounds(const Orvel::Transform& tm, const Bounds& bounds)
{
    return {tm.InverseTransformPoint(bounds.center), InverseTransformExtents(tm, bounds.extents)};
}

Bounds MathHelper::InverseTransformBounds(const glm::mat4& tm, const Bounds& bounds)
{
    return {glm::vec3(glm::inverse(tm) * glm::vec4(bounds.center, 1.0f)),
            InverseTransformExtents(tm, bounds.extents)};
}

Bounds MathHelper::InverseTransformBounds(const SimpleTransform& tm, const Bounds& bounds)
{
    return {tm.InverseTransformPoint(bounds.center), InverseTransformExtents(tm, bounds.extents)};
}

Plane MathHelper::TransformPlane(const Orvel::Transform* tm, const Plane& plane)
{
    // The null case must return before tm is dereferenced below.
    if (tm == nullptr)
        return plane;
    // The normal and a point on the plane are carried separately, and the new plane is built from
    // the pair. Turning the normal alone would lose the shift that the object's position gives the
    // plane.
    return Plane(tm->TransformDirection(plane.normal()), tm->TransformPoint(plane.PointOnPlane()));
}

Plane MathHelper::InverseTransformPlane(const Orvel::Transform* tm, const Plane& plane)
{
    if (tm == nullptr)
        return plane;
    // The inverse rotation takes the world normal back into the object's axes, while the point
    // goes through the full inverse transform, so the object's position affects only the point.
    return Plane(glm::inverse(tm->Rotation()) * plane.normal(),
                 tm->InverseTransformPoint(plane.PointOnPlane()));
}
} // namespace KorvaEngine
