/*
 * Checks the filled debug shapes by reading back the vertices they leave in the global
 * immediate-draw buffers. Triangle and line counts show which faces and edges were drawn, and
 * summed triangle areas show that a ring is covered without gaps or overlaps. Buffers and the
 * remembered material are shared state, so they are reset around each fixture test and again
 * between table rows. The last test takes the material away to check that filled shapes stop with
 * one warning while wire shapes go on, then restores the asset root for whatever runs next.
 */
#include "devtools/draw/DebugDraw.h"

#include "engine/assets/AssetPaths.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/Materials.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using KorvaEngine::DebugDraw;
using Orvel::ImmediateDraw;

namespace
{
constexpr float kTwoPi = 6.2831855f;
// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn(1, 0, 0, 0);

// Filled shapes with the project's assets (which carry the flat-colour material), from a fresh lookup.
class DebugDrawFilledTest : public ::testing::Test
{
protected:
    // Drops the remembered material, so the outcome of an earlier lookup, such as a failed one,
    // does not carry over.
    DebugDrawFilledTest()
    {
        DebugDraw::ForgetMaterial();
        ImmediateDraw::Clear();
    }
    ~DebugDrawFilledTest() override
    {
        DebugDraw::ForgetMaterial();
        ImmediateDraw::Clear();
    }
    // The buffers are flat lists: three vertices make a triangle and two make a line.
    static std::size_t Triangles() { return ImmediateDraw::TriangleVertices().size() / 3; }
    static std::size_t Lines() { return ImmediateDraw::LineVertices().size() / 2; }
    // Half the length of the cross product is the area of a triangle whatever its winding.
    // Overlapping triangles therefore add to the sum and never cancel out.
    static float TriangleArea()
    {
        const auto& v = ImmediateDraw::TriangleVertices();
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            area += 0.5f * glm::length(glm::cross(v[i + 1].position - v[i].position,
                                                  v[i + 2].position - v[i].position));
        return area;
    }
};

// Area between the centre and a rim drawn as straight segments, which is a little less than the
// true sector. With radius 1, sweep 1 and 4 segments it is 0.5 * sin(0.25) * 4, about 0.495. A
// negative sweep gives a negative area, so callers take the absolute value at the end.
float RimSectorArea(float radius, float sweep, int segments)
{
    // Zero segments mean a rim that is a single point. It covers no area and must not reach the
    // division.
    return segments == 0 ? 0.0f
                         : 0.5f * radius * radius * std::sin(sweep / static_cast<float>(segments)) *
                               static_cast<float>(segments);
}
} // namespace

TEST_F(DebugDrawFilledTest, TrianglesAndQuadsDrawTheirFaceAndEdgesWhenVisible)
{
    const glm::vec3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    // "clear" is white with alpha 0, so visibility has to be decided by alpha and not by colour.
    const glm::vec4 red(1, 0, 0, 0.5f), clear(1, 1, 1, 0);
    struct Case
    {
        const char* name;
        std::function<void()> draw;
        std::size_t triangles, lines;
    };
    // Face and edges are switched separately. A quad makes two triangles but four lines, so its
    // inner diagonal is not drawn as an edge.
    const Case cases[] = {
        {"triangle", [&] { DebugDraw::DrawTriImmediate(a, b, c, red, red); }, 1, 3},
        {"triangle, clear edges", [&] { DebugDraw::DrawTriImmediate(a, b, c, red, clear); }, 1, 0},
        {"triangle, clear face", [&] { DebugDraw::DrawTriImmediate(a, b, c, clear, red); }, 0, 3},
        {"quad", [&] { DebugDraw::DrawQuadImmediate(a, b, c, d, red, red); }, 2, 4},
        {"quad, all clear", [&] { DebugDraw::DrawQuadImmediate(a, b, c, d, clear, clear); }, 0, 0},
    };
    for (const Case& row : cases)
    {
        ImmediateDraw::Clear();
        row.draw();
        EXPECT_EQ(Triangles(), row.triangles) << row.name;
        EXPECT_EQ(Lines(), row.lines) << row.name;
    }
    // Points pass through the transform, and the face keeps its colour.
    ImmediateDraw::Clear();
    DebugDraw::DrawQuadImmediate(a, b, c, d, red, clear,
                                 [](const glm::vec3& p) { return p + glm::vec3(0, 0, 5); });
    ASSERT_EQ(Triangles(), 2u);
    for (const auto& v : ImmediateDraw::TriangleVertices())
    {
        EXPECT_FLOAT_EQ(v.position.z, 5.0f);
        EXPECT_EQ(v.color, red);
    }
    // The unit square keeps area 1 after being moved. Two triangles over the same half would also
    // add up to 1, but a wrong corner order would not.
    EXPECT_NEAR(TriangleArea(), 1.0f, 1e-5f);
}

