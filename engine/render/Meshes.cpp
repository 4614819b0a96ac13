/*
 * Generates the primitive shapes in code and reads other meshes from OBJ text. Find sends a name
 * either to Primitive, whose shapes are function-local statics, or to LoadObj, which looks in a
 * locked cache before it reads and parses the file. ParseObj needs neither the cache nor the disk:
 * it turns text into a vertex and index list and reports the first bad line. Clearing or trimming
 * the cache affects OBJ meshes only, and a mesh lives on while someone holds it.
 */
#include "engine/render/Meshes.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Orvel
{
namespace
{
constexpr int kSphereSegments = 24;
constexpr int kSphereRings = 16;
constexpr int kCylinderSegments = 24;

/// Adds a rectangle centred at centre with half axes u and v; it faces u x v.
void AddFace(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, glm::vec3 centre,
             glm::vec3 u, glm::vec3 v)
{
    const glm::vec3 n = glm::normalize(glm::cross(u, v));
    // Taken before the pushes, so the indices point at this face's own four corners whatever the
    // lists already hold.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({centre - u - v, n});
    vertices.push_back({centre + u - v, n});
    vertices.push_back({centre + u + v, n});
    vertices.push_back({centre - u + v, n});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face passes its half axes in the order whose cross product points outward, for example y x
// z = +x but z x y = -x. Swapping a pair would flip both the normal and the winding. Faces share
// no vertices, which gives 24 in all and keeps the edges hard.
std::shared_ptr<Mesh> MakeBox()
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    AddFace(vertices, indices, x, y, z);
    AddFace(vertices, indices, -x, z, y);
    AddFace(vertices, indices, y, z, x);
    AddFace(vertices, indices, -y, x, z);
    AddFace(vertices, indices, z, x, y);
    AddFace(vertices, indices, -z, y, x);
    return std::make_shared<Mesh>("Box", std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> MakePlane()
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // z x x = +y, so the plane faces up; half axes of length 5 make it 10 wide.
    AddFace(vertices, indices, glm::vec3(0.0f), glm::vec3(0, 0, 5), glm::vec3(5, 0, 0));
    return std::make_shared<Mesh>("Plane", std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> MakeQuad()
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // y x x = -z gives the facing; the other order would turn the quad round.
    AddFace(vertices, indices, glm::vec3(0.0f), glm::vec3(0, 0.5f, 0), glm::vec3(0.5f, 0, 0));
    return std::make_shared<Mesh>("Quad", std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> MakeSphere()
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    const float r = 0.5f;
    // Both loops include their end value: 17 rows of 25 columns, 425 vertices. The last column
    // repeats the positions of the first so that each row closes without wrapping its indices.
    for (int i = 0; i <= kSphereRings; ++i)
    {
        const float theta = glm::pi<float>() * static_cast<float>(i) / kSphereRings;
        for (int j = 0; j <= kSphereSegments; ++j)
        {
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / kSphereSegments;
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            vertices.push_back({n * r, n});
        }
    }
    const auto row = static_cast<std::uint32_t>(kSphereSegments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kSphereRings); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSphereSegments); ++j)
        {
            // Corners of one grid cell: a and c on the upper row, b and d below them, with c and d
            // one column further on.
            const std::uint32_t a = i * row + j, b = a + row, c = a + 1, d = b + 1;
            // In the first row a and c both lie on the top pole and in the last row b and d both
            // lie on the bottom one, so the triangle that would have no area is left out. That
            // leaves 720 triangles.
            if (i != 0)
                indices.insert(indices.end(), {a, c, b});
            if (i + 1 != static_cast<std::uint32_t>(kSphereRings))
                indices.insert(indices.end(), {b, c, d});
        }
    return std::make_shared<Mesh>("Sphere", std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> MakeCylinder()
{
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // h is half the height, so the cylinder runs from y = -1 to y = 1.
    const float r = 0.5f, h = 1.0f;
    for (int j = 0; j <= kCylinderSegments; ++j)
    {
        const float phi = glm::two_pi<float>() * static_cast<float>(j) / kCylinderSegments;
        const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        vertices.push_back({n * r + glm::vec3(0, h, 0), n});
        vertices.push_back({n * r - glm::vec3(0, h, 0), n});
    }
    // Side vertices alternate top and bottom, so column j starts at index 2 * j and the next
    // column is two further on.
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kCylinderSegments); ++j)
    {
        const std::uint32_t a = 2 * j, b = a + 1, c = a + 2, d = a + 3;
        indices.insert(indices.end(), {a, c, b, b, c, d});
    }
    // The caps get their own vertices because their normals point along y, while those of the side
    // point outward.
    for (const float side : {1.0f, -1.0f})
    {
        const auto centre = static_cast<std::uint32_t>(vertices.size());
        const glm::vec3 n(0.0f, side, 0.0f);
        vertices.push_back({n * h, n});
        for (int j = 0; j <= kCylinderSegments; ++j)
        {
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / kCylinderSegments;
            vertices.push_back({glm::vec3(std::cos(phi) * r, side * h, std::sin(phi) * r), n});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kCylinderSegments); ++j)
        {
            const std::uint32_t rim = centre + 1 + j;
            // Growing phi runs from +x towards +z, which is clockwise seen from above, so the top
            // cap takes its rim backwards and the bottom cap takes it forwards.
            if (side > 0)
                indices.insert(indices.end(), {centre, rim + 1, rim});
            else
                indices.insert(indices.end(), {centre, rim, rim + 1});
        }
    }
    return std::make_shared<Mesh>("Cylinder", std::move(vertices), std::move(indices));
}

// The mutex guards the map only; the meshes in it are const and can be read without it.
struct ObjCache
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Mesh>> byPath;
};

ObjCache& Cache()
{
    static ObjCache cache;
    return cache;
}

// Cuts the next word off the front of the line and returns it as a view into the same text. '\r'
// counts as a blank, so files with CRLF line ends parse alike. An empty result means the line is
// used up, which is what ends the loop over face corners.
std::string_view NextToken(std::string_view& line)
{
    std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
    {
        line = {};
        return {};
    }
    std::size_t end = line.find_first_of(" \t\r", start);
    if (end == std::string_view::npos)
        end = line.size();
    const std::string_view token = line.substr(start, end - start);
    line.remove_prefix(end);
    return token;
}

bool ParseFloat(std::string_view token, float& out)
{
    // from_chars for float is in libstdc++ 11+.
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    // The whole token has to be a finite number: "1.5x", "nan" and the empty token of a line that
    // is too short are refused.
    return result.ec == std::errc() && result.ptr == token.data() + token.size() && std::isfinite(out);
}

// Turns a 1-based OBJ index into a 0-based one, where negative values count back from the latest
// entry. With count 8, "8" and "-1" both give 7, while "0", "9" and "-9" are refused. The count is
// the number read so far, so a face can only use entries above it in the file. out may be written
// even when the result is false.
bool ParseIndex(std::string_view token, long count, long& out)
{
    long value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size() || value == 0)
        return false;
    out = value > 0 ? value - 1 : count + value;
    return out >= 0 && out < count;
}
} // namespace

