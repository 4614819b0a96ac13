#pragma once
// Draws a mesh (a primitive or an OBJ asset) at its object's transform with its material. Renderers of
// the same mesh and shader are drawn together in one instanced call.

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace Orvel
{

class MeshRenderer : public Renderer
{
    ORVEL_REFLECT(MeshRenderer)
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    /// Sets the mesh by primitive name or OBJ asset path; false with an error line (and no change) when
    /// neither is found.
    bool SetMesh(const std::string& nameOrPath);

    /// A world-space sphere around the mesh (radius 0 without a mesh).
    void WorldBounds(glm::vec3& centre, float& radius) const;

private:
    std::shared_ptr<const Mesh> _mesh;
};

} // namespace Orvel
