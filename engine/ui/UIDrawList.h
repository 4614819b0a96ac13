#pragma once
// One frame of UI drawing as a list of screen-space quads, back to front, grouped into batches that
// share a texture and a clip rectangle so a renderer draws each batch with one call. The buffers are
// made once and reused every frame (they grow only if a frame needs more than ever before).

#include "engine/ui/UIBounds.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{

struct UIQuad
{
    /// Screen pixels from the bottom-left corner: bottom-left, top-left, top-right, bottom-right.
    glm::vec2 position[4];
    glm::vec2 uv[4];
    /// Straight (not premultiplied) colour, alpha included.
    glm::vec4 colour{1.0f};
    /// A texture of the UI texture store; 0 draws plain colour.
    std::uint32_t texture = 0;
    bool clipped = false;
    /// Scissor rectangle in screen pixels, when clipped.
    UIBounds clip;
    /// Place in the frame's drawing (0 first, drawn at the back).
    std::int32_t order = 0;
};

struct UIDrawBatch
{
    std::uint32_t texture = 0;
    bool clipped = false;
    UIBounds clip;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

class UIDrawList
{
public:
    explicit UIDrawList(std::size_t quadCapacity = 4096, std::size_t batchCapacity = 512);

    void Clear();
    /// Appends a quad (its order is set to its place), joining the last batch when texture and clip match.
    void Add(const UIQuad& quad);

    const std::vector<UIQuad>& Quads() const { return _quads; }
    const std::vector<UIDrawBatch>& Batches() const { return _batches; }
    std::size_t Size() const { return _quads.size(); }
    bool Empty() const { return _quads.empty(); }

private:
    std::vector<UIQuad> _quads;
    std::vector<UIDrawBatch> _batches;
};

} // namespace Orvel
