/*
 * Turns an image into one textured or plain quad. BuildQuads takes the cached rectangle, gets the
 * texture through TextureId, which loads it when the path has changed, and shrinks the rectangle
 * if proportions are to be kept.
 */
#include "engine/ui/Image.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITextureStore.h"
#include "engine/ui/UIWarn.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(Image, Graphic)
{
    type.Field("_texture", &Image::_texture)
        .Field("_uvRect", &Image::_uvRect)
        .Field("_preserveAspect", &Image::_preserveAspect);
}

std::uint32_t Image::TextureId()
{
    if (_texture != _loadedPath)
    {
        // Recorded before loading, so a texture that fails is not tried again until the path
        // changes.
        _loadedPath = _texture;
        _textureId = 0;
        if (!_texture.empty())
        {
            std::string err;
            _textureId = UITextureStore::Instance().Load(_texture, err);
            if (_textureId == 0)
                UIWarnOnce(_warnedTexture, "[Image] '" + gameObject().Name() + "': texture '" + _texture +
                                               "' cannot be used (" + err + "); drawn in its colour");
        }
    }
    return _textureId;
}

void Image::BuildQuads(UIQuadWriter& out)
{
    UIRect* rect = Rect();
    if (!rect)
        return;
    UIBounds local = rect->CachedRect();
    const std::uint32_t texture = TextureId();
    if (_preserveAspect && texture != 0 && local.width > 0.0f && local.height > 0.0f)
    {
        const UITexture* t = UITextureStore::Instance().Get(texture);
        // The proportions are those of the part shown: a 200 by 100 texture with a UV width of 0.5
        // gives 1. The lower bound avoids dividing by zero.
        const float aspect = (static_cast<float>(t->width) * _uvRect.z) /
                             std::max(1e-6f, static_cast<float>(t->height) * _uvRect.w);
        if (aspect > 0.0f)
        {
            const glm::vec2 centre = local.Center();
            // Only the longer side shrinks: at aspect 1, a 300 by 100 rectangle becomes 100 by
            // 100, moved 100 right to stay centred.
            if (local.width / local.height > aspect)
                local.width = local.height * aspect;
            else
                local.height = local.width / aspect;
            local.x = centre.x - local.width * 0.5f;
            local.y = centre.y - local.height * 0.5f;
        }
    }
    out.AddRect(local, UIBounds{_uvRect.x, _uvRect.y, _uvRect.z, _uvRect.w}, texture);
}

} // namespace Orvel
