/*
 * Checks the geometry behind lines, trails and immediate drawing as plain data, with no pixels
 * involved. Lines are read back through their world positions, ribbons through the triangle
 * vertices that the flat geometry code adds to a list, and trails through the points they record
 * as an object moves. Trails and immediate primitives depend on time or frames, so those tests
 * advance the engine with Step between changes and checks.
 */
#include "engine/render/FlatGeometry.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using Orvel::FlatGeometry;

class LineAndTrailTest : public KfTest::EngineFixture
{
};

TEST_F(LineAndTrailTest, TwoPointLineInTheObjectsSpaceFollowsTheObject)
{
    auto* arrow = scene().CreateObject("Arrow");
    auto* line = arrow->AddComponent<Orvel::LineRenderer>();
    line->SetUseWorldSpace(false);
    ASSERT_TRUE(line->SetPositionCount(2));
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 0, 100});
    // Turning 90 degrees about y carries +z onto +x, so the local end (0, 0, 100) becomes (100, 0,
    // 0), and adding the position gives (105, 0.75, -300).
    arrow->transform().SetPosition({5, 0.75f, -300});
    arrow->transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(glm::length(line->WorldPosition(1) - glm::vec3(105, 0.75f, -300)), 0.0f, 1e-3f);
    // Switching the space does not convert the stored points; the same numbers are now read as
    // world coordinates.
    line->SetUseWorldSpace(true);
    EXPECT_EQ(line->WorldPosition(1), glm::vec3(0, 0, 100));

    KfTest::LogCapture log;
    // With two points the valid indices are 0 and 1. The two bad writes, the negative count and
    // the read at index 7 log one error each, which makes four, and the read falls back to zero.
    EXPECT_FALSE(line->SetPosition(2, {1, 1, 1}));
    EXPECT_FALSE(line->SetPosition(-1, {1, 1, 1}));
    EXPECT_FALSE(line->SetPositionCount(-3));
    EXPECT_EQ(line->GetPosition(7), glm::vec3(0.0f));
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 4);
    EXPECT_EQ(line->PositionCount(), 2);
}

TEST_F(LineAndTrailTest, RibbonFacesTheEyeAndBlendsWidthAndColourAlongIt)
{
    const glm::vec3 points[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    FlatGeometry::RibbonStyle style;
    style.startWidth = 2.0f;
    style.endWidth = 0.0f;
    style.startColor = {1, 0, 0, 1};
    style.endColor = {0, 0, 1, 1};
    std::vector<FlatGeometry::Vertex> out;
    const glm::vec3 eye(10, 0, -50);
    // The first callback gives a point and the second its place along the ribbon from 0 to 1,
    // which drives the blend of width and colour. Three points make two segments of six vertices
    // each.
    FlatGeometry::AddRibbon(
        out, 3, [&](int i) { return points[i]; }, [](int i) { return i * 0.5f; }, style, eye);
    ASSERT_EQ(out.size(), 12u) << "two quads of two triangles";
    // The ribbon's width runs across the view (here along y), never towards the eye.
    for (const auto& v : out)
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(out[0].position.y), 1.0f, 1e-5f) << "half the start width at the first point";
    EXPECT_EQ(out[0].color, glm::vec4(1, 0, 0, 1));
    // Vertices 6 to 11 form the second quad, and number 8 is one of its corners at the last point.
    const auto& end = out[8];
    EXPECT_NEAR(end.position.x, 20.0f, 1e-5f);
    EXPECT_NEAR(end.position.y, 0.0f, 1e-5f) << "zero width at the end";
    EXPECT_EQ(end.color, glm::vec4(0, 0, 1, 1));

    // Emptied before the next call so that its count stands alone. A single point has no segment
    // and must add nothing.
    out.clear();
    FlatGeometry::AddRibbon(
        out, 1, [&](int i) { return points[i]; }, [](int) { return 0.0f; }, style, eye);
    EXPECT_TRUE(out.empty());
    style.loop = true;
    // The closing segment from the last point back to the first counts too, so the places run in
    // thirds instead of halves and 3 * 6 = 18 vertices come out.
    FlatGeometry::AddRibbon(
        out, 3, [&](int i) { return points[i]; }, [](int i) { return i / 3.0f; }, style, eye);
    EXPECT_EQ(out.size(), 18u) << "a loop closes with a third quad";
}

