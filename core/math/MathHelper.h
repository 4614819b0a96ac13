#pragma once
// Float, vector and rotation helpers of the framework: half-life smoothing, a spring step, a small linear
// solver and the closest points between two lines, a turning-circle model for steering, wrapping and
// rounding, and vector and transform utilities. Angles are in degrees unless a comment says radians.
// Stateless except for the shared closest-point solver, so main thread only.

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string_view>

class SimpleTransform;
namespace Orvel
{
class Transform;
}

namespace KorvaEngine
{
struct Bounds;
class Plane;

class MathHelper
{
public:
    class SimEqSolver;

    struct ExponentInfo
    {
        float _exp = 1.0f;
        float _rec = 1.0f;
    };

    static constexpr const char* LOG_TAG = "[MathHelper] ";
    static constexpr float TAU = 6.2831855f;
    static constexpr float RAD_TO_DEG = 57.29578f;
    /// Slope of the linear approximation of one half to a power.
    static constexpr float _halfToPowerGradient = -0.68520063f;
    /// 10^i and its reciprocal for i = 0..9, the rows RoundToPrecision reads.
    static const std::array<ExponentInfo, 10> _exponents;

    // --- Comparison and ranges ---

    /// a and b equal within a tiny relative tolerance (the engine's approximate float equality).
    static bool Approximately(float a, float b);
    /// |a - b| <= tolerance; the vector forms compare the length of the difference.
    static bool ApproxEquals(float a, float b, float tolerance);
    static bool ApproxEquals(const glm::vec2& a, const glm::vec2& b, float tolerance);
    static bool ApproxEquals(const glm::vec3& a, const glm::vec3& b, float tolerance);
    static bool IsInOpenRange(float v, float min, float max) { return min < v && v < max; }
    static bool IsInClosedRange(float v, float min, float max) { return min <= v && v <= max; }
    static bool IsBetween01(float v) { return 0.0f < v && v < 1.0f; }
    /// Both strictly negative or both strictly positive.
    static bool SameSideOfZero(float a, float b) { return (a < 0.0f && b < 0.0f) || (a > 0.0f && b > 0.0f); }
    /// One strictly negative and the other strictly positive.
    static bool OppositeSidesOfZero(float a, float b)
    {
        return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f);
    }
    static float Square(float n) { return n * n; }
    /// Logs the error "NaN: " + message when num is NaN or infinite; the vector forms check each component.
    static void CheckNan(float num, std::string_view message = {});
    static void CheckNan(const glm::vec2& v, std::string_view message = {});
    static void CheckNan(const glm::vec3& v, std::string_view message = {});

    // --- Half-life smoothing and springs ---

    /// Share of the remaining distance covered in dt when half of it is covered every lambda seconds
    /// (1 when lambda <= 0).
    static float LambdaDecay(float lambda, float dt);
    static float LambdaDecay(float value, float lambda, float dt) { return value * LambdaDecay(lambda, dt); }
    /// Moves value towards target by LambdaDecay(lambda, dt) of the distance; frame-rate independent.
    static float LambdaApproach(float value, float target, float lambda, float dt);
    static glm::vec3 LambdaApproach(const glm::vec3& value, const glm::vec3& target, float lambda, float dt);
    /// Normalised blend of the rotations by the share, the shorter way round.
    static glm::quat LambdaApproach(const glm::quat& value, const glm::quat& target, float lambda, float dt);
    /// The same over the current step (the engine's frame or physics step).
    static float LambdaApproach(float value, float target, float lambda);
    static glm::vec3 LambdaApproach(const glm::vec3& value, const glm::vec3& target, float lambda);
    static glm::quat LambdaApproach(const glm::quat& value, const glm::quat& target, float lambda);
    /// 1 + _halfToPowerGradient * p: a linear stand-in for 0.5^p near p = 0.
    static float HalfToPowerApprox(float p) { return 1.0f + _halfToPowerGradient * p; }
    /// value + (to - value) * 0.68520063 * dt / lambda, not clamped (so it overshoots once dt is large
    /// against lambda); lambda <= 0 jumps to `to`.
    static float EaseTowards(float value, float to, float lambda, float dt);
    static glm::vec3 EaseTowards(const glm::vec3& value, const glm::vec3& to, float lambda, float dt);
    /// In-place forms of EaseTowards; a null value does nothing.
    static void EaseTowards(float* value, float to, float lambda, float dt);
    static void EaseTowards(glm::vec3* value, const glm::vec3& to, float lambda, float dt);
    /// The EaseTowards forms over the current step (the engine's frame or physics step).
    static float EaseTowards(float value, float to, float lambda);
    static glm::vec3 EaseTowards(const glm::vec3& value, const glm::vec3& to, float lambda);
    static void EaseTowards(float* value, float to, float lambda);
    static void EaseTowards(glm::vec3* value, const glm::vec3& to, float lambda);
    /// One step of a damped spring with an external force, written back to pos and vel; returns the change
    /// of energy. A mass that is not positive is refused: 0, pos and vel unchanged, an error line.
    static float StepSpring(float& pos, float& vel, float spring, float damping, float extForce, float mass,
                            float dt);