std::shared_ptr<const Mesh> Meshes::Primitive(PrimitiveMesh primitive)
{
    // The first call builds all five shapes, whichever is asked for; static initialisation runs
    // once even with several threads.
    static const std::shared_ptr<const Mesh> sphere = MakeSphere();
    static const std::shared_ptr<const Mesh> box = MakeBox();
    static const std::shared_ptr<const Mesh> cylinder = MakeCylinder();
    static const std::shared_ptr<const Mesh> plane = MakePlane();
    static const std::shared_ptr<const Mesh> quad = MakeQuad();
    switch (primitive)
    {
    case PrimitiveMesh::Sphere:
        return sphere;
    case PrimitiveMesh::Box:
        return box;
    case PrimitiveMesh::Cylinder:
        return cylinder;
    case PrimitiveMesh::Plane:
        return plane;
    case PrimitiveMesh::Quad:
        return quad;
    }
    return box;
}

std::shared_ptr<const Mesh> Meshes::Find(const std::string& nameOrPath)
{
    static const std::pair<const char*, PrimitiveMesh> kPrimitives[] = {
        {"Sphere", PrimitiveMesh::Sphere}, {"Box", PrimitiveMesh::Box},
        {"Cube", PrimitiveMesh::Box},      {"Cylinder", PrimitiveMesh::Cylinder},
        {"Plane", PrimitiveMesh::Plane},   {"Quad", PrimitiveMesh::Quad}};
    for (const auto& [name, primitive] : kPrimitives)
        if (nameOrPath == name)
            return Primitive(primitive);
    // The match is case-sensitive and needs at least one character before the extension.
    if (nameOrPath.size() > 4 && nameOrPath.compare(nameOrPath.size() - 4, 4, ".obj") == 0)
        return LoadObj(nameOrPath);
    LogError("Meshes: '" + nameOrPath +
             "' is neither a primitive (Sphere, Box, Cylinder, Plane, Quad) nor an .obj file");
    return nullptr;
}

