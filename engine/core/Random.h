#pragma once
// The engine's seeded random generator. One stream for the whole run, so a run with the same seed and
// the same inputs plays out the same way.

#include <cstdint>

namespace Orvel
{
class Random
{
public:
    static void Seed(std::uint64_t seed);
    /// A float in [min, max] (inclusive; min when max < min).
    static float Range(float min, float max);
    /// An int in [min, max) (min when max <= min).
    static int Range(int min, int max);
    /// A float in [0, 1].
    static float Value();
};
} // namespace Orvel
