/*
 * Evaluates easing curves and folds a running time into a repeating up-and-down wave.
 * CalculateTime maps time to progress from 0 at the start to 1 at the end, with the back and
 * elastic curves overshooting on the way. It does not clamp time and it divides by duration, so
 * callers must pass a positive duration and a time within it. WaveTransformTime rewrites its time
 * and duration in place, with FadeMultiplier setting the strength of the wave.
 */
#include "core/math/Easing.h"

#include "core/math/MathHelper.h"
#include "engine/core/Log.h"

#include <cmath>
#include <numbers>
#include <string>

namespace KorvaEngine
{
namespace
{
constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = 2.5949094f; // BACK * 1.525
constexpr float BOUNCE = 7.5625f;

bool Near(float a, float b)
{
    return MathHelper::Approximately(a, b);
}

// The quarter-period shift makes the sine -1 at r = 0, which is what lets the elastic curves meet
// their end values. Since the callers' periods are proportional to duration, duration cancels out
// and the shape depends on r.
float Elastic(float r, float duration, float period)
{
    const float shift = period / 4.0f;
    return std::sin((r * duration - shift) * (2.0f * PI) / period);
}
} // namespace

float Easing::CalculateTime(EaseType easing, float time, float duration)
{
    const float p = time / duration;
    // p runs from 0 to 1 over the duration and q from 0 to 2, so the in-out curves change halves
    // at q = 1.
    const float q = time / (duration / 2.0f);
    switch (easing)
    {
    case EaseType::EaseIn:
        return p * p;
    case EaseType::EaseOut:
        return -p * (p - 2.0f);
    case EaseType::EaseInOut:
        if (q < 1.0f)
            return 0.5f * q * q;
        return -0.5f * ((q - 1.0f) * (q - 3.0f) - 1.0f);
    case EaseType::EaseInSine:
        return 1.0f - std::cos(p * (PI / 2.0f));
    case EaseType::EaseOutSine:
        return std::sin(p * (PI / 2.0f));
    case EaseType::EaseInOutSine:
        return -0.5f * (std::cos(p * PI) - 1.0f);
    case EaseType::EaseInExpo:
        // At time 0 the formula gives 2^-10, about 0.001, so the start is pinned to an exact 0.
        if (Near(time, 0.0f))
            return 0.0f;
        return std::exp2(10.0f * (p - 1.0f));
    case EaseType::EaseOutExpo:
        if (Near(time, duration))
            return 1.0f;
        return 1.0f - std::exp2(-10.0f * p);
    case EaseType::EaseInOutExpo:
        if (Near(time, 0.0f))
            return 0.0f;
        if (Near(time, duration))
            return 1.0f;
        if (q < 1.0f)
            return 0.5f * std::exp2(10.0f * (q - 1.0f));
        return 0.5f * (2.0f - std::exp2(-10.0f * (q - 1.0f)));
    case EaseType::EaseInCircle:
        // A p above 1 makes the root's argument negative and the result NaN.
        return 1.0f - std::sqrt(1.0f - p * p);
    case EaseType::EaseOutCircle:
        return std::sqrt(1.0f - (p - 1.0f) * (p - 1.0f));
    case EaseType::EaseInOutCircle:
        if (q < 1.0f)
            return -0.5f * (std::sqrt(1.0f - q * q) - 1.0f);
        return 0.5f * (std::sqrt(1.0f - (q - 2.0f) * (q - 2.0f)) + 1.0f);
    case EaseType::EaseInElastic:
    {
        if (Near(time, 0.0f))
            return 0.0f;
        if (Near(p, 1.0f))
            return 1.0f;
        const float r = p - 1.0f;
        return -std::exp2(10.0f * r) * Elastic(r, duration, 0.3f * duration);
    }
    case EaseType::EaseOutElastic:
        if (Near(time, 0.0f))
            return 0.0f;
        if (Near(p, 1.0f))
            return 1.0f;
        return std::exp2(-10.0f * p) * Elastic(p, duration, 0.3f * duration) + 1.0f;
    case EaseType::EaseInOutElastic:
    {
        if (Near(time, 0.0f))
            return 0.0f;
        if (Near(q, 2.0f))
            return 1.0f;
        const float period = 0.45f * duration;
        const float r = q - 1.0f;
        // Both halves give 0.5 at r = 0, where Elastic is -1, so the curve does not jump at the
        // midpoint.
        if (r < 0.0f)
            return -0.5f * std::exp2(10.0f * r) * Elastic(r, duration, period);
        return 0.5f * std::exp2(-10.0f * r) * Elastic(r, duration, period) + 1.0f;
    }
    case EaseType::EaseInBack:
        // Dips below 0 before rising: p = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        return p * p * ((BACK + 1.0f) * p - BACK);
    case EaseType::EaseOutBack:
    {
        const float r = p - 1.0f;
        return r * r * ((BACK + 1.0f) * r + BACK) + 1.0f;
    }
    case EaseType::EaseInOutBack:
    {
        if (q < 1.0f)
            return 0.5f * q * q * ((BACK_IN_OUT + 1.0f) * q - BACK_IN_OUT);
        const float r = q - 2.0f;
        return 0.5f * (r * r * ((BACK_IN_OUT + 1.0f) * r + BACK_IN_OUT) + 2.0f);
    }
    case EaseType::EaseInBounce:
        return EaseInBounce(time, duration);
    case EaseType::EaseOutBounce:
        return EaseOutBounce(time, duration);
    case EaseType::EaseInOutBounce:
        // The first half is EaseInBounce at double speed squeezed into 0 to 0.5, and the second is
        // EaseOutBounce squeezed into 0.5 to 1.
        if (time < duration / 2.0f)
            return 0.5f * (1.0f - EaseOutBounce(duration - 2.0f * time, duration));
        return 0.5f * EaseOutBounce(2.0f * time - duration, duration) + 0.5f;
    case EaseType::Linear:
    default:
        return p;
    }
}

float Easing::EaseOutBounce(float time, float duration)
{
    // Four parabolas joined where each reaches 1. The later ones are shifted to their own lowest
    // point, so the rebounds dip to 0.75, 0.9375 and 0.984375.
    float p = time / duration;
    if (p < 1.0f / 2.75f)
        return BOUNCE * p * p;
    if (p < 2.0f / 2.75f)
    {
        p -= 1.5f / 2.75f;
        return BOUNCE * p * p + 0.75f;
    }
    if (p < 2.5f / 2.75f)
    {
        p -= 2.25f / 2.75f;
        return BOUNCE * p * p + 0.9375f;
    }
    p -= 2.625f / 2.75f;
    return BOUNCE * p * p + 0.984375f;
}

float Easing::EaseInBounce(float time, float duration)
{
    // The out curve mirrored in both time and value.
    return 1.0f - EaseOutBounce(duration - time, duration);
}

bool Easing::WaveTransformTime(float& time, float& duration, int cycles, FadeType fade)
{
    // Reducing time by repeated subtraction of the cycle would never end for a zero or negative cycle or a
    // non-finite time, so those inputs are refused and the reduction is a single remainder.
    if (!(duration > 0.0f) || !std::isfinite(duration) || cycles <= 0 || !std::isfinite(time))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "WaveTransformTime: no wave for time " +
                          std::to_string(time) + ", duration " + std::to_string(duration) + ", cycles " +
                          std::to_string(cycles));
        return false;
    }
    // Taken before time and duration are overwritten, because the fade follows the position in the
    // whole wave and not in one cycle.
    const float fadeFactor = FadeMultiplier(fade, time, duration);
    const float cycle = duration / static_cast<float>(cycles);
    if (time >= cycle)
        time = std::fmod(time, cycle);
    // The second half of a cycle runs backwards. With duration 4 and 2 cycles, time 3.5 becomes
    // 1.5 within a cycle of 2, then 0.5 of a new duration of 1.
    if (time > cycle / 2.0f)
        time = cycle - time;
    duration = cycle / 2.0f;
    time *= fadeFactor;
    return true;
}

float Easing::FadeMultiplier(FadeType fade, float time, float duration)
{
    switch (fade)
    {
    case FadeType::In:
        return time / duration;
    case FadeType::Out:
        return 1.0f - time / duration;
    case FadeType::InOut:
        // Rises to 1 at half the duration and falls back to 0: with duration 4, times 1 and 3 both
        // give 0.5.
        if (2.0f * time < duration)
            return 2.0f * time / duration;
        return 2.0f - 2.0f * time / duration;
    case FadeType::None:
    default:
        return 1.0f;
    }
}
} // namespace KorvaEngine
