/*
 * Writes a pair of layers into both of their rows, so that the matrix stays symmetric and either
 * row can be asked.
 */
#include "engine/physics/LayerMatrix.h"

namespace Orvel
{

bool LayerMatrix::Set(int a, int b, bool collide)
{
    if (!Valid(a) || !Valid(b))
        return false;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (collide)
    {
        _collides[ua] |= 1u << b;
        _collides[ub] |= 1u << a;
    }
    else
    {
        // For layers 8 and 9 this clears bit 9 of row 8, and the next line bit 8 of row 9.
        _collides[ua] &= ~(1u << b);
        _collides[ub] &= ~(1u << a);
    }
    return true;
}

} // namespace Orvel
