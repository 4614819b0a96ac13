#pragma once
// Easing curves: maps a time within a duration onto one of 22 curves between a start and an end value,
// and turns any curve into a repeating wave with a fade. Stateless; safe from any thread.

#include <concepts>

namespace KorvaEngine
{
/// A value the curves can blend: anything with +, - and scaling by a float (floats, vectors, colours).
template <class T>
concept EasableValue = requires(const T& a, const T& b, float f)
{
    {
        a + (b - a) * f
        } -> std::convertible_to<T>;
};

class Easing
{
public:
    enum class EaseType : int
    {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        EaseInSine = 4,
        EaseOutSine = 5,
        EaseInOutSine = 6,
        EaseInExpo = 7,
        EaseOutExpo = 8,
        EaseInOutExpo = 9,
        EaseInCircle = 10,
        EaseOutCircle = 11,
        EaseInOutCircle = 12,
        EaseInElastic = 13,
        EaseOutElastic = 14,
        EaseInOutElastic = 15,
        EaseInBack = 16,
        EaseOutBack = 17,
        EaseInOutBack = 18,
        EaseInBounce = 19,
        EaseOutBounce = 20,
        EaseInOutBounce = 21,
    };

    enum class FadeType : int
    {
        None = 0,
        In = 1,
        Out = 2,
        InOut = 3,
    };

    static constexpr const char* LOG_TAG = "[Easing] ";

    // --- Curves ---

    /// start + (end - start) * CalculateTime(easing, time, duration); neither time nor the fraction is
    /// clamped.
    template <EasableValue T>
    static T Ease(EaseType easing, float time, float duration, const T& start, const T& end)
    {
        return start + (end - start) * CalculateTime(easing, time, duration);
    }

    /// The curve's fraction at time within duration (0 at the start, 1 at the end; some curves overshoot).
    static float CalculateTime(EaseType easing, float time, float duration);

    static float EaseOutBounce(float time, float duration);
    static float EaseInBounce(float time, float duration);

    // --- Waves ---

    /// Travels from start to max and back `cycles` times over duration along the curve, its excursion
    /// scaled by the fade. Returns start when duration is not a positive finite number, cycles is 0 or less
    /// or time is not finite (with a warning).
    template <EasableValue T>
    static T Wave(EaseType easing, float time, float duration, const T& start, const T& max, int cycles,
                  FadeType fade)
    {
        if (!WaveTransformTime(time, duration, cycles, fade))
            return start;
        return start + (max - start) * CalculateTime(easing, time, duration);
    }

    /// Rewrites time and duration so that a curve over them runs up and back down once per cycle, with
    /// time scaled by the fade. Returns false and leaves both unchanged for the inputs Wave rejects.
    static bool WaveTransformTime(float& time, float& duration, int cycles, FadeType fade);

    /// The fade's factor at time within duration: 1 for None, rising for In, falling for Out, a tent for
    /// InOut.
    static float FadeMultiplier(FadeType fade, float time, float duration);
};
} // namespace KorvaEngine
