#pragma once
// Extensions for sequences.

#include "engine/core/Random.h"

#include <utility>
#include <vector>

namespace KorvaEngine::Extensions
{

/// Shuffles in place with the engine's random stream: each position from the last down to the second is
/// swapped with one chosen uniformly among the positions before it (never with itself), so every element
/// moves.
template <typename T> void Shuffle(std::vector<T>& list)
{
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i)
    {
        const int j = Orvel::Random::Range(0, i);
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

} // namespace KorvaEngine::Extensions
