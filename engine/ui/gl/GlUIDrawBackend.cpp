/*
 * Turns the draw list into OpenGL calls using one shader, one vertex array and a growing pair of
 * buffers. Initialise must succeed first, since DrawUI does nothing until the ready flag is set.
 * Each DrawUI copies the quads into vertices, uploads them in one go, then walks the batches,
 * setting the scissor and binding the texture for each. Bind keeps a GPU copy per store id and
 * uploads pixels only when the versions differ. The index buffer holds the same pattern for every
 * quad, so it is written only when Reserve grows.
 */
#include "engine/ui/gl/GlUIDrawBackend.h"

#include "engine/ui/UIDrawList.h"
#include "engine/ui/UITextureStore.h"

#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>

namespace Orvel
{
namespace
{
// Positions are pixels from the bottom-left: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 -
// 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Images are stored top row first and the UI's uv starts at the bottom-left, hence 1 - v.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlpha;
out vec4 fragColor;
void main()
{
    vec4 t = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    fragColor = uAlpha == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

/// The registry's record of a texture as uploaded: one level, no mipmaps.
AssetRecord GpuRecord(const std::string& name, int width, int height, bool alpha)
{
    return AssetRecord::Texture(name, "GpuTexture2D", width, height, alpha ? "R8" : "RGBA8", alpha ? 1 : 4);
}

void SetSampling()
{
    // The default minifying filter expects mipmaps, and a texture with only level 0 would count as
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

GlUIDrawBackend::~GlUIDrawBackend()
{
    for (const GpuTexture& t : _textures)
        if (t.id)
            glDeleteTextures(1, &t.id);
    if (_white.id)
        glDeleteTextures(1, &_white.id);
    if (_ibo)
        glDeleteBuffers(1, &_ibo);
    if (_vbo)
        glDeleteBuffers(1, &_vbo);
    if (_vao)
        glDeleteVertexArrays(1, &_vao);
}

bool GlUIDrawBackend::Initialise(std::string& err)
{
    if (!_program.Build(kVertex, kFragment, err, "UI"))
        return false;
    _uScreen = _program.Uniform("uScreen");
    _uTexture = _program.Uniform("uTexture");
    _uAlpha = _program.Uniform("uAlpha");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The vertex array records the index buffer binding and the attribute layout, so DrawUI only
    // has to bind it. It must be bound before the calls below.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glBindVertexArray(0);

    // Quads without a texture sample this white pixel, which leaves their vertex colour unchanged,
    // so they need no shader of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white.id);
    glBindTexture(GL_TEXTURE_2D, _white.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling();
    _white.width = _white.height = 1;
    _white.registration.Update(GpuRecord("UI white", 1, 1, false));
    Reserve(1024);
    _ready = glGetError() == GL_NO_ERROR;
    if (!_ready)
        err = "the driver refused the UI's buffers or textures";
    return _ready;
}

// Makes room for at least this many quads and never shrinks. Capacity starts at 1024 and doubles
// until it fits, so 1500 quads give 2048. Growing replaces the storage of both buffers, so it has
// to happen before the frame's vertices are uploaded.
void GlUIDrawBackend::Reserve(std::size_t quads)
{
    if (quads <= _quadCapacity)
        return;
    std::size_t capacity = std::max<std::size_t>(_quadCapacity, 1024);
    while (capacity < quads)
        capacity *= 2;
    _quadCapacity = capacity;
    _vertices.reserve(capacity * 4);
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    // Each quad is two triangles sharing the diagonal from corner 0 to corner 2. Quad 1 gets the
    // indices 4, 5, 6, 4, 6, 7.
    for (std::uint32_t q = 0; q < capacity; ++q)
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(q * 4 + i);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
}

const GlUIDrawBackend::GpuTexture& GlUIDrawBackend::Bind(std::uint32_t id, UITextureStore& textures)
{
    UITexture* texture = textures.Get(id);
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, _white.id);
        return _white;
    }
    // Slots are indexed by store id directly. Growing may move the entries, so a reference
    // returned by an earlier call must not be kept.
    if (_textures.size() < id + 1)
        _textures.resize(id + 1);
    GpuTexture& gpu = _textures[id];
    if (!gpu.id)
    {
        glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        SetSampling();
    }
    else
        glBindTexture(GL_TEXTURE_2D, gpu.id);
    // A new slot has version 0 while store textures start at 1, so the first bind uploads.
    if (gpu.version != texture->version)
    {
        const bool alpha = texture->format == UITextureFormat::Alpha8;
        const GLenum format = alpha ? GL_RED : GL_RGBA;
        // Rows are tightly packed. With the default alignment of 4, a one-channel texture whose
        // width is not a multiple of 4 would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is allocated again only when size or format changed; otherwise the pixels are
        // replaced in place. The old values in the slot are compared once more for the registry,
        // so they are updated last.
        if (gpu.width != texture->width || gpu.height != texture->height || gpu.alpha != alpha)
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width, texture->height, 0,
                         format, GL_UNSIGNED_BYTE, texture->pixels.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, format, GL_UNSIGNED_BYTE,
                            texture->pixels.data());
        if (gpu.width != texture->width || gpu.height != texture->height || gpu.alpha != alpha)
            gpu.registration.Update(GpuRecord(texture->name, texture->width, texture->height, alpha));
        gpu.version = texture->version;
        gpu.width = texture->width;
        gpu.height = texture->height;
        gpu.alpha = alpha;
    }
    return gpu;
}

void GlUIDrawBackend::DrawUI(const UIDrawList& list, UITextureStore& textures, const glm::ivec2& screenSize)
{
    _drawCalls = 0;
    if (!_ready || list.Empty() || screenSize.x <= 0 || screenSize.y <= 0)
        return;
    const auto& quads = list.Quads();
    Reserve(quads.size());
    _vertices.clear();
    for (const UIQuad& q : quads)
        for (int i = 0; i < 4; ++i)
            _vertices.push_back({q.position[i], q.uv[i], q.colour});

    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, but alpha itself uses a factor of one, so an opaque
    // target stays opaque: 0.5 + 1 * (1 - 0.5) = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_uScreen, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glUniform1i(_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                    _vertices.data());

    for (const UIDrawBatch& batch : list.Batches())
    {
        if (batch.clipped)
        {
            // The clip is rounded outwards so that partly covered pixels are kept: 10.4 to 20.2
            // becomes 10 to 21, a width of 11. Scissor and clip both count from the bottom-left,
            // so y is not flipped.
            const int x0 = static_cast<int>(std::floor(batch.clip.xMin()));
            const int y0 = static_cast<int>(std::floor(batch.clip.yMin()));
            const int x1 = static_cast<int>(std::ceil(batch.clip.xMax()));
            const int y1 = static_cast<int>(std::ceil(batch.clip.yMax()));
            // An empty clip shows nothing, so the batch is skipped and not counted as a draw call.
            if (x1 <= x0 || y1 <= y0)
                continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        }
        else
            glDisable(GL_SCISSOR_TEST);
        const GpuTexture& t = Bind(batch.texture, textures);
        glUniform1i(_uAlpha, t.alpha ? 1 : 0);
        // The offset is in bytes into the index buffer: a batch starting at quad 3 begins at 3 * 6
        // * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 *
                                               sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    // The last batch may have left the scissor on, which would cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace Orvel