    // --- Lines and equations ---

    /// Closest points of two lines, pointA + coeffA * dirA and pointB + coeffB * dirB. False with both
    /// coefficients 0 when the lines are parallel (or a direction is zero).
    static bool ClosestPointOnLines(const glm::vec3& pointA, const glm::vec3& dirA, const glm::vec3& pointB,
                                    const glm::vec3& dirB, float& coeffA, float& coeffB);
    /// Closest point to pointA on the line pointB + coeffB * dirB. False and 0 when dirB is zero.
    static bool ClosestPointOnLine(const glm::vec3& pointA, const glm::vec3& pointB, const glm::vec3& dirB,
                                   float& coeffB);
    /// Real roots of a x^2 + b x + c, r1 <= r2 for a > 0. False with both 0 when a is 0 or there is none.
    static bool SolveQuadratic(float a, float b, float c, float& r1, float& r2);

    // --- Turning circle ---

    /// Radius of the turn from the origin towards the destination: |d cos(theta) / sin(theta)|, with theta
    /// the angle between the origin's forward direction and the destination. Infinite or NaN straight ahead.
    static float GetCircleRadius(const glm::vec3& originPosition, const glm::quat& originRotation,
                                 const glm::vec3& destinationPosition);
    /// Centre of that turn: beside the origin, on the destination's side.
    static glm::vec3 GetCircleCenter(const glm::vec3& originPosition, const glm::quat& originRotation,
                                     const glm::vec3& destinationPosition);
    /// Length of the arc from the origin to the destination around that centre; +infinity for an infinite
    /// or NaN radius.
    static float GetArcDistance(const glm::vec3& originPosition, const glm::quat& originRotation,
                                const glm::vec3& destinationPosition);
    /// Tightest radius at maxSpeed: |maxSpeed^2 / (grip * gravity)|.
    static float GetCircleRadius(float maxSpeed, float grip, float gravity);
    /// Cornering speed on a radius: sqrt|radius * grip * gravity|; an infinite or NaN radius counts as 10000.
    static float GetMaxSpeed(float radius, float grip, float gravity);
    /// Speed to hold now so the destination is reached at destinationSpeed: at least 1, at most the
    /// cornering speed of the turn.
    static float GetMaxSpeed(const glm::vec3& originPosition, const glm::quat& originRotation,
                             const glm::vec3& destinationPosition, float destinationSpeed, float grip,
                             float deceleration, float gravity);

    // --- Wrapping and rounding ---

    /// val brought into [closedMin, openMax); a range of 0 leaves val unchanged.
    static float Wrap(float val, float closedMin, float openMax);
    /// val brought into [closedMin, openMax) with integer remainders; a range of 0 leaves val unchanged.
    static int Wrap(int val, int closedMin, int openMax);
    static float Wrap01(float val) { return Wrap(val, 0.0f, 1.0f); }
    /// Each component into [-180, 180).
    static glm::vec3 WrapAngles(const glm::vec3& angles);
    /// n rounded to decimalPlaces (clamped to 0..9), halves away from zero.
    static float RoundToPrecision(float n, int decimalPlaces);
    /// n rounded to decimalPlaces (clamped to 0..15), halves to even.
    static double RoundToPrecision(double n, int decimalPlaces);
    static glm::vec3 RoundVector3ToPrecision(const glm::vec3& v, int decimalPlaces);

    // --- Vectors ---

