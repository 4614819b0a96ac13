/*
 * Draws every value from one shared generator, so each call shifts what later calls return.
 */
#include "engine/core/Random.h"

#include <random>

namespace Orvel
{
namespace
{
std::mt19937_64& Generator()
{
    static std::mt19937_64 generator(12345);
    return generator;
}
} // namespace

void Random::Seed(std::uint64_t seed)
{
    Generator().seed(seed);
}

float Random::Value()
{
    // Keeps the top 24 bits, 0 to 16777215, which a float holds exactly; dividing by 16777215
    // makes 1 reachable.
    return static_cast<float>(Generator()() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::Range(float min, float max)
{
    if (!(max > min))
        return min;
    return min + (max - min) * Value();
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened first because max - min can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Generator()() % span));
}
} // namespace Orvel
