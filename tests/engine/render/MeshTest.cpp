/*
 * Checks built-in meshes, the OBJ text parser and the way a mesh renderer picks and measures its
 * mesh. Primitives and parsed meshes go through the same helper, which compares triangle winding
 * with vertex normals. The parser is fed text directly and reports failures through a message, so
 * its tests need no files or engine. The asset tests add both, with OBJ files written to a
 * temporary folder and loaded by path through the renderer.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "tests/engine/render/AssetFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace
{
using Orvel::Meshes;
using Orvel::PrimitiveMesh;

/// Every triangle's winding (counter-clockwise seen from outside) must agree with its vertex normals,
/// or back-face culling throws away the front of the mesh.
void ExpectWindingMatchesNormals(const Orvel::Mesh& mesh)
{
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    int wrong = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3)
    {
        const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0, 0, 1).
        const glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no facing to compare, so it fails on its own. A fatal
        // assertion ends only this helper; the calling test carries on.
        ASSERT_GT(glm::length(n), 0.0f) << mesh.Name() << " has a degenerate triangle at " << t / 3;
        // The sum needs no averaging or normalising, since only the sign of the dot product
        // counts. It also works for smooth meshes, where the three normals differ.
        const glm::vec3 normals = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        if (glm::dot(n, normals) <= 0.0f)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << mesh.Name();
}

TEST(Primitives, WindOutwardsAndHaveTheirDocumentedSizes)
{
    struct Case
    {
        PrimitiveMesh primitive;
        const char* name;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveMesh::Plane, "Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveMesh::Quad, "Quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const auto mesh = Meshes::Primitive(c.primitive);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->Name(), c.name);
        // Comparing pointers shows that lookup by name and by enum value hand out one mesh, not
        // two equal ones.
        EXPECT_EQ(Meshes::Find(c.name), mesh) << "found by name, shared";
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(mesh->BoundsMin()[i], c.min[i], 1e-5f) << c.name;
            EXPECT_NEAR(mesh->BoundsMax()[i], c.max[i], 1e-5f) << c.name;
        }
        ExpectWindingMatchesNormals(*mesh);
    }
    // The plane faces up and the quad faces a camera looking along +z.
    EXPECT_EQ(Meshes::Primitive(PrimitiveMesh::Plane)->Vertices()[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(Meshes::Primitive(PrimitiveMesh::Quad)->Vertices()[0].normal, glm::vec3(0, 0, -1));
}

TEST(ObjParsing, ReadsFacesInEveryIndexFormAndSplitsPolygons)
{
    // The square splits into two triangles and the last face adds a third. Negative indices count
    // back from the newest vertex, so with four vertices -4, -3 and -1 mean 1, 2 and 4. That face
    // also names a texture coordinate, yet its corners still merge with the square's, leaving four
    // vertices.
    const char* text = R"(# a unit square and a triangle
o thing
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vn 0 0 1
f 1//1 2//1 3//1 4//1
f -4/1/1 -3/1/1 -1/1/1
s off
usemtl whatever
)";
    std::string err;
    auto mesh = Meshes::ParseObj(text, "square", err);
    ASSERT_NE(mesh, nullptr) << err;
    EXPECT_EQ(mesh->TriangleCount(), 3u);
    EXPECT_EQ(mesh->Vertices().size(), 4u) << "corners with the same position and normal are shared";
    ExpectWindingMatchesNormals(*mesh);
}

TEST(ObjParsing, MakesSmoothNormalsWhenTheFileHasNone)
{
    std::string err;
    // With no normals in the text they come from the faces. These corners run counter-clockwise in
    // the xy plane, so each vertex must get +z.
    auto mesh = Meshes::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "tri", err);
    ASSERT_NE(mesh, nullptr) << err;
    for (const auto& v : mesh->Vertices())
        EXPECT_NEAR(glm::length(v.normal - glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
}

TEST(ObjParsing, RefusesBadTextWithTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // The cases cover an index beyond the two vertices given, too few or unreadable coordinates, a
    // face with two corners, a normal that was never declared, index 0 in a format that counts
    // from 1, text without faces, and a number too large for a float. The expected text is just a
    // fragment of the message, so its wording can change around it.
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"},
        {"v 0 0\n", "line 1"},
        {"v 0 0 x\n", "line 1"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "at least three"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//4 2 3\n", "normal index"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n", "vertex index"},
        {"v 0 0 0\n", "no faces"},
        {"", "no faces"},
        {"v 1e999 0 0\n", "line 1"},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop, so a message from an earlier case cannot satisfy a later one.
        std::string err;
        EXPECT_EQ(Meshes::ParseObj(c.text, "bad", err), nullptr) << c.text;
        EXPECT_NE(err.find(c.error), std::string::npos) << "'" << err << "' for: " << c.text;
    }
}

class MeshAssetTest : public KfTest::EngineFixture
{
protected:
    // Built after the engine fixture and destroyed before it, so the old assets root is back
    // before the engine goes away.
    KfTest::AssetFolder _assets;
};

TEST_F(MeshAssetTest, RendererTakesPrimitivesAndObjAssetsByNameAndKeepsItsMeshOnFailure)
{
    _assets.Write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    auto* renderer = scene().CreateObject("R")->AddComponent<Orvel::MeshRenderer>();
    // SetMesh takes an asset path as well as a primitive's name. Loading the same path directly
    // afterwards must return the very same mesh object.
    ASSERT_TRUE(renderer->SetMesh("meshes/tri.obj"));
    EXPECT_EQ(renderer->GetMesh()->TriangleCount(), 1u);
    EXPECT_EQ(Meshes::LoadObj("meshes/tri.obj"), renderer->GetMesh()) << "cached";

    KfTest::LogCapture log;
    // One name is a missing file and the other no known primitive. Each logs one error, and the
    // triangle count still being 1 shows that the loaded mesh was kept.
    EXPECT_FALSE(renderer->SetMesh("meshes/missing.obj"));
    EXPECT_FALSE(renderer->SetMesh("Teapot"));
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2) << log.Dump();
    EXPECT_EQ(renderer->GetMesh()->TriangleCount(), 1u);
}

TEST_F(MeshAssetTest, WorldBoundsFollowTheTransform)
{
    auto* renderer = scene().CreateObject("R")->AddComponent<Orvel::MeshRenderer>();
    renderer->SetMesh("Box");
    renderer->transform().SetPosition({10, 0, 0});
    renderer->transform().SetLocalScale({2, 4, 1});
    // Both are left unset because WorldBounds writes its results into them.
    glm::vec3 centre;
    float radius;
    renderer->WorldBounds(centre, radius);
    EXPECT_EQ(centre, glm::vec3(10, 0, 0));
    // Half the box's diagonal, times the largest scale: covers the scaled box.
    EXPECT_NEAR(radius, std::sqrt(0.75f) * 4.0f, 1e-5f);
}
} // namespace
