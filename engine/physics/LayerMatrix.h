#pragma once
// Which of the 32 physics layers collide with which: a symmetric matrix of bits, every pair colliding
// until told otherwise.

#include <array>
#include <cstdint>

namespace Orvel
{

class LayerMatrix
{
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix() { Reset(); }

    /// Every pair collides again.
    void Reset() { _collides.fill(~0u); }
    /// Sets whether layers a and b collide (both ways); false (unchanged) when a layer is outside 0-31.
    bool Set(int a, int b, bool collide);
    /// Whether layers a and b collide; layers outside 0-31 never do.
    bool Collides(int a, int b) const
    {
        if (!Valid(a) || !Valid(b))
            return false;
        return (_collides[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    /// The layers that collide with layer a, one bit each.
    std::uint32_t MaskOf(int a) const { return Valid(a) ? _collides[static_cast<std::size_t>(a)] : 0u; }
    static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<std::uint32_t, kLayerCount> _collides{};
};

} // namespace Orvel