    /// Signed angle in degrees from v1 to v2 about normal.
    static float GetAngle(const glm::vec3& v1, const glm::vec3& v2, const glm::vec3& normal);
    /// Axis and angle (radians) of the rotation turning fromVecA onto toVecB. Parallel or zero vectors give
    /// the axis (1, 0, 0) and 0; opposite vectors a unit axis perpendicular to both and pi.
    static float GetAxisAndAngle(const glm::vec3& fromVecA, const glm::vec3& toVecB, glm::vec3& axis);
    /// y1 + (y2 - y1) / (x2 - x1) * (x - x1), unclamped; the vector forms work per component.
    static float Lerp(float x1, float y1, float x2, float y2, float x);
    static glm::vec2 LerpVector2(const glm::vec2& x1, const glm::vec2& y1, const glm::vec2& x2,
                                 const glm::vec2& y2, const glm::vec2& x);
    static glm::vec3 LerpVector3(const glm::vec3& x1, const glm::vec3& y1, const glm::vec3& x2,
                                 const glm::vec3& y2, const glm::vec3& x);
    /// (v . axis) axis, for a unit axis; the Clip forms give v minus that projection.
    static glm::vec3 ProjectVector3(const glm::vec3& v, const glm::vec3& axis);
    static glm::vec2 ProjectVector2(const glm::vec2& v, const glm::vec2& axis);
    static glm::vec3 ClipVector3(const glm::vec3& v, const glm::vec3& axis);
    static glm::vec2 ClipVector2(const glm::vec2& v, const glm::vec2& axis);
    /// v turned by angle (radians) about the unit axis.
    static glm::vec3 RotateVector3(const glm::vec3& v, const glm::vec3& axis, float angle);
    /// v turned by angle (radians), counter-clockwise.
    static glm::vec2 RotateVector2(const glm::vec2& v, float angle);
    /// Half-extents of a box turned by angle (radians).
    static glm::vec2 RotateExtents2(const glm::vec2& e, float angle);
    /// Sum of |extent_i * direction_i|: the box's reach along direction.
    static float ExtentInDirection(const glm::vec2& extents, const glm::vec2& direction);
    static float ExtentInDirection(const glm::vec3& extents, const glm::vec3& direction);
    static float Vector2Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }
    static glm::vec2 Vector2Perp(const glm::vec2& a) { return {-a.y, a.x}; }
    /// A unit vector perpendicular to a (zero for a zero vector).
    static glm::vec3 GeneratePerpVector3(const glm::vec3& a);
    /// b (a . c) - c (a . b).
    static glm::vec3 TripleProduct(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    /// The unit direction up the slope of a ground with this normal (zero on flat ground).
    static glm::vec3 GetUphillVector(const glm::vec3& groundNormal);
    /// (sin r, cos r, 0) for a random r.
    static glm::vec3 RandomOnUnitCircle();
    /// v / |v|, or zero when |v| is below 1e-5 (the engine's normalisation).
    static glm::vec3 SafeNormalize(const glm::vec3& v);

    // --- Rotations and transforms ---

    /// Rotation whose forward axis points along forward and whose up axis lies towards up. A zero forward
    /// gives false and leaves rotation unchanged; an up along forward picks the nearest turn of the
    /// forward axis instead.
    static bool LookRotation(const glm::vec3& forward, const glm::vec3& up, glm::quat& rotation);
    /// The rotation's unit right, up and forward axes (the columns of its matrix).
    static void GetAxesFromQuaternion(const glm::quat& quat, glm::vec3& rightOut, glm::vec3& upOut,
                                      glm::vec3& forwardOut);
    /// The corner of a box with this rotation that lies furthest along direction, as +-1 per local axis.
    static glm::vec3 GetBoxMaxCorner(const glm::quat& boxRot, const glm::vec3& direction);
    /// inverse(from) * to.
    static glm::quat GetRelativeQuaternion(const glm::quat& from, const glm::quat& to);
    /// B placed inside A: posR = posA + rotA posB, rotR = rotA rotB.
    static void CombineTransforms(const glm::vec3& posA, const glm::quat& rotA, const glm::vec3& posB,
                                  const glm::quat& rotB, glm::vec3& posR, glm::quat& rotR);
    static void InvertTransform(const glm::vec3& pos, const glm::quat& rot, glm::vec3& invPos,
                                glm::quat& invRot);

    // --- Extents, bounds and planes ---

    /// Half-extents carried through the rotation and scale of a scene object, a matrix or a transform:
    /// the half-extents of the box that encloses the carried box.
    static glm::vec3 TransformExtents(const Orvel::Transform& tm, const glm::vec3& extents);
    static glm::vec3 TransformExtents(const glm::mat4& tm, const glm::vec3& extents);
    static glm::vec3 TransformExtents(const SimpleTransform& tm, const glm::vec3& extents);
    /// The same through the transpose of the rotation and scale (the inverse of a pure rotation).
    static glm::vec3 InverseTransformExtents(const Orvel::Transform& tm, const glm::vec3& extents);
    static glm::vec3 InverseTransformExtents(const glm::mat4& tm, const glm::vec3& extents);
    static glm::vec3 InverseTransformExtents(const SimpleTransform& tm, const glm::vec3& extents);
    /// Bounds carried into the parent space: the transformed centre and the transformed extents.
    static Bounds TransformBounds(const Orvel::Transform& tm, const Bounds& bounds);
    static Bounds TransformBounds(const glm::mat4& tm, const Bounds& bounds);
    static Bounds TransformBounds(const SimpleTransform& tm, const Bounds& bounds);
    /// Bounds carried into the local space: the inverse-transformed centre and the inverse extents.
    static Bounds InverseTransformBounds(const Orvel::Transform& tm, const Bounds& bounds);
    static Bounds InverseTransformBounds(const glm::mat4& tm, const Bounds& bounds);
    static Bounds InverseTransformBounds(const SimpleTransform& tm, const Bounds& bounds);
    /// The plane carried into world space by the object (normal as a direction, a point of it as a
    /// point); a null object leaves it unchanged.
    static Plane TransformPlane(const Orvel::Transform* tm, const Plane& plane);
    /// The plane carried into the object's local space; a null object leaves it unchanged.
    static Plane InverseTransformPlane(const Orvel::Transform* tm, const Plane& plane);
};
} // namespace KorvaEngine
