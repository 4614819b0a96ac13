#pragma once
// Where the UI's draw list goes each frame: the renderer's 2D pass implements this and draws the
// batches in order (blending on, depth off, each batch's texture and scissor rectangle), uploading a
// texture of the store when its id is new or its version has changed. UV (0, 0) is the bottom-left of
// an image whose rows are stored from the top.

#include <glm/glm.hpp>

namespace Orvel
{
class UIDrawList;
class UITextureStore;

class UIDrawBackend
{
public:
    virtual ~UIDrawBackend() = default;
    virtual void DrawUI(const UIDrawList& list, UITextureStore& textures, const glm::ivec2& screenSize) = 0;
};

} // namespace Orvel
