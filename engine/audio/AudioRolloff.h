#pragma once
// How a positioned sound fades with its distance from the listener.

#include <algorithm>

namespace Orvel
{
enum class AudioRolloffMode
{
    Logarithmic = 0, // full up to the minimum distance, then minDistance / distance, held beyond the maximum
    Linear = 1,      // full up to the minimum distance, falling in a straight line to silence at the maximum
    Custom = 2,      // no curve editor here: behaves as Logarithmic
};

/// Gain in 0..1 for a sound `distance` units away.
inline float DistanceAttenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance)
{
    minDistance = std::max(minDistance, 0.0f);
    maxDistance = std::max(maxDistance, minDistance);
    if (!(distance > minDistance)) // also catches NaN
        return 1.0f;
    if (mode == AudioRolloffMode::Linear)
    {
        if (distance >= maxDistance)
            return 0.0f;
        return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
    }
    return minDistance / std::min(distance, maxDistance);
}
} // namespace Orvel
