// MathHelper: lines, equations, the turning circle, vectors and rotations.
#include "core/math/MathHelper.h"

#include "core/math/SimEqSolver.h"
#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace KorvaEngine
{
namespace
{
constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};

// Zero, including -0.0, counts as positive, so the result is a usable sign and not 0.
// SignedAngleBetween and GetBoxMaxCorner rely on that.
float SignOf(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Unsigned angle between two vectors in radians; 0 when either is (nearly) zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b)
{
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN, hence the clamp.
    return std::acos(glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f));
}

// Angle from a to b in radians, positive when turning about axis (0 counts as positive).
float SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& axis)
{
    // The cross product points along axis for a positive turn. From FORWARD to RIGHT about UP it
    // is (0, 1, 0), so the dot product is 1 and the angle is +pi/2.
    return AngleBetween(a, b) * SignOf(glm::dot(axis, glm::cross(a, b)));
}

// The shared 2 x 2 solver behind every closest-point query (main thread only).
MathHelper::SimEqSolver& ClosestPointOnLinesSolver()
{
    // Made at its final size once, so the SetSize inside Solve finds nothing to reallocate. The
    // solution it returns lives in the solver and lasts only until the next query.
    static MathHelper::SimEqSolver solver(2, 2);
    return solver;
}

// Scratch coefficients shared by the queries. ClosestPointOnLines overwrites all six entries each
// time, so nothing carries over from one call to the next.
MathHelper::SimEqSolver::Matrix& ClosestPointOnLinesEqs()
{
    static MathHelper::SimEqSolver::Matrix eqs(2, 3);
    return eqs;
}
} // namespace

// --- Lines and equations ---

bool MathHelper::ClosestPointOnLines(const glm::vec3& pointA, const glm::vec3& dirA, const glm::vec3& pointB,
                                     const glm::vec3& dirB, float& coeffA, float& coeffB)
{
    SimEqSolver::Matrix& eqs = ClosestPointOnLinesEqs();
    // The segment joining the two closest points is perpendicular to both lines. Writing that as
    // two dot products equal to zero gives one equation per direction, with coeffA and coeffB as
    // unknowns. For pointA (0,0,0), dirA (1,0,0), pointB (3,2,0) and dirB (0,1,0) the rows are 1,
    // 0, 3 and 0, -1, 2, so coeffA is 3 and coeffB is -2: both points are (3,0,0).
    const float ab = glm::dot(dirA, dirB);
    eqs(0, 0) = glm::dot(dirA, dirA);
    eqs(0, 1) = -ab;
    eqs(0, 2) = glm::dot(pointB, dirA) - glm::dot(pointA, dirA);
    eqs(1, 0) = ab;
    eqs(1, 1) = -glm::dot(dirB, dirB);
    eqs(1, 2) = glm::dot(pointB, dirB) - glm::dot(pointA, dirB);
    const std::vector<float>* solution = ClosestPointOnLinesSolver().Solve(eqs);
    // Parallel lines or a zero direction make the equations dependent, so there is no single
    // answer.
    if (solution == nullptr)
    {
        coeffA = 0.0f;
        coeffB = 0.0f;
        return false;
    }
    coeffA = (*solution)[0];
    coeffB = (*solution)[1];
    return true;
}

// Projects pointA onto the line. coeffB counts multiples of dirB, not distance: with pointB at the
// origin, dirB (2,0,0) and pointA (6,1,0) it is 12 / 4 = 3.
bool MathHelper::ClosestPointOnLine(const glm::vec3& pointA, const glm::vec3& pointB, const glm::vec3& dirB,
                                    float& coeffB)
{
    const float lengthSquared = glm::dot(dirB, dirB);
    if (lengthSquared == 0.0f)
    {
        coeffB = 0.0f;
        return false;
    }
    coeffB = glm::dot(pointA - pointB, dirB) / lengthSquared;
    return true;
}

// For x² - 5x + 6 the discriminant is 1 and the roots are 2 and 3. r1 is the smaller root when a
// is positive and the larger when a is negative; a double root fills both.
bool MathHelper::SolveQuadratic(float a, float b, float c, float& r1, float& r2)
{
    const float discriminant = b * b - 4.0f * a * c;
    // The negated comparison also turns away a NaN discriminant. A zero a would divide by zero
    // below, so linear equations are refused as well.
    if (a == 0.0f || !(discriminant >= 0.0f))
    {
        r1 = 0.0f;
        r2 = 0.0f;
        return false;
    }
    const float root = std::sqrt(discriminant);
    r1 = (-b - root) / (2.0f * a);
    r2 = (-b + root) / (2.0f * a);
    return true;
}