TEST_F(DebugDrawFilledTest, RingSectorPointsTrianglesAndEdges)
{
    struct Case
    {
        const char* name;
        float inner, outer, sweep, maxEdge;
        // Numbers of segments, one less than the points on each rim. 0 is a rim of one point, and
        // -1 marks a row where nothing is drawn.
        int innerSegs, outerSegs; // after any thinning
        std::size_t triangles;
        int warnings;
        bool checkArea;
    };
    // Each rim segment is the base of one triangle, so a row's triangles are the sum of its
    // segments. In the first row the arcs are 1.0 and 1.5 long; at 0.25 per edge that makes 4 + 6
    // = 10. In the second, a full turn at 0.1 needs 63 and 126 segments, too many points, so both
    // rims are thinned.
    const Case cases[] = {
        {"5 inner and 7 outer points", 1.0f, 1.5f, 1.0f, 0.25f, 4, 6, 10, 0, true},
        {"64 + 127 points thinned to 21 + 42", 1.0f, 2.0f, kTwoPi, 0.1f, 20, 41, 61, 0, true},
        {"inner radius 0: a fan from the centre", 0.0f, 1.0f, 1.0f, 0.25f, 0, 4, 4, 0, true},
        {"rims of equal point counts: the last strip is filled too", 1.0f, 1.2f, 1.0f, 0.7f, 2, 2, 4, 0,
         true},
        {"rims of 1.5 and 2 on a negative sweep", 1.5f, 2.0f, -2.0f, 0.25f, 12, 16, 28, 0, true},
        // A ratio of 91 would leave the outer rim no point at all; it keeps one and the inner rim is cut
        // to fit the 64 points, with a warning.
        {"outer rim thinned to one point", 100.0f, 1.0f, 1.0f, 0.1f, 62, 0, 62, 1, false},
        {"edge length 0", 1.0f, 2.0f, 1.0f, 0.0f, -1, -1, 0, 0, false},
        {"edge length -1", 1.0f, 2.0f, 1.0f, -1.0f, -1, -1, 0, 0, false},
        {"negative radius", -1.0f, 2.0f, 1.0f, 0.1f, -1, -1, 0, 0, false},
    };
    const glm::vec4 fill(0, 1, 0, 0.5f), edge(1, 1, 1, 1);
    for (const Case& c : cases)
    {
        ImmediateDraw::Clear();
        KfTest::LogCapture log;
        // The sector starts at 0.5 instead of 0, so code that ignores the start angle and uses
        // only the end would give a different area.
        DebugDraw::DrawCircleSectorImmediate(glm::vec3(0.0f), kNoTurn, c.inner, c.outer, 0.5f, 0.5f + c.sweep,
                                             c.maxEdge, fill, edge);
        EXPECT_EQ(log.Count("Vertex buffer still too small after attempted fix"), c.warnings) << c.name;
        EXPECT_EQ(log.Count("Inner vertex overflow"), 0) << c.name;
        EXPECT_EQ(Triangles(), c.triangles) << c.name;
        // The first row gives 4 + 6 + 2 = 12 lines. Rows marked -1 are handled apart, since adding
        // up their markers would only happen to give 0.
        const std::size_t lines =
            c.innerSegs < 0 ? 0u : static_cast<std::size_t>(c.innerSegs + c.outerSegs + 2);
        EXPECT_EQ(Lines(), lines) << c.name; // both rims, then the two ends
        if (c.checkArea)
        {
            // Triangles that leave a gap or overlap would not add up to the ring between the two rims.
            const float expected = std::fabs(RimSectorArea(c.outer, c.sweep, c.outerSegs) -
                                             RimSectorArea(c.inner, c.sweep, c.innerSegs));
            // The tolerance grows with the area, so small and large rings are held to the same
            // relative accuracy.
            EXPECT_NEAR(TriangleArea(), expected, expected * 1e-4f) << c.name;
        }
        // The centre is the origin, so a vertex's length is its radius. A stray point beyond the
        // larger rim would show up here.
        for (const auto& v : ImmediateDraw::LineVertices())
            EXPECT_LE(glm::length(v.position), std::max(c.inner, c.outer) + 1e-4f) << c.name;
    }
}