TEST_F(LineAndTrailTest, RibbonPointingAtTheEyeStaysFinite)
{
    // The first two points coincide, which leaves their segment without a direction, and the rest
    // runs straight along the line of sight, where the cross product with the view direction is
    // zero. Normalising either zero vector would yield NaN.
    const glm::vec3 points[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}};
    std::vector<FlatGeometry::Vertex> out;
    FlatGeometry::AddRibbon(
        out, 3, [&](int i) { return points[i]; }, [](int i) { return i * 0.5f; }, FlatGeometry::RibbonStyle{},
        glm::vec3(0, 0, -10));
    for (const auto& v : out)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                    std::isfinite(v.position.z));
}

TEST_F(LineAndTrailTest, TrailRecordsMovementAndForgetsOldPoints)
{
    auto* ball = scene().CreateObject("Ball");
    auto* trail = ball->AddComponent<Orvel::TrailRenderer>();
    // The lifetime lies between two multiples of the 0.1 s step, so rounding cannot decide which
    // points survive. After ten steps the points at z = 4 to 9 remain, aged 0.5 s down to 0.
    trail->SetLifetime(0.55f);
    trail->SetMinVertexDistance(0.5f);
    for (int i = 0; i < 10; ++i)
    {
        ball->transform().SetPosition({0, 0, static_cast<float>(i)});
        Step(1, 0.1f);
    }
    EXPECT_EQ(trail->PointCount(), 6) << "points older than 0.55 s are gone";
    EXPECT_EQ(trail->Point(trail->PointCount() - 1), glm::vec3(0, 0, 9));
    EXPECT_LE(trail->PointAge(0), 0.55f);

    // The ball moves 0.2 from the last recorded point, under the minimum of 0.5, so the newest
    // point stays at z = 9.
    ball->transform().SetPosition({0, 0, 9.2f});
    Step(1, 0.1f);
    EXPECT_EQ(trail->Point(trail->PointCount() - 1), glm::vec3(0, 0, 9))
        << "closer than the minimum distance";

    trail->SetEmitting(false);
    for (int i = 0; i < 10; ++i)
    {
        // Each move is long enough to be recorded if the trail were emitting, and the ten steps
        // last a full second, well over the lifetime.
        ball->transform().Translate({0, 0, 1});
        Step(1, 0.1f);
    }
    EXPECT_EQ(trail->PointCount(), 0) << "not emitting, the old points fade away";
}

TEST_F(LineAndTrailTest, TrailKeepsAtMostItsCapacityAndStartsAfreshWhenReenabled)
{
    auto* ball = scene().CreateObject("Ball");
    auto* trail = ball->AddComponent<Orvel::TrailRenderer>();
    // The long lifetime and zero minimum distance leave the capacity as the one limit at work.
    // Forty points too many are recorded, so those at x = 0 to 39 are pushed out and x = 40
    // becomes the oldest.
    trail->SetLifetime(1000.0f);
    trail->SetMinVertexDistance(0.0f);
    for (int i = 0; i < Orvel::TrailRenderer::kMaxPoints + 40; ++i)
    {
        ball->transform().SetPosition({static_cast<float>(i), 0, 0});
        Step(1, 0.01f);
    }
    ASSERT_EQ(trail->PointCount(), Orvel::TrailRenderer::kMaxPoints);
    EXPECT_EQ(trail->Point(0).x, 40.0f) << "the oldest gave way";
    // Disabling takes the trail out of the registry at once, with no Step needed, and its points
    // must not reappear when it is enabled again.
    trail->SetEnabled(false);
    EXPECT_TRUE(Orvel::RenderRegistry::Renderers(Orvel::Renderer::Kind::Trail).empty());
    trail->SetEnabled(true);
    EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(LineAndTrailTest, ImmediatePrimitivesLastOneFrame)
{
    // This frame ends before anything is submitted. The line then gives two vertices and the quad
    // six, as two triangles, and both stay readable until the next Step clears them.
    Step();
    Orvel::ImmediateDraw::Line({0, 0, 0}, {1, 0, 0}, {1, 1, 1, 1});
    Orvel::ImmediateDraw::Quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0, 1});
    EXPECT_EQ(Orvel::ImmediateDraw::LineVertices().size(), 2u);
    EXPECT_EQ(Orvel::ImmediateDraw::TriangleVertices().size(), 6u);
    Step();
    EXPECT_TRUE(Orvel::ImmediateDraw::LineVertices().empty());
    EXPECT_TRUE(Orvel::ImmediateDraw::TriangleVertices().empty());
}
} // namespace