// --- Turning circle ---

float MathHelper::GetCircleRadius(const glm::vec3& originPosition, const glm::quat& originRotation,
                                  const glm::vec3& destinationPosition)
{
    const glm::vec3 toDestination = destinationPosition - originPosition;
    const float theta = AngleBetween(originRotation * FORWARD, toDestination);
    const float distance = glm::length(toDestination);
    // A destination straight ahead has sin(theta) = 0 and gives infinity; one at the origin
    // position gives 0 / 0, a NaN. GetArcDistance and GetMaxSpeed test for both, so keep those
    // checks in step with this line. The cosine is negative beyond 90 degrees, hence fabs.
    return std::fabs(distance * std::cos(theta) / std::sin(theta));
}

// Does not check the radius: an infinite or NaN one gives a centre that is not finite.
// GetArcDistance therefore tests the radius before it calls this.
glm::vec3 MathHelper::GetCircleCenter(const glm::vec3& originPosition, const glm::quat& originRotation,
                                      const glm::vec3& destinationPosition)
{
    const float radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    const glm::vec3 left = -(originRotation * RIGHT);
    // Only the sign is used. A destination on the right gives a positive turn, which makes side -1
    // and flips left into right.
    const float turn = SignedAngleBetween(originRotation * FORWARD, destinationPosition - originPosition,
                                          originRotation * UP);
    // Clockwise (towards the right) puts the centre on the right.
    const float side = turn >= 0.0f ? -1.0f : 1.0f;
    return originPosition + left * (radius * side);
}

float MathHelper::GetArcDistance(const glm::vec3& originPosition, const glm::quat& originRotation,
                                 const glm::vec3& destinationPosition)
{
    const float radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    if (std::isinf(radius) || std::isnan(radius))
        return std::numeric_limits<float>::infinity();
    const glm::vec3 center = GetCircleCenter(originPosition, originRotation, destinationPosition);
    // Both vectors start at the centre, so this is the angle swept along the circle. It is
    // unsigned and at most 180 degrees.
    const float angleDegrees =
        AngleBetween(originPosition - center, destinationPosition - center) * RAD_TO_DEG;
    // The swept share of the circumference: 90 degrees gives a quarter of radius * TAU.
    return radius * TAU * angleDegrees / 360.0f;
}

// The inverse of GetMaxSpeed(radius, grip, gravity): speed 20, grip 1 and gravity 10 give 400 / 10
// = 40, and radius 40 gives 20 back. fabs lets gravity be passed with either sign.
float MathHelper::GetCircleRadius(float maxSpeed, float grip, float gravity)
{
    return std::fabs(maxSpeed * maxSpeed / (grip * gravity));
}

float MathHelper::GetMaxSpeed(float radius, float grip, float gravity)
{
    // An infinite or NaN radius means there is no curve to limit the speed; a large finite one
    // keeps the result finite.
    if (std::isinf(radius) || std::isnan(radius))
        radius = 10000.0f;
    return std::sqrt(std::fabs(radius * grip * gravity));
}

// Takes the lower of two limits: the speed the curve allows, and a braking limit that grows
// linearly with the remaining arc. An arc of 10, deceleration 2 and destination speed 5 cap the
// speed at 25. Straight ahead the arc is infinite and, with a positive deceleration, the cornering
// limit decides. The result never drops below 1.
float MathHelper::GetMaxSpeed(const glm::vec3& originPosition, const glm::quat& originRotation,
                              const glm::vec3& destinationPosition, float destinationSpeed, float grip,
                              float deceleration, float gravity)
{
    const float radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    const float cornering = GetMaxSpeed(radius, grip, gravity);
    const float arc = GetArcDistance(originPosition, originRotation, destinationPosition);
    return std::max(1.0f, std::min(cornering, arc * deceleration + destinationSpeed));
}

// --- Vectors ---

float MathHelper::GetAngle(const glm::vec3& v1, const glm::vec3& v2, const glm::vec3& normal)
{
    // Signed angle in degrees, from -180 to 180. The lengths of v1 and v2 cancel out in atan2, but
    // normal scales only the first argument, so it must be a unit vector.
    return std::atan2(glm::dot(normal, glm::cross(v1, v2)), glm::dot(v1, v2)) * RAD_TO_DEG;
}