TEST_F(DebugDrawFilledTest, RingSectorIsTurnedMovedAndTransformed)
{
    // A quarter turn about X takes (x, y, 0) to (x, 0, y), so the ring lies flat and its height is
    // just that of the centre, 3.
    const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)); // XY plane to XZ
    DebugDraw::DrawCircleSectorImmediate(glm::vec3(0, 3, 0), flat, 1.0f, 2.0f, 0.0f, 1.0f, 0.25f,
                                         glm::vec4(1.0f), glm::vec4(0.0f),
                                         [](const glm::vec3& p) { return p + glm::vec3(10, 0, 0); });
    // Without triangles the loop below would pass without checking anything.
    ASSERT_GT(Triangles(), 0u);
    for (const auto& v : ImmediateDraw::TriangleVertices())
    {
        EXPECT_NEAR(v.position.y, 3.0f, 1e-5f);
        // Takes the callback's shift of 10 back out before measuring. The callback thus acts after
        // turn and move, on finished world points.
        const float r = glm::length(glm::vec2(v.position.x - 10.0f, v.position.z));
        EXPECT_TRUE(std::fabs(r - 1.0f) < 1e-4f || std::fabs(r - 2.0f) < 1e-4f) << r;
    }
}

// Uses no fixture because it has to replace the asset root itself and put it back.
TEST(DebugDrawMissingMaterialTest, WarnsOnceDrawsNothingFilledAndKeepsDrawingWireShapes)
{
    KfTest::TempFolder emptyAssets;
    const std::string previousRoot = Orvel::AssetPaths::Root();
    Orvel::AssetPaths::SetRoot(emptyAssets.Path());
    // Both caches have to go. A material kept in either one would hide that the new root is empty.
    Orvel::Materials::ClearCache();
    DebugDraw::ForgetMaterial();
    ImmediateDraw::Clear();
    {
        KfTest::LogCapture log;
        const glm::vec3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
        const glm::vec4 colour(1.0f);
        // Three hundred filled calls must share a single warning, so that drawing every frame does
        // not flood the log.
        for (int i = 0; i < 100; ++i)
        {
            DebugDraw::DrawTriImmediate(a, b, c, colour, colour);
            DebugDraw::DrawQuadImmediate(a, b, c, a, colour, colour);
            DebugDraw::DrawCircleSectorImmediate(a, kNoTurn, 1.0f, 2.0f, 0.0f, 1.0f, 0.1f, colour, colour);
        }
        EXPECT_FALSE(DebugDraw::CheckMaterial());
        EXPECT_EQ(log.Count("No flat-colour material \"DebugDrawShader\""), 1) << log.Dump();
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
        EXPECT_TRUE(ImmediateDraw::TriangleVertices().empty());
        // The edges of filled shapes are missing too, although lines alone could be drawn without
        // the material.
        EXPECT_TRUE(ImmediateDraw::LineVertices().empty());
        DebugDraw::DrawBox(a, glm::vec3(1.0f), colour); // wire shapes do not need the material
        // A box has 12 edges with two vertices each.
        EXPECT_EQ(ImmediateDraw::LineVertices().size(), 24u);
    }
    // The checks above use EXPECT, which does not leave the function, so this restoring is reached
    // even when one of them fails.
    Orvel::AssetPaths::SetRoot(previousRoot);
    Orvel::Materials::ClearCache();
    DebugDraw::ForgetMaterial();
    ImmediateDraw::Clear();
    EXPECT_TRUE(DebugDraw::CheckMaterial()); // found again once the assets carry it
}
