#pragma once
// The sound module's own random stream for choosing among a group's clips, kept apart from the engine's
// seeded stream so that playing a sound never changes what the game draws next.

#include <random>

namespace KorvaEngine::SoundRandom
{
/// An index in [0, count) chosen uniformly; 0 when count is 1 or less.
inline int Index(int count)
{
    static std::minstd_rand generator(20261224u);
    if (count <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}
} // namespace KorvaEngine::SoundRandom
