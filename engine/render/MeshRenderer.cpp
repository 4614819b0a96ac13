/*
 * Ties a renderer to a shared mesh, reflected by name, and turns the mesh's bounds into a
 * world-space sphere.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawPoses.h"
#include "engine/render/Meshes.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Orvel
{

ORVEL_REGISTER_TYPE(MeshRenderer, Renderer)
{
    // Reading a name back goes through SetMesh, so an unknown one leaves the mesh as it was.
    type.Property<std::string>(
        "_mesh", [](const MeshRenderer& r) { return r._mesh ? r._mesh->Name() : std::string(); },
        [](MeshRenderer& r, std::string name) { r.SetMesh(name); });
}

bool MeshRenderer::SetMesh(const std::string& nameOrPath)
{
    auto mesh = Meshes::Find(nameOrPath);
    if (!mesh)
        return false;
    _mesh = std::move(mesh);
    return true;
}

void MeshRenderer::WorldBounds(glm::vec3& centre, float& radius) const
{
    if (!_mesh)
    {
        centre = DrawPoses::Position(transform());
        radius = 0.0f;
        return;
    }
    const glm::mat4 m = DrawPoses::WorldMatrix(transform());
    centre = glm::vec3(m * glm::vec4(_mesh->BoundsCentre(), 1.0f));
    // Column lengths are the axis scales; the largest counts, so scale (1, 2, 3) turns radius 0.5
    // into 1.5.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    radius = _mesh->BoundsRadius() * scale;
}

} // namespace Orvel
