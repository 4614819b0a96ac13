#pragma once
// A UI graphic that fills its rectangle with a colour, or with a PNG texture (by asset path) tinted by
// that colour. A texture that cannot be read is drawn as plain colour, with one warning line.

#include "engine/ui/Graphic.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace Orvel
{

class Image : public Graphic
{
    ORVEL_REFLECT(Image)
public:
    const std::string& TexturePath() const { return _texture; }
    /// Shows the PNG at an asset path or absolute path; empty draws plain colour.
    void SetTexture(const std::string& path) { _texture = path; }
    /// The part of the texture shown: x, y, width, height in 0..1 from the bottom-left.
    const glm::vec4& UvRect() const { return _uvRect; }
    void SetUvRect(const glm::vec4& uv) { _uvRect = uv; }
    /// Keeps the texture's proportions inside the rectangle (centred) instead of stretching it.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    /// The texture drawn: its id in the UI texture store, 0 for none or one that cannot be read.
    std::uint32_t TextureId();

    void BuildQuads(UIQuadWriter& out) override;

private:
    std::string _texture;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    bool _preserveAspect = false;

    std::string _loadedPath;
    std::uint32_t _textureId = 0;
    bool _warnedTexture = false;
};

} // namespace Orvel
