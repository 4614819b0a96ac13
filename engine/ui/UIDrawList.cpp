/*
 * Collects quads in drawing order and groups neighbours into batches as they arrive.
 */
#include "engine/ui/UIDrawList.h"

namespace Orvel
{

UIDrawList::UIDrawList(std::size_t quadCapacity, std::size_t batchCapacity)
{
    _quads.reserve(quadCapacity);
    _batches.reserve(batchCapacity);
}

void UIDrawList::Clear()
{
    _quads.clear();
    _batches.clear();
}

void UIDrawList::Add(const UIQuad& quad)
{
    const auto index = static_cast<std::uint32_t>(_quads.size());
    _quads.push_back(quad);
    _quads.back().order = static_cast<std::int32_t>(index);
    if (!_batches.empty())
    {
        UIDrawBatch& last = _batches.back();
        // Only the last batch is tried, since joining an earlier one would change the drawing
        // order: unclipped quads with textures 1, 1, 2, 1 give batches of 2, 1 and 1.
        if (last.texture == quad.texture && last.clipped == quad.clipped && (!quad.clipped || last.clip == quad.clip))
        {
            ++last.quadCount;
            return;
        }
    }
    _batches.push_back({quad.texture, quad.clipped, quad.clip, index, 1});
}

} // namespace Orvel
