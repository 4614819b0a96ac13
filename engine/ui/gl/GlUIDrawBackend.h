#pragma once
// Draws the UI's draw list with OpenGL 3.3 core over whatever the frame holds: one draw call per batch
// (its texture, its scissor rectangle), alpha-blended, without depth. Textures of the UI texture store
// are uploaded when first used and again when their version changes; glyph atlases are one channel
// used as coverage. Vertex and index buffers keep their size between frames, so a warm frame
// allocates nothing. Needs a current OpenGL context for its whole life. Each uploaded texture is listed
// in the asset registry as a GPU texture of its own, one level of its format.

#include "engine/assets/AssetRegistration.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/UIDrawBackend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvel
{

class GlUIDrawBackend : public UIDrawBackend
{
public:
    GlUIDrawBackend() = default;
    ~GlUIDrawBackend() override;
    GlUIDrawBackend(const GlUIDrawBackend&) = delete;
    GlUIDrawBackend& operator=(const GlUIDrawBackend&) = delete;

    /// Builds the shader and buffers; false with err set when the driver refuses them.
    bool Initialise(std::string& err);
    void DrawUI(const UIDrawList& list, UITextureStore& textures, const glm::ivec2& screenSize) override;
    /// Draw calls of the last DrawUI.
    int DrawCalls() const { return _drawCalls; }

private:
    struct Vertex
    {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    struct GpuTexture
    {
        unsigned id = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        bool alpha = false;
        /// The GPU copy in the asset registry, apart from the pixels the texture store keeps.
        AssetRegistration registration;
    };
    /// The GL texture of a store id (the white texture for 0), uploaded if new or changed.
    const GpuTexture& Bind(std::uint32_t id, UITextureStore& textures);
    void Reserve(std::size_t quads);

    ShaderProgram _program;
    int _uScreen = -1, _uTexture = -1, _uAlpha = -1;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    std::size_t _quadCapacity = 0;
    std::vector<Vertex> _vertices;
    std::vector<GpuTexture> _textures;
    GpuTexture _white;
    int _drawCalls = 0;
    bool _ready = false;
};

} // namespace Orvel
