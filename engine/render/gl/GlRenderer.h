#pragma once
// Draws the registered renderers for every enabled camera with OpenGL 3.3 core: mesh renderers in
// instanced batches (one draw call per mesh, shader and blend state, colour per instance), then lines,
// trails, particles and immediate triangles in one blended flat-colour call, then immediate lines.
// Per-frame lists keep their capacity, so a warm frame allocates nothing. Needs a current context for
// its whole life.

#include "engine/render/ImmediateDraw.h"
#include "engine/render/Material.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/ShaderProgram.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvel
{
class Camera;
class Mesh;
class MeshRenderer;

class GlRenderer
{
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds shaders and buffers; false with err set when the driver refuses them.
    bool Initialise(std::string& err);
    /// Draws every enabled camera, lowest depth first, into the current framebuffer of this size.
    void RenderFrame(int width, int height, RenderStats& stats);
    /// Reads the back buffer as RGBA rows, bottom row first; false when the size is not positive.
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct GpuMesh
    {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
    };
    struct Batch
    {
        std::uint64_t meshId = 0;
        GpuMesh* gpu = nullptr;
        ShaderKind shader = ShaderKind::Lit;
        bool transparent = false;
        int count = 0;
        int first = 0;
        int fill = 0;
    };
    struct Visible
    {
        const MeshRenderer* renderer;
        int batch;
    };
    struct Instance
    {
        glm::mat4 model;
        glm::vec4 color;
    };

    GpuMesh* Upload(const Mesh& mesh);
    void RenderCamera(const Camera& camera, int width, int height, RenderStats& stats);
    void CollectMeshes(const Camera& camera, const glm::mat4& viewProjection, RenderStats& stats);
    void DrawBatches(const Camera& camera, const glm::mat4& viewProjection, bool transparent,
                     RenderStats& stats);
    void BuildFlat(const Camera& camera, RenderStats& stats);
    void DrawFlat(const Camera& camera, const glm::mat4& viewProjection, RenderStats& stats);
    void UploadStream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes);

    ShaderProgram _meshProgram;
    ShaderProgram _flatProgram;
    struct MeshUniforms
    {
        int viewProjection = -1, cameraPosition = -1, lit = -1, lightOn = -1, lightDirection = -1,
            lightColor = -1, ambient = -1, fog = -1, fogColor = -1, fogRange = -1;
    } _mu;
    struct FlatUniforms
    {
        int viewProjection = -1, cameraPosition = -1, fog = -1, fogColor = -1, fogRange = -1;
    } _fu;

    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    unsigned _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    unsigned _flatVao = 0;
    unsigned _flatBuffer = 0;
    std::size_t _flatCapacity = 0;
    bool _ready = false;

    std::vector<const Camera*> _cameras;
    std::vector<Batch> _batches;
    std::vector<Visible> _visible;
    std::vector<Instance> _instances;
    std::vector<ImmediateDraw::Vertex> _flat;
};

} // namespace Orvel
