/*
 * Builds a mesh from lists it takes over, gives it an id, lists it in the asset registry and
 * derives its bounds once.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace Orvel
{
namespace
{
std::atomic<std::uint64_t> g_nextMeshId{1};
} // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : _name(std::move(name)), _id(g_nextMeshId++), _vertices(std::move(vertices)),
      _indices(std::move(indices))
{
    AssetRecord record;
    record.kind = AssetKind::Mesh;
    record.name = _name;
    record.memSize = static_cast<std::int64_t>(MemoryBytes());
    record.vertexCount = static_cast<int>(_vertices.size());
    record.subMeshCount = 1;
    _registration = AssetRegistration(std::move(record));
    // An empty mesh keeps the zero bounds from the member defaults.
    if (_vertices.empty())
        return;
    _min = _max = _vertices.front().position;
    for (const auto& v : _vertices)
    {
        _min = glm::min(_min, v.position);
        _max = glm::max(_max, v.position);
    }
    // The sphere is centred on the box, not fitted tightly; a unit cube gets radius 0.866.
    _centre = (_min + _max) * 0.5f;
    for (const auto& v : _vertices)
        _radius = std::max(_radius, glm::length(v.position - _centre));
}

} // namespace Orvel
