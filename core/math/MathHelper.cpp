// MathHelper: comparisons, smoothing, springs, wrapping and rounding.
#include "core/math/MathHelper.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace KorvaEngine
{
// Row i serves i decimal places, so the order of the rows matters: the float RoundToPrecision
// indexes the table directly after clamping to its size. Keeping the reciprocal beside the power
// lets it scale back with a multiplication.
const std::array<MathHelper::ExponentInfo, 10> MathHelper::_exponents = {{
    {1.0f, 1.0f},
    {10.0f, 0.1f},
    {100.0f, 0.01f},
    {1000.0f, 0.001f},
    {10000.0f, 0.0001f},
    {100000.0f, 0.00001f},
    {1000000.0f, 0.000001f},
    {10000000.0f, 0.0000001f},
    {100000000.0f, 0.00000001f},
    {1000000000.0f, 0.000000001f},
}};

// --- Comparison and ranges ---

bool MathHelper::Approximately(float a, float b)
{
    // The tolerance grows with the larger magnitude, so 1000 and 1000.0005 count as equal (0.0005
    // against 0.001) while 1 and 1.0005 do not. The tiny floor matters at zero: the comparison is
    // strict, and without it two zeros would test 0 < 0 and come out different.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

bool MathHelper::ApproxEquals(float a, float b, float tolerance)
{
    // Inclusive, so a tolerance of 0 still accepts exact equality; a NaN on either side gives
    // false.
    return std::fabs(a - b) <= tolerance;
}

bool MathHelper::ApproxEquals(const glm::vec2& a, const glm::vec2& b, float tolerance)
{
    return glm::length(a - b) <= tolerance;
}

bool MathHelper::ApproxEquals(const glm::vec3& a, const glm::vec3& b, float tolerance)
{
    return glm::length(a - b) <= tolerance;
}

void MathHelper::CheckNan(float num, std::string_view message)
{
    // isfinite rejects infinities as well as NaN, so both are logged under the same prefix. The
    // check only logs; the caller carries on with the same value.
    if (!std::isfinite(num))
        Orvel::LogError(std::string("NaN: ").append(message));
}

void MathHelper::CheckNan(const glm::vec2& v, std::string_view message)
{
    // The prefixes nest: a bad y with the message "speed" logs "NaN: vec.y: speed". The string is
    // built before the test, so it costs time even for finite vectors.
    CheckNan(v.x, std::string("vec.x: ").append(message));
    CheckNan(v.y, std::string("vec.y: ").append(message));
}

void MathHelper::CheckNan(const glm::vec3& v, std::string_view message)
{
    CheckNan(v.x, std::string("vec.x: ").append(message));
    CheckNan(v.y, std::string("vec.y: ").append(message));
    CheckNan(v.z, std::string("vec.z: ").append(message));
}

// --- Half-life smoothing and springs ---

float MathHelper::LambdaDecay(float lambda, float dt)
{
    if (lambda <= 0.0f)
        return 1.0f;
    // The remaining distance shrinks by 2^(-dt / lambda). With lambda 0.5 and dt 1 that is two
    // half-lives, 1 - 0.25 = 0.75; two steps of dt 0.5 cover a half and then half of the rest,
    // again 0.75. This is why the frame rate does not change the result.
    return 1.0f - std::exp2(-dt / lambda);
}

float MathHelper::LambdaApproach(float value, float target, float lambda, float dt)
{
    return value + (target - value) * LambdaDecay(lambda, dt);
}

glm::vec3 MathHelper::LambdaApproach(const glm::vec3& value, const glm::vec3& target, float lambda, float dt)
{
    return value + (target - value) * LambdaDecay(lambda, dt);
}

glm::quat MathHelper::LambdaApproach(const glm::quat& value, const glm::quat& target, float lambda, float dt)
{
    const float share = LambdaDecay(lambda, dt);
    // q and -q are the same rotation; blending towards the nearer one turns the short way and never
    // passes through a zero quaternion.
    const glm::quat to = glm::dot(value, target) < 0.0f ? -target : target;
    // A linear blend of two different unit quaternions is shorter than unit length, so it has to
    // be normalised before it can serve as a rotation.
    return glm::normalize(value * (1.0f - share) + to * share);
}

float MathHelper::LambdaApproach(float value, float target, float lambda)
{
    // The step is read afresh on each call, so call this once per step for a given value. A second
    // call in the same step moves it again: with dt equal to lambda, half the distance becomes
    // three quarters.
    return LambdaApproach(value, target, lambda, Orvel::Time::deltaTime());
}

glm::vec3 MathHelper::LambdaApproach(const glm::vec3& value, const glm::vec3& target, float lambda)
{
    return LambdaApproach(value, target, lambda, Orvel::Time::deltaTime());
}

glm::quat MathHelper::LambdaApproach(const glm::quat& value, const glm::quat& target, float lambda)
{
    return LambdaApproach(value, target, lambda, Orvel::Time::deltaTime());
}

float MathHelper::EaseTowards(float value, float to, float lambda, float dt)
{
    if (lambda <= 0.0f)
        return to;
    // Uses the linear estimate in place of exp2. With dt 0.1 and lambda 0.5, p is 0.2 and the
    // share 0.137, against 0.129 from LambdaDecay. The share passes 1 once dt exceeds about 1.46
    // lambda.
    return value + (to - value) * (1.0f - HalfToPowerApprox(dt / lambda));
}

glm::vec3 MathHelper::EaseTowards(const glm::vec3& value, const glm::vec3& to, float lambda, float dt)
{
    if (lambda <= 0.0f)
        return to;
    return value + (to - value) * (1.0f - HalfToPowerApprox(dt / lambda));
}

void MathHelper::EaseTowards(float* value, float to, float lambda, float dt)
{
    if (value != nullptr)
        *value = EaseTowards(*value, to, lambda, dt);
}

void MathHelper::EaseTowards(glm::vec3* value, const glm::vec3& to, float lambda, float dt)
{
    if (value != nullptr)
        *value = EaseTowards(*value, to, lambda, dt);
}

float MathHelper::EaseTowards(float value, float to, float lambda)
{
    return EaseTowards(value, to, lambda, Orvel::Time::deltaTime());
}

glm::vec3 MathHelper::EaseTowards(const glm::vec3& value, const glm::vec3& to, float lambda)
{
    return EaseTowards(value, to, lambda, Orvel::Time::deltaTime());
}

void MathHelper::EaseTowards(float* value, float to, float lambda)
{
    EaseTowards(value, to, lambda, Orvel::Time::deltaTime());
}

void MathHelper::EaseTowards(glm::vec3* value, const glm::vec3& to, float lambda)
{
    EaseTowards(value, to, lambda, Orvel::Time::deltaTime());
}

float MathHelper::StepSpring(float& pos, float& vel, float spring, float damping, float extForce, float mass,
                             float dt)
{
    // The negated comparison also refuses a NaN mass, which a test for mass <= 0 would let
    // through.
    if (!(mass > 0.0f))
    {
        Orvel::LogError(std::string(LOG_TAG) + "StepSpring: mass " + std::to_string(mass) +
                        " is not positive");
        return 0.0f;
    }
    // The acceleration comes from the old position and velocity and is held for the whole step, so
    // both new values are computed before either is written back.
    const float a = (extForce - spring * pos - damping * vel) / mass;
    const float newPos = pos + vel * dt + 0.5f * a * dt * dt;
    const float newVel = vel + a * dt;
    // Kinetic plus spring energy, taken from the old state before it is overwritten. With pos 1,
    // vel 0, spring 10, mass 1, no damping or force and dt 0.1, a is -10, pos becomes 0.95 and vel
    // -1; the energy goes from 5 to 5.0125 and 0.0125 is returned.
    const float before = (mass * vel * vel + spring * pos * pos) / 2.0f;
    const float after = (spring * newPos * newPos + mass * newVel * newVel) / 2.0f;
    pos = newPos;
    vel = newVel;
    return after - before;
}

// --- Wrapping and rounding ---

float MathHelper::Wrap(float val, float closedMin, float openMax)
{
    const float range = openMax - closedMin;
    if (range == 0.0f)
        return val;
    // fmod keeps the sign of its first argument, so a value below closedMin lands below it and
    // needs one range added. Wrap(-190, -180, 180) has the remainder -10, giving -190 and then
    // 170.
    float result = std::fmod(val - closedMin, range) + closedMin;
    if (result < closedMin)
        result += range;
    // A tiny negative remainder plus the range can round up onto openMax itself.
    if (range > 0.0f && result >= openMax)
        result = closedMin;
    return result;
}

int MathHelper::Wrap(int val, int closedMin, int openMax)
{
    // In 64 bits neither the range nor the remainder can overflow (INT_MIN % -1 would in 32).
    const std::int64_t range = static_cast<std::int64_t>(openMax) - closedMin;
    // An integer remainder by zero is undefined behaviour, so an empty range has to leave here.
    if (range == 0)
        return val;
    // The remainder is signed like its dividend: Wrap(-1, 0, 5) gives -1 and then 4, while 7 gives
    // 2 at once.
    std::int64_t result = (static_cast<std::int64_t>(val) - closedMin) % range + closedMin;
    if (result < closedMin)
        result += range;
    return static_cast<int>(result);
}

glm::vec3 MathHelper::WrapAngles(const glm::vec3& angles)
{
    // The upper bound is open, so 180 comes back as -180.
    return {Wrap(angles.x, -180.0f, 180.0f), Wrap(angles.y, -180.0f, 180.0f),
            Wrap(angles.z, -180.0f, 180.0f)};
}

float MathHelper::RoundToPrecision(float n, int decimalPlaces)
{
    const int row = std::clamp(decimalPlaces, 0, static_cast<int>(_exponents.size()) - 1);
    if (row != decimalPlaces)
        Orvel::LogWarning(std::string(LOG_TAG) + "RoundToPrecision: " + std::to_string(decimalPlaces) +
                          " decimal places, using " + std::to_string(row));
    const ExponentInfo& info = _exponents[static_cast<size_t>(row)];
    // Adding a half with the sign of n before truncating rounds away from zero on both sides:
    // -1.25 to one place is -12.5 - 0.5 = -13, so -1.3.
    const float sign = n < 0.0f ? -1.0f : 1.0f;
    // The integer part is taken in floating point: a conversion to int would overflow for large n.
    return info._rec * std::trunc(info._exp * n + 0.5f * sign);
}

double MathHelper::RoundToPrecision(double n, int decimalPlaces)
{
    const int places = std::clamp(decimalPlaces, 0, 15);
    if (places != decimalPlaces)
        Orvel::LogWarning(std::string(LOG_TAG) + "RoundToPrecision: " + std::to_string(decimalPlaces) +
                          " decimal places, using " + std::to_string(places));
    if (!std::isfinite(n))
        return n;
    const double scale = std::pow(10.0, places);
    const double scaled = n * scale;
    // Scaling can overflow a very large n to infinity. A double of that size has no decimal places
    // left to round, so n is already the answer.
    if (!std::isfinite(scaled))
        return n;
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return std::nearbyint(scaled) / scale;
}

glm::vec3 MathHelper::RoundVector3ToPrecision(const glm::vec3& v, int decimalPlaces)
{
    // Each component is rounded separately, so an out-of-range decimalPlaces logs three warnings.
    return {RoundToPrecision(v.x, decimalPlaces), RoundToPrecision(v.y, decimalPlaces),
            RoundToPrecision(v.z, decimalPlaces)};
}
} // namespace KorvaEngine