// Returns the angle in radians, from 0 to pi, and the unit axis to turn about. Where no turn is
// needed or a vector is zero, axis is RIGHT, so callers still get a unit vector.
float MathHelper::GetAxisAndAngle(const glm::vec3& fromVecA, const glm::vec3& toVecB, glm::vec3& axis)
{
    const float s = std::sqrt(glm::dot(fromVecA, fromVecA) * glm::dot(toVecB, toVecB));
    if (s == 0.0f)
    {
        axis = RIGHT;
        return 0.0f;
    }
    // Dividing by both lengths leaves a vector whose length is the sine of the angle, so the
    // inputs need not be normalised.
    const glm::vec3 c = glm::cross(fromVecA, toVecB) / s;
    const float sine = glm::length(c);
    const float cosine = glm::dot(fromVecA, toVecB) / s;
    if (sine == 0.0f)
    {
        // Opposite vectors turn half way round about any axis perpendicular to them.
        if (cosine < 0.0f)
        {
            axis = GeneratePerpVector3(fromVecA);
            return std::numbers::pi_v<float>;
        }
        axis = RIGHT;
        return 0.0f;
    }
    axis = c / sine;
    // atan2 stays accurate near 0 and pi, where acos loses precision.
    return std::atan2(sine, cosine);
}

// Follows the straight line through (x1, y1) and (x2, y2) without clamping x: Lerp(0, 10, 4, 18,
// 6) is 10 + 2 * 6 = 22. x1 and x2 must differ, or the slope divides by zero.
float MathHelper::Lerp(float x1, float y1, float x2, float y2, float x)
{
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

// Each component is interpolated on its own, with its own x range, so x1 and x2 must differ in
// both.
glm::vec2 MathHelper::LerpVector2(const glm::vec2& x1, const glm::vec2& y1, const glm::vec2& x2,
                                  const glm::vec2& y2, const glm::vec2& x)
{
    return {Lerp(x1.x, y1.x, x2.x, y2.x, x.x), Lerp(x1.y, y1.y, x2.y, y2.y, x.y)};
}

glm::vec3 MathHelper::LerpVector3(const glm::vec3& x1, const glm::vec3& y1, const glm::vec3& x2,
                                  const glm::vec3& y2, const glm::vec3& x)
{
    return {Lerp(x1.x, y1.x, x2.x, y2.x, x.x), Lerp(x1.y, y1.y, x2.y, y2.y, x.y),
            Lerp(x1.z, y1.z, x2.z, y2.z, x.z)};
}

// axis must be a unit vector: with length 2 the result would be 4 times too long.
glm::vec3 MathHelper::ProjectVector3(const glm::vec3& v, const glm::vec3& axis)
{
    return glm::dot(v, axis) * axis;
}
glm::vec2 MathHelper::ProjectVector2(const glm::vec2& v, const glm::vec2& axis)
{
    return glm::dot(v, axis) * axis;
}
// What remains of v once its part along axis is removed, so the result is perpendicular to a unit
// axis.
glm::vec3 MathHelper::ClipVector3(const glm::vec3& v, const glm::vec3& axis)
{
    return v - ProjectVector3(v, axis);
}
glm::vec2 MathHelper::ClipVector2(const glm::vec2& v, const glm::vec2& axis)
{
    return v - ProjectVector2(v, axis);
}

// Rodrigues' formula, for a unit axis and an angle in radians. Subtracting cross(v, axis) is the
// same as adding cross(axis, v), so FORWARD turned by pi/2 about UP becomes RIGHT, the same sense
// as SignedAngleBetween.
glm::vec3 MathHelper::RotateVector3(const glm::vec3& v, const glm::vec3& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + axis * ((1.0f - c) * glm::dot(v, axis)) - s * glm::cross(v, axis);
}

// Angle in radians, turning x towards y: (1, 0) by pi/2 gives (0, 1).
glm::vec2 MathHelper::RotateVector2(const glm::vec2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

// Half-size of the axis-aligned box that encloses a box of half-size e after turning it. The
// absolute values pick the farthest corner on each axis: (2, 1) at 90 degrees becomes (1, 2).
glm::vec2 MathHelper::RotateExtents2(const glm::vec2& e, float angle)
{
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    return {e.x * c + e.y * s, e.y * c + e.x * s};
}

// How far a centred box of these half-sizes reaches along direction. For (2, 1) and (0.6, -0.8)
// that is 1.2 + 0.8 = 2. It is a length only if direction is a unit vector.
float MathHelper::ExtentInDirection(const glm::vec2& extents, const glm::vec2& direction)
{
    return std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y);
}

float MathHelper::ExtentInDirection(const glm::vec3& extents, const glm::vec3& direction)
{
    return std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y) +
           std::fabs(extents.z * direction.z);
}

