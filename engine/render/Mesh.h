#pragma once
// Triangle geometry in object space: positions with normals and an index list, with its bounds. Meshes
// are immutable once made and shared between renderers; the GPU copy is made by the renderer on first
// use. Triangles wind counter-clockwise seen from the side the normal points to. Each mesh is listed in
// the asset registry (its vertex and index bytes) for as long as it exists.

#include "engine/assets/AssetRegistration.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Orvel
{

struct MeshVertex
{
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class Mesh
{
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& Name() const { return _name; }
    /// Unique for the life of the program (GPU caches key on it).
    std::uint64_t Id() const { return _id; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }

    const glm::vec3& BoundsMin() const { return _min; }
    const glm::vec3& BoundsMax() const { return _max; }
    /// Centre and radius of a sphere around every vertex.
    const glm::vec3& BoundsCentre() const { return _centre; }
    float BoundsRadius() const { return _radius; }
    /// Bytes of the vertex and index lists.
    std::size_t MemoryBytes() const
    {
        return _vertices.size() * sizeof(MeshVertex) + _indices.size() * sizeof(std::uint32_t);
    }

private:
    std::string _name;
    std::uint64_t _id = 0;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    glm::vec3 _centre{0.0f};
    float _radius = 0.0f;
    AssetRegistration _registration;
};

} // namespace Orvel
