/*
 * Draws a frame with OpenGL, one registered camera after another in order of depth. For a camera,
 * the visible meshes are grouped into batches and drawn instanced, opaque before transparent;
 * lines, trails, particles and immediate geometry then become world-space vertices for one flat
 * pass. Initialise has to succeed before RenderFrame draws, and the context must be current for
 * every call, the destructor included. The work vectors are members that are refilled for each
 * camera, while uploaded meshes stay cached by id until the renderer is destroyed.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawPoses.h"
#include "engine/render/Environment.h"
#include "engine/render/FlatGeometry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace Orvel
{
namespace
{
// Attribute locations, which must match the layout numbers in the mesh vertex shader. The model
// matrix takes one location per column, 2 to 5, so the colour comes at 6.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6;

// The model matrix and colour arrive per instance, so one draw call can place many copies of a
// mesh. vDistance is the straight-line distance to the camera rather than the depth, so fog on a
// point does not change as the camera turns.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec4 vColor;
out float vDistance;
void main()
{
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(model) * aNormal;
    vColor = iColor;
    vDistance = length(world.xyz - uCameraPosition);
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection points the way the light travels, hence the minus sign: a surface facing the
// light gets a diffuse value of 1. When the material is unlit or there is no light, the colour
// passes through without the ambient term. Fog is linear: with a range of 10 to 50, a fragment 30
// away is mixed half and half. Alpha is left out of the fog.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vDistance;
uniform int uLit;
uniform int uLightOn;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main()
{
    vec3 colour = vColor.rgb;
    if (uLit == 1 && uLightOn == 1)
    {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        colour *= uAmbient + uLightColor * diffuse;
    }
    if (uFog == 1)
        colour = mix(colour, uFogColor, clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
    fragColor = vec4(colour, vColor.a);
}
)";

// There is no model matrix here because BuildFlat has already put the positions in world space.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec4 vColor;
out float vDistance;
void main()
{
    vColor = aColor;
    vDistance = length(aPosition - uCameraPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The fog formula repeats the one in the mesh shader; the two have to stay alike, or flat geometry
// and meshes at the same distance would fade differently.
const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
in float vDistance;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main()
{
    vec3 colour = vColor.rgb;
    if (uFog == 1)
        colour = mix(colour, uFogColor, clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
    fragColor = vec4(colour, vColor.a);
}
)";

/// Frustum planes (a, b, c, d) with inward normals, from a view-projection matrix.
void FrustumPlanes(const glm::mat4& m, glm::vec4 planes[6])
{
    // glm indexes a matrix as column then row, so r0 to r3 gather its rows. A point is in view
    // when its clip x, y and z lie between -w and w, so each plane is the w row plus or minus
    // another row: left, right, bottom, top, near and far.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // With normals of length 1, a plane's dot product with a point is a distance in world units,
    // which SphereVisible compares with a radius.
    for (int i = 0; i < 6; ++i)
        planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Rejects a sphere only when it lies wholly behind one of the planes. With a radius of 2, a centre
// 1.5 behind a plane passes and one 2.5 behind fails. A sphere near a corner may pass while out of
// view, which costs a draw but hides nothing that should show.
bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& centre, float radius)
{
    for (int i = 0; i < 6; ++i)
        if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < -radius)
            return false;
    return true;
}

bool LayerVisible(const Camera& camera, const Component& c)
{
    const int layer = c.gameObject().Layer();
    // Bit n of the mask stands for layer n: a mask of 5 (binary 101) shows layers 0 and 2.
    return (camera.CullingMask() >> static_cast<unsigned>(layer)) & 1u;
}

void SetFogUniforms(int fog, int colour, int range)
{
    const FogSettings& f = Environment::Fog();
    // Fog needs both the environment's switch and the quality level's. glUniform calls act on the
    // program in use, so the caller must have activated the program these locations belong to.
    glUniform1i(fog, f.enabled && QualitySettings::Current().fog ? 1 : 0);
    glUniform3f(colour, f.color.r, f.color.g, f.color.b);
    glUniform2f(range, f.start, f.end);
}
} // namespace

GlRenderer::~GlRenderer()
{
    for (auto& [id, mesh] : _meshes)
    {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    // Initialise returns before creating these when a shader does not build, so they may not
    // exist.
    if (_instanceBuffer)
        glDeleteBuffers(1, &_instanceBuffer);
    if (_flatBuffer)
        glDeleteBuffers(1, &_flatBuffer);
    if (_flatVao)
        glDeleteVertexArrays(1, &_flatVao);
}

bool GlRenderer::Initialise(std::string& err)
{
    if (!_meshProgram.Build(kMeshVertex, kMeshFragment, err, "Mesh (Lit, Unlit)") ||
        !_flatProgram.Build(kFlatVertex, kFlatFragment, err, "Flat colour"))
        return false;
    // The locations are fixed once a program is linked, so they are looked up here once and not
    // while drawing.
    _mu.viewProjection = _meshProgram.Uniform("uViewProjection");
    _mu.cameraPosition = _meshProgram.Uniform("uCameraPosition");
    _mu.lit = _meshProgram.Uniform("uLit");
    _mu.lightOn = _meshProgram.Uniform("uLightOn");
    _mu.lightDirection = _meshProgram.Uniform("uLightDirection");
    _mu.lightColor = _meshProgram.Uniform("uLightColor");
    _mu.ambient = _meshProgram.Uniform("uAmbient");
    _mu.fog = _meshProgram.Uniform("uFog");
    _mu.fogColor = _meshProgram.Uniform("uFogColor");
    _mu.fogRange = _meshProgram.Uniform("uFogRange");
    _fu.viewProjection = _flatProgram.Uniform("uViewProjection");
    _fu.cameraPosition = _flatProgram.Uniform("uCameraPosition");
    _fu.fog = _flatProgram.Uniform("uFog");
    _fu.fogColor = _flatProgram.Uniform("uFogColor");
    _fu.fogRange = _flatProgram.Uniform("uFogRange");

    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_flatBuffer);
    glGenVertexArrays(1, &_flatVao);
    // The vertex array records the layout and the buffer it reads, so DrawFlat only has to bind
    // it. It stays valid when UploadStream gives the buffer new storage, since the buffer's name
    // does not change.
    glBindVertexArray(_flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, _flatBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ImmediateDraw::Vertex),
                          reinterpret_cast<const void*>(offsetof(ImmediateDraw::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ImmediateDraw::Vertex),
                          reinterpret_cast<const void*>(offsetof(ImmediateDraw::Vertex, color)));
    glBindVertexArray(0);

    // Room for ordinary frames, so that the vectors seldom grow while drawing. These sizes are not
    // limits.
    _cameras.reserve(8);
    _batches.reserve(64);
    _visible.reserve(1024);
    _instances.reserve(1024);
    _flat.reserve(16384);
    // One check covers the calls above; an error still pending from earlier OpenGL calls would
    // fail it too.
    _ready = glGetError() == GL_NO_ERROR;
    if (!_ready)
        err = "the driver refused the vertex buffers";
    return _ready;
}

// Returns the cached buffers of a mesh, creating them the first time its id is seen. A cached mesh
// is not sent again, so changed vertex data needs a new id to reach the screen.
GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh)
{
    if (auto it = _meshes.find(mesh.Id()); it != _meshes.end())
        return &it->second;
    GpuMesh gpu;
    gpu.indexCount = static_cast<int>(mesh.Indices().size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound. DrawBatches then gets the indices by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Locations 2 to 6, the matrix columns and the colour, advance once per instance instead of
    // once per vertex. Their pointers are left to DrawBatches, because they depend on where a
    // batch starts in the instance buffer.
    for (GLuint i = 0; i < 5; ++i)
    {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribDivisor(kModel + i, 1);
    }
    glBindVertexArray(0);
    // Batches keep this pointer while later meshes are added, so _meshes has to be a container
    // whose elements stay in place on insertion.
    return &_meshes.emplace(mesh.Id(), gpu).first->second;
}

// Replaces the whole content of a buffer that is rewritten for each camera. capacity is the
// caller's record of the store's size in bytes; it grows but does not shrink. The buffer is left
// bound to GL_ARRAY_BUFFER.
void GlRenderer::UploadStream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity)
    {
        // At least doubling spares a slowly growing scene a larger store every frame: from 1000
        // bytes, a need of 1200 gives 2000, while a need of 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    else
    {
        // Orphan the old store so the driver need not wait for the previous frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlRenderer::RenderFrame(int width, int height, RenderStats& stats)
{
    // Cleared before the early returns, so a frame that draws nothing reports zeros and not the
    // figures of the frame before.
    stats = RenderStats{};
    if (!_ready || width < 1 || height < 1)
        return;
    // The sort works on a copy, so the registry keeps its own order. Cameras of equal depth stay
    // in the order they were enabled, the later one drawing over the earlier.
    _cameras.clear();
    for (const Camera* c : RenderRegistry::Cameras())
        _cameras.push_back(c);
    // Insertion sort by depth: stable, and free of the temporary buffer a library stable sort may take.
    for (std::size_t i = 1; i < _cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && _cameras[j]->Depth() < _cameras[j - 1]->Depth(); --j)
            std::swap(_cameras[j], _cameras[j - 1]);

    // glClear is limited by the scissor box, so a test left on from earlier drawing would leave
    // part of the frame uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Without a camera the frame is cleared to black, so no stale picture is presented.
    if (_cameras.empty())
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (const Camera* camera : _cameras)
        RenderCamera(*camera, width, height, stats);
    // RenderSystem raises the overlays next; with the test still on they would be cut to the last
    // camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlRenderer::RenderCamera(const Camera& camera, int width, int height, RenderStats& stats)
{
    ++stats.cameras;
    const int x = camera.PixelX(), y = camera.PixelY();
    // Cuts the rectangle at the right and top edges of the frame: at x 400, a width of 300 in a
    // frame 540 wide becomes 140. A camera with nothing left is still counted in the statistics
    // but draws nothing.
    const int w = std::min(camera.PixelWidth(), width - x), h = std::min(camera.PixelHeight(), height - y);
    if (w < 1 || h < 1)
        return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // The viewport does not limit glClear but the scissor box does, so a camera that covers part
    // of the frame clears only that part.
    glEnable(GL_SCISSOR_TEST);
    // Clearing obeys the write masks, so a depth mask left off would keep the old depth values.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.ClearFlags())
    {
    case CameraClearFlags::SolidColor:
    {
        const glm::vec4& c = camera.BackgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Keeps the picture of earlier cameras but forgets their depth, so this camera's geometry
    // appears on top of it.
    case CameraClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    // Depth is kept as well, so what earlier cameras drew can still hide this camera's geometry.
    case CameraClearFlags::Nothing:
        break;
    }

    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.DrawnViewMatrix();
    // Fills the batches and uploads their instances once; both DrawBatches calls below read them.
    CollectMeshes(camera, viewProjection, stats);

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn later at exactly the same depth shows over the
    // earlier one.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (camera space looks along +z), so outward counter-clockwise faces show clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawBatches(camera, viewProjection, false, stats);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so they do not
    // block other blended surfaces drawn after them. The flat pass below relies on this state too.
    glDepthMask(GL_FALSE);
    DrawBatches(camera, viewProjection, true, stats);

    BuildFlat(camera, stats);
    // Flat geometry is shown from both sides, so the winding of its triangles does not matter.
    glDisable(GL_CULL_FACE);
    DrawFlat(camera, viewProjection, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Works in two passes. The first drops what the camera cannot see and counts the instances of each
// batch; the second uses those counts to lay the instances out in one array, so that a batch is
// one unbroken range for a single instanced draw.
void GlRenderer::CollectMeshes(const Camera& camera, const glm::mat4& viewProjection, RenderStats& stats)
{
    glm::vec4 planes[6];
    FrustumPlanes(viewProjection, planes);
    _batches.clear();
    _visible.clear();
    for (const Renderer* r : RenderRegistry::Renderers(Renderer::Kind::Mesh))
    {
        const auto* renderer = static_cast<const MeshRenderer*>(r);
        const Mesh* mesh = renderer->GetMesh().get();
        // A renderer without geometry counts neither as drawn nor as culled.
        if (!mesh || mesh->Indices().empty())
            continue;
        glm::vec3 centre;
        float radius;
        renderer->WorldBounds(centre, radius);
        if (!LayerVisible(camera, *renderer) || !SphereVisible(planes, centre, radius))
        {
            // Counted per camera: a mesh that two cameras cannot see adds 2.
            ++stats.meshesCulled;
            continue;
        }
        const Material& material = renderer->DrawMaterial();
        const bool transparent = material.IsTransparent();
        int batch = -1;
        // Instances may share a batch when mesh, shader and transparency agree. The colour may
        // differ, since it travels with the instance. The search is linear, so its cost grows with
        // the number of different batches.
        for (std::size_t b = 0; b < _batches.size(); ++b)
            if (_batches[b].meshId == mesh->Id() && _batches[b].shader == material.Shader() &&
                _batches[b].transparent == transparent)
            {
                batch = static_cast<int>(b);
                break;
            }
        if (batch < 0)
        {
            Batch added;
            added.meshId = mesh->Id();
            added.gpu = Upload(*mesh);
            added.shader = material.Shader();
            added.transparent = transparent;
            batch = static_cast<int>(_batches.size());
            _batches.push_back(added);
        }
        ++_batches[static_cast<std::size_t>(batch)].count;
        _visible.push_back({renderer, batch});
        stats.triangles += static_cast<long long>(mesh->TriangleCount());
    }
    // Place each batch's instances together, in the order the renderers were found.
    int first = 0;
    for (Batch& b : _batches)
    {
        // Batches of 3, 1 and 2 instances start at 0, 3 and 4. fill counts the instances placed so
        // far, so the next one goes to first + fill.
        b.first = first;
        b.fill = 0;
        first += b.count;
    }
    _instances.resize(static_cast<std::size_t>(first));
    for (const Visible& v : _visible)
    {
        Batch& b = _batches[static_cast<std::size_t>(v.batch)];
        _instances[static_cast<std::size_t>(b.first + b.fill++)] = {
            DrawPoses::WorldMatrix(v.renderer->transform()), v.renderer->DrawMaterial().Color()};
    }
    stats.meshesDrawn += first;
    UploadStream(_instanceBuffer, _instanceCapacity, _instances.data(), _instances.size() * sizeof(Instance));
}

// Draws the opaque or the transparent batches out of the instance buffer that CollectMeshes filled
// for this camera. Blending and depth state are the caller's to set.
void GlRenderer::DrawBatches(const Camera& camera, const glm::mat4& viewProjection, bool transparent,
                             RenderStats& stats)
{
    bool any = false;
    for (const Batch& b : _batches)
        any = any || (b.transparent == transparent && b.count > 0);
    if (!any)
        return;
    _meshProgram.Use();
    glUniformMatrix4fv(_mu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 eye = DrawPoses::Position(camera.transform());
    glUniform3f(_mu.cameraPosition, eye.x, eye.y, eye.z);
    const Light* light = Light::Main();
    glUniform1i(_mu.lightOn, light ? 1 : 0);
    // Without a main light the direction and colour keep their old values, which the shader does
    // not read while uLightOn is 0.
    if (light)
    {
        const glm::vec3 d = glm::normalize(light->Direction());
        const glm::vec3 c = glm::vec3(light->Color()) * light->Intensity();
        glUniform3f(_mu.lightDirection, d.x, d.y, d.z);
        glUniform3f(_mu.lightColor, c.r, c.g, c.b);
    }
    const glm::vec4& ambient = Environment::AmbientColor();
    glUniform3f(_mu.ambient, ambient.r, ambient.g, ambient.b);
    SetFogUniforms(_mu.fog, _mu.fogColor, _mu.fogRange);

    // glVertexAttribPointer takes whichever buffer is bound at the time of the call, so the
    // instance buffer has to be bound before the loop. Binding a vertex array does not change this
    // binding.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (const Batch& b : _batches)
    {
        if (b.transparent != transparent || b.count == 0)
            continue;
        glUniform1i(_mu.lit, b.shader == ShaderKind::Lit ? 1 : 0);
        glBindVertexArray(b.gpu->vao);
        // The instanced call below has no parameter for a first instance, so the attribute
        // pointers are moved instead: a batch whose first is 4 starts 4 * sizeof(Instance) bytes
        // into the buffer.
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(Instance);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(
                kModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats.drawCalls;
    }
}

// Refills _flat with world-space triangles and has to run before DrawFlat. Ribbons and billboards
// are turned towards the eye, so they are rebuilt for each camera. They are blended without
// writing depth, so the order here, lines, trails, particles and then immediate triangles, decides
// which of them covers which.
void GlRenderer::BuildFlat(const Camera& camera, RenderStats& stats)
{
    _flat.clear();
    const Transform& eyeTransform = camera.transform();
    const glm::vec3 eye = DrawPoses::Position(eyeTransform);
    const glm::quat eyeRotation = DrawPoses::Rotation(eyeTransform);
    // The camera's own axes in world space. Billboards are spanned by these two, which keeps them
    // parallel to the view plane.
    const glm::vec3 right = eyeRotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = eyeRotation * glm::vec3(0, 1, 0);

    for (const Renderer* r : RenderRegistry::Renderers(Renderer::Kind::Line))
    {
        const auto& line = *static_cast<const LineRenderer*>(r);
        const int n = line.PositionCount();
        if (n < 2 || !LayerVisible(camera, line))
            continue;
        const glm::mat4 toWorld = DrawPoses::WorldMatrix(line.transform());
        const auto& points = line.Positions();
        const auto point = [&](int i)
        {
            const glm::vec3& p = points[static_cast<std::size_t>(i)];
            return line.UseWorldSpace() ? p : glm::vec3(toWorld * glm::vec4(p, 1.0f));
        };
        FlatGeometry::RibbonStyle style;
        style.startWidth = line.StartWidth();
        style.endWidth = line.EndWidth();
        style.startColor = line.StartColor();
        style.endColor = line.EndColor();
        style.tint = line.DrawMaterial().Color();
        style.loop = line.Loop();
        // n is at least 2 here, so the division below is defined. Of five points, the one at index
        // 2 lies at 0.5.
        const float last = static_cast<float>(n - 1);
        FlatGeometry::AddRibbon(
            _flat, n, point, [&](int i) { return static_cast<float>(i) / last; }, style, eye);
    }

    for (const Renderer* r : RenderRegistry::Renderers(Renderer::Kind::Trail))
    {
        const auto& trail = *static_cast<const TrailRenderer*>(r);
        const int n = trail.PointCount();
        // One recorded point is enough, because the object's position is added as a second one.
        if (n < 1 || !LayerVisible(camera, trail))
            continue;
        // The recorded points, oldest first, then the object itself as the head of the trail.
        const glm::vec3 head = DrawPoses::Position(trail.transform());
        // The small floor keeps the division by the lifetime defined when the lifetime is set to
        // 0.
        const float lifetime = std::max(trail.Lifetime(), 1e-4f);
        const auto point = [&](int i) { return i < n ? trail.Point(i) : head; };
        // Places a point by its age and not by its distance: with a lifetime of 2 seconds, a point
        // 0.5 seconds old lies at 0.25. Index n is the head, at 0.
        const auto along = [&](int i)
        { return i < n ? std::clamp(trail.PointAge(i) / lifetime, 0.0f, 1.0f) : 0.0f; };
        FlatGeometry::RibbonStyle style;
        // Along runs from the head (0, start values) to the oldest point (1, end values).
        style.startWidth = trail.StartWidth();
        style.endWidth = trail.EndWidth();
        style.startColor = trail.StartColor();
        style.endColor = trail.EndColor();
        style.tint = trail.DrawMaterial().Color();
        FlatGeometry::AddRibbon(_flat, n + 1, point, along, style, eye);
    }

    // The quality level caps the particles drawn by this camera, all systems together.
    int particleBudget = QualitySettings::Current().particleBudget;
    for (const Renderer* r : RenderRegistry::Renderers(Renderer::Kind::Particles))
    {
        const auto& system = *static_cast<const ParticleSystem*>(r);
        // A system on a layer the camera does not show uses up none of the budget.
        if (system.ParticleCount() == 0 || particleBudget <= 0 || !LayerVisible(camera, system))
            continue;
        // Systems are served in registry order: with a budget of 150, systems of 100 and 80
        // particles draw 100 and 50, and later ones draw none. A system that is cut short draws
        // the first particles in its store.
        const int drawn = std::min(system.ParticleCount(), particleBudget);
        particleBudget -= drawn;
        const glm::vec4 tint = system.DrawMaterial().Color();
        const glm::mat4 toWorld = DrawPoses::WorldMatrix(system.transform());
        for (int i = 0; i < drawn; ++i)
        {
            const auto& p = system.GetParticle(i);
            const glm::vec3 centre =
                system.WorldSpace() ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            FlatGeometry::AddBillboard(_flat, centre, system.SizeOf(p), right, up, system.ColorOf(p) * tint);
        }
        stats.particles += drawn;
    }

    // Only triangles may be added to _flat up to here, as DrawFlat takes its size as the end of
    // the triangles.
    const auto& triangles = ImmediateDraw::TriangleVertices();
    _flat.insert(_flat.end(), triangles.begin(), triangles.end());
}

void GlRenderer::DrawFlat(const Camera& camera, const glm::mat4& viewProjection, RenderStats& stats)
{
    // The lines go behind the triangles, so one upload serves both draws. With 600 triangle
    // vertices and 20 line vertices, the triangles use 0 to 599 and the lines start at 600.
    const std::size_t triangleVertices = _flat.size();
    const auto& lines = ImmediateDraw::LineVertices();
    _flat.insert(_flat.end(), lines.begin(), lines.end());
    if (_flat.empty())
        return;
    _flatProgram.Use();
    glUniformMatrix4fv(_fu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 eye = DrawPoses::Position(camera.transform());
    glUniform3f(_fu.cameraPosition, eye.x, eye.y, eye.z);
    SetFogUniforms(_fu.fog, _fu.fogColor, _fu.fogRange);
    UploadStream(_flatBuffer, _flatCapacity, _flat.data(), _flat.size() * sizeof(ImmediateDraw::Vertex));
    glBindVertexArray(_flatVao);
    if (triangleVertices > 0)
    {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangleVertices));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(triangleVertices / 3);
    }
    if (_flat.size() > triangleVertices)
    {
        glDrawArrays(GL_LINES, static_cast<GLint>(triangleVertices),
                     static_cast<GLsizei>(_flat.size() - triangleVertices));
        ++stats.drawCalls;
    }
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const
{
    if (width < 1 || height < 1)
        return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // With an alignment of 1 the rows follow each other without padding, as the size computed
    // above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer holds the frame until it is presented, so the pixels have to be read before
    // that.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // An error still pending from an earlier OpenGL call also makes this return false.
    return glGetError() == GL_NO_ERROR;
}

} // namespace Orvel