std::shared_ptr<const Mesh> Meshes::LoadObj(const std::string& assetPath)
{
    auto& cache = Cache();
    // The root is part of the key, so the same relative path under another assets folder is a
    // separate entry.
    const std::string key = AssetPaths::Root() + "|" + assetPath;
    {
        // Held for the lookup only, so a slow read or parse does not block other users of the
        // cache.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.byPath.find(key); it != cache.byPath.end())
            return it->second;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    // Failures are not cached; the next call tries the file again.
    if (!text)
        return nullptr;
    std::string err;
    std::shared_ptr<const Mesh> mesh = ParseObj(*text, assetPath, err);
    if (!mesh)
    {
        LogError("Meshes: '" + assetPath + "': " + err);
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    cache.byPath[key] = mesh;
    return mesh;
}

std::shared_ptr<Mesh> Meshes::ParseObj(std::string_view text, const std::string& name, std::string& err)
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Runs parallel to vertices: true where the file gave no normal and one has to be computed.
    std::vector<bool> needsNormal;
    // One output vertex per distinct (position, normal) pair.
    std::unordered_map<std::uint64_t, std::uint32_t> corners;
    int lineNumber = 0;
    std::vector<std::uint32_t> face;

    while (!text.empty())
    {
        ++lineNumber;
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The line is dropped from text before it is parsed, so the loop ends even when the last
        // line has no newline.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::string_view keyword = NextToken(line);
        const auto fail = [&](const std::string& what)
        {
            err = "line " + std::to_string(lineNumber) + ": " + what;
            return nullptr;
        };
        if (keyword == "v" || keyword == "vn")
        {
            glm::vec3 p;
            for (int i = 0; i < 3; ++i)
                if (!ParseFloat(NextToken(line), p[i]))
                    return fail("expected three numbers after '" + std::string(keyword) + "'");
            (keyword == "v" ? positions : normals).push_back(p);
        }
        else if (keyword == "f")
        {
            face.clear();
            for (std::string_view token = NextToken(line); !token.empty(); token = NextToken(line))
            {
                const std::size_t slash1 = token.find('/');
                // ni stays -1 when the corner names no normal. "3//2" gives vi = 2 and ni = 1;
                // "3/7" gives vi = 2 and leaves ni alone, as the texture index is skipped without
                // being checked.
                long vi = 0, ni = -1;
                if (!ParseIndex(token.substr(0, slash1), static_cast<long>(positions.size()), vi))
                    return fail("bad vertex index in '" + std::string(token) + "'");
                if (slash1 != std::string_view::npos)
                {
                    const std::size_t slash2 = token.find('/', slash1 + 1);
                    if (slash2 != std::string_view::npos && slash2 + 1 < token.size() &&
                        !ParseIndex(token.substr(slash2 + 1), static_cast<long>(normals.size()), ni))
                        return fail("bad normal index in '" + std::string(token) + "'");
                }
                // The position index fills the high half and the normal index plus one the low
                // half, so 0 there means no normal. "3//2" becomes (2 << 32) | 2 and can't clash
                // with a plain "3".
                const std::uint64_t cornerKey =
                    (static_cast<std::uint64_t>(vi) << 32) | static_cast<std::uint32_t>(ni + 1);
                // The size before the push is the index a new vertex will get; a known corner
                // hands back its earlier index instead.
                auto [it, added] =
                    corners.try_emplace(cornerKey, static_cast<std::uint32_t>(vertices.size()));
                if (added)
                {
                    // A missing normal starts at zero because the face normals are summed into it
                    // below. Corners without one share a vertex across faces, and that sharing is
                    // what makes the result smooth.
                    vertices.push_back({positions[static_cast<std::size_t>(vi)],
                                        ni >= 0 ? normals[static_cast<std::size_t>(ni)] : glm::vec3(0.0f)});
                    needsNormal.push_back(ni < 0);
                }
                face.push_back(it->second);
            }
            if (face.size() < 3)
                return fail("a face needs at least three corners");
            // Five corners become (0, 1, 2), (0, 2, 3) and (0, 3, 4), a split that suits convex
            // polygons.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                indices.insert(indices.end(), {face[0], face[i], face[i + 1]});
        }
    }
    if (indices.empty())
    {
        err = "no faces";
        return nullptr;
    }
    // Smooth normals where the file gave none: area-weighted face normals summed per vertex.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const glm::vec3& a = vertices[indices[t]].position;
        const glm::vec3& b = vertices[indices[t + 1]].position;
        const glm::vec3& c = vertices[indices[t + 2]].position;
        // Left unnormalised on purpose: its length is twice the triangle's area, which provides
        // the weighting.
        const glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            if (needsNormal[indices[t + static_cast<std::size_t>(k)]])
                vertices[indices[t + static_cast<std::size_t>(k)]].normal += n;
    }
    // Normals from the file are brought to unit length here too. One too short to divide by, such
    // as the sum over triangles without area, becomes +y.
    for (auto& v : vertices)
    {
        const float length = glm::length(v.normal);
        v.normal = length > 1e-12f ? v.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return std::make_shared<Mesh>(name, std::move(vertices), std::move(indices));
}

// A use count of 1 means the cache holds the only reference. The lock keeps LoadObj from handing
// out an entry while it is being judged.
std::size_t Meshes::ReleaseUnused()
{
    auto& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return std::erase_if(cache.byPath, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// A later LoadObj of the same path builds a new mesh with a new id, even if an older copy is still
// in use.
void Meshes::ClearCache()
{
    auto& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.byPath.clear();
}

} // namespace Orvel