// Crosses a with a coordinate axis other than the one of its largest component, so the two cannot
// be parallel. For (0, 0, 5) the reference is UP and the result is (1, 0, 0). A zero vector gives
// zero.
glm::vec3 MathHelper::GeneratePerpVector3(const glm::vec3& a)
{
    const float x = std::fabs(a.x);
    const float y = std::fabs(a.y);
    const float z = std::fabs(a.z);
    glm::vec3 reference;
    if (x > y)
        reference = x > z ? FORWARD : UP;
    else
        reference = y > z ? RIGHT : UP;
    return SafeNormalize(glm::cross(reference, a));
}

// Equals cross(a, cross(b, c)), expanded into dot products.
glm::vec3 MathHelper::TripleProduct(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return b * glm::dot(a, c) - c * glm::dot(a, b);
}

// Removes from UP its part along the normal, which leaves the steepest direction on the slope.
// Needs a unit normal: (0.6, 0.8, 0) gives (-0.8, 0.6, 0). Level ground has no uphill and gives
// zero.
glm::vec3 MathHelper::GetUphillVector(const glm::vec3& groundNormal)
{
    return SafeNormalize(UP - groundNormal * groundNormal.y);
}

glm::vec3 MathHelper::RandomOnUnitCircle()
{
    const float r = 360.0f * Orvel::Random::Value();
    return {std::sin(r), std::cos(r), 0.0f};
}

glm::vec3 MathHelper::SafeNormalize(const glm::vec3& v)
{
    const float length = glm::length(v);
    // Written as a negated comparison so that a NaN length also gives zero.
    if (!(length > 1e-5f))
        return glm::vec3(0.0f);
    return v / length;
}

// --- Rotations and transforms ---

bool MathHelper::LookRotation(const glm::vec3& forward, const glm::vec3& up, glm::quat& rotation)
{
    const float length = glm::length(forward);
    // rotation is not written on this path, so callers must check the result before using it.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return false;
    const glm::vec3 f = forward / length;
    // up is only a hint: it need not be a unit vector or perpendicular to f. It fails only when
    // the cross product vanishes, as when it is zero or parallel to f.
    const glm::vec3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    if (!(sideLength > 1e-6f))
    {
        // No usable up: turn the forward axis onto f the shortest way.
        rotation = glm::rotation(FORWARD, f);
        return true;
    }
    const glm::vec3 r = side / sideLength;
    // Rebuilds up at right angles to the other two axes. Forward (0, 0, 1) with up (0, 1, 1) gives
    // r = (1, 0, 0) and u = (0, 1, 0).
    const glm::vec3 u = glm::cross(f, r);
    rotation = glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
    return true;
}

// The matrix columns are the images of the x, y and z axes, so quat should be a unit quaternion
// for the outputs to have length 1.
void MathHelper::GetAxesFromQuaternion(const glm::quat& quat, glm::vec3& rightOut, glm::vec3& upOut,
                                       glm::vec3& forwardOut)
{
    const glm::mat3 m = glm::mat3_cast(quat);
    rightOut = m[0];
    upOut = m[1];
    forwardOut = m[2];
}

// Gives the corner farthest along direction as signs in the box's own axes, not as a position. An
// unturned box with direction (1, -2, 0) gives (1, -1, 1); scale by the half-sizes to reach the
// corner.
glm::vec3 MathHelper::GetBoxMaxCorner(const glm::quat& boxRot, const glm::vec3& direction)
{
    glm::vec3 right, up, forward;
    GetAxesFromQuaternion(boxRot, right, up, forward);
    return {SignOf(glm::dot(right, direction)), SignOf(glm::dot(up, direction)),
            SignOf(glm::dot(forward, direction))};
}

// The result r satisfies from * r = to, so it is expressed in from's own frame.
glm::quat MathHelper::GetRelativeQuaternion(const glm::quat& from, const glm::quat& to)
{
    return glm::inverse(from) * to;
}

// Places B, given in A's frame, into the frame A lives in. With A at (1, 0, 0) turned pi/2 about
// UP and B at (0, 0, 2), posR is (3, 0, 0). The order of the factors matters: B's rotation applies
// first.
void MathHelper::CombineTransforms(const glm::vec3& posA, const glm::quat& rotA, const glm::vec3& posB,
                                   const glm::quat& rotB, glm::vec3& posR, glm::quat& rotR)
{
    posR = posA + rotA * posB;
    rotR = rotA * rotB;
}

void MathHelper::InvertTransform(const glm::vec3& pos, const glm::quat& rot, glm::vec3& invPos,
                                 glm::quat& invRot)
{
    // invRot must be set first, because the position is turned with it. Position (3, 0, 0) turned
    // pi/2 about UP inverts to (0, 0, -3), and combining the two leads back to the origin.
    invRot = glm::inverse(rot);
    invPos = invRot * (-pos);
}
} // namespace KorvaEngine
