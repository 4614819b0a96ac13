/*
 * Checks the wire debug shapes by catching their lines before they reach the screen buffers. A
 * recorder installs itself as the drawing back end for its lifetime, and the tests then examine
 * the number and position of the lines it collected. Recorders can be nested, and the end of one
 * hands drawing back to the one before it. Other tests look at the default immediate-draw buffer,
 * which is global, so they clear it first. Later tests place shapes through a moved, turned and
 * stretched transform and check that early returns leave the back end alone.
 */
#include "devtools/draw/DebugDraw.h"

#include "engine/render/ImmediateDraw.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using KorvaEngine::DebugDraw;

namespace
{
// Only the end points are kept. The colour passed to the back end is dropped, so these tests say
// nothing about it.
struct RecordedLine
{
    glm::vec3 a, b;
};

// Routes DebugDraw's lines into a list for the life of the recorder.
class LineRecorder
{
public:
    // The callback holds a pointer to this recorder, so the recorder has to stay where it was
    // created and must not be copied or moved.
    LineRecorder()
        : _scope(
              [this](const glm::vec3& a, const glm::vec3& b, const glm::vec4&) {
                  lines.push_back({a, b});
              })
    {
    }
    // Declared before the scope on purpose: members are destroyed in reverse order, so the back
    // end is given back while this list still exists.
    std::vector<RecordedLine> lines;

private:
    DebugDraw::ScopedBackEnd _scope;
};
} // namespace

TEST(DebugDrawTest, PlaneGridLineCounts)
{
    struct Case
    {
        float size, res;
        std::size_t lines;
        float firstOffset;
    };
    // Lines run in two directions, so a row counts both. Size 10 at spacing 1 goes from -5 to 5,
    // which is 11 positions and 22 lines. Size 3 begins at -1 and not at -1.5, so its positions
    // are -1, 0, 1 and 2.
    const Case cases[] = {
        {10.0f, 1.0f, 22, -5.0f}, // 11 + 11
        {3.0f, 1.0f, 8, -1.0f},   // start -1, end 2: 4 + 4
        {1.0f, 0.1f, 22, -0.5f},  // a running sum of 0.1 would lose the last line
        {10.0f, 0.0f, 0, 0.0f},   // no resolution: nothing, and no endless loop
        {10.0f, -1.0f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        LineRecorder recorder;
        DebugDraw::DrawPlane(glm::vec3(0.0f), glm::vec3(0, 1, 0), c.size, glm::vec4(1.0f), nullptr, c.res);
        ASSERT_EQ(recorder.lines.size(), c.lines) << c.size << " / " << c.res;
        // The first line starts at the lowest offset on both axes of the plane and at height 0.
        // Adding up the coordinates therefore gives twice the offset, whichever axis comes first:
        // -10 for size 10.
        if (!recorder.lines.empty())
            EXPECT_NEAR(recorder.lines[0].a.x + recorder.lines[0].a.y + recorder.lines[0].a.z,
                        c.firstOffset * 2.0f, 1e-4f);
    }
    LineRecorder parallel;
    const glm::vec3 hint(0, 1, 0);
    DebugDraw::DrawPlane(glm::vec3(0.0f), glm::vec3(0, 1, 0), 10.0f, glm::vec4(1.0f), &hint, 1.0f);
    EXPECT_TRUE(parallel.lines.empty()); // a hint along the normal spans no plane
}

TEST(DebugDrawTest, CircleSegmentsCloseTheLoop)
{
    struct Case
    {
        float radius, arcLength;
        int segments;
    };
    // The count is the circumference divided by the arc length, rounded up, and at least 4. Radius
    // 1 gives 6.28 and so 7; radius 0.1 gives 0.63 and is raised to 4; radius 10 at 0.5 gives
    // 125.7 and so 126. An arc length of zero or less gives 0.
    const Case cases[] = {
        {1.0f, 1.0f, 7}, {0.1f, 1.0f, 4}, {10.0f, 0.5f, 126}, {1.0f, 0.0f, 0}, {1.0f, -2.0f, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(DebugDraw::SegmentCount(c.radius, c.arcLength), c.segments)
            << c.radius << " " << c.arcLength;
        LineRecorder recorder;
        DebugDraw::DrawCircleXZ(glm::vec3(1, 2, 3), c.radius, c.arcLength, glm::vec4(1.0f));
        ASSERT_EQ(static_cast<int>(recorder.lines.size()), c.segments);
        if (c.segments > 0)
        {
            const glm::vec3 start = recorder.lines.front().a;
            const glm::vec3 end = recorder.lines.back().b;
            // The end is compared with a tolerance because the last point may be calculated from
            // an angle near 2 pi and need not match the first bit for bit.
            EXPECT_NEAR(glm::length(end - start), 0.0f, 1e-4f);
            // The circle begins on the +Z side of its centre, so the first z is 3 plus the radius.
            EXPECT_NEAR(start.z, 3.0f + c.radius, 1e-5f);
        }
    }
}

TEST(DebugDrawTest, BackEndIsRestoredAfterTheScope)
{
    // The buffer is global, and the count at the end is only right if nothing was in it before.
    Orvel::ImmediateDraw::Clear();
    {
        LineRecorder outer;
        {
            LineRecorder inner;
            DebugDraw::DrawBox(glm::vec3(0.0f), glm::vec3(1.0f), glm::vec4(1.0f));
            EXPECT_EQ(inner.lines.size(), 12u);
        }
        DebugDraw::DrawLine(glm::vec3(0.0f), glm::vec3(1.0f), glm::vec4(1.0f));
        // Exactly one line also proves that the 12 box lines went to the inner recorder alone.
        EXPECT_EQ(outer.lines.size(), 1u);
    }
    DebugDraw::DrawTransform(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
    // Only these three lines are in the buffer, so nothing drawn inside the two scopes leaked
    // through.
    EXPECT_EQ(Orvel::ImmediateDraw::LineVertices().size(), 6u); // three axes on the default back end
    Orvel::ImmediateDraw::Clear();
}

TEST(DebugDrawTest, WireShapeLineCounts)
{
    const glm::vec4 white(1.0f);
    const glm::vec3 origin(0.0f);
    const glm::vec3 up(0, 1, 0);
    struct Case
    {
        const char* name;
        std::function<void()> draw;
        std::size_t lines;
    };
    // A cylinder segment draws one bottom edge, one top edge and one upright, so 7 segments make
    // 21 lines. A star has 6 tips with 4 lines each. With two numbers after the normal, DrawPlane
    // takes a distance and then a size; size 4 gives 5 + 5 lines. The rows with 0 lines have no
    // usable arc, spacing or normal.
    const Case cases[] = {
        {"cylinder r1 arc1: 7 segments, 3 lines each",
         [&] { DebugDraw::DrawCylinder(origin, 1.0f, 2.0f, 1.0f, white); }, 21},
        {"small cylinder: at least 4 segments",
         [&] { DebugDraw::DrawCylinder(origin, 0.1f, 2.0f, 1.0f, white); }, 12},
        {"cylinder arc 0", [&] { DebugDraw::DrawCylinder(origin, 1.0f, 2.0f, 0.0f, white); }, 0},
        {"cylinder arc -1", [&] { DebugDraw::DrawCylinder(origin, 1.0f, 2.0f, -1.0f, white); }, 0},
        {"star", [&] { DebugDraw::DrawStar(origin, 0.2f, 1.0f, white); }, 24},
        {"rectangle", [&] { DebugDraw::DrawRectangleXZ(origin, 2.0f, 1.0f, white); }, 4},
        {"box", [&] { DebugDraw::DrawBox(origin, glm::vec3(1.0f), white); }, 12},
        {"plane by distance", [&] { DebugDraw::DrawPlane(origin, up, 2.0f, 4.0f, white); }, 10},
        {"plane by distance res 0",
         [&] { DebugDraw::DrawPlane(origin, up, 2.0f, 4.0f, white, nullptr, 0.0f); }, 0},
        {"plane by distance, no normal",
         [&] { DebugDraw::DrawPlane(origin, glm::vec3(0.0f), 2.0f, 4.0f, white); }, 0},
        {"plane4", [&] { DebugDraw::DrawPlane4(origin, glm::vec4(0, 1, 0, -2), 4.0f, white); }, 10},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each row, so counts do not add up across shapes.
        LineRecorder recorder;
        c.draw();
        EXPECT_EQ(recorder.lines.size(), c.lines) << c.name;
    }
}

TEST(DebugDrawTest, CylinderRimsLieOnItsRadiusAtBottomAndTop)
{
    LineRecorder recorder;
    const glm::vec3 centre(1, 2, 3);
    // The given point is the middle of the cylinder: centre height 2 and height 4 put the rims at
    // y = 0 and y = 4.
    DebugDraw::DrawCylinder(centre, 2.0f, 4.0f, 1.0f, glm::vec4(1.0f));
    // Lines come in groups of three per segment. The check on closing below relies on this, taking
    // the first line of the last group as the final bottom edge.
    ASSERT_EQ(recorder.lines.size() % 3, 0u);
    for (const RecordedLine& line : recorder.lines)
        for (const glm::vec3& p : {line.a, line.b})
        {
            EXPECT_NEAR(glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)), 2.0f, 1e-4f);
            EXPECT_TRUE(std::fabs(p.y - 0.0f) < 1e-5f || std::fabs(p.y - 4.0f) < 1e-5f) << p.y;
        }
    // The bottom rim closes on its first point.
    EXPECT_NEAR(glm::length(recorder.lines[recorder.lines.size() - 3].b - recorder.lines[0].a), 0.0f, 1e-4f);
}

TEST(DebugDrawTest, PlaneByDistanceLiesOnThePlane)
{
    struct Case
    {
        const char* name;
        // Need not have length 1. The plane is the set of points whose dot product with the normal
        // equals the distance, so a longer normal brings it closer to the origin.
        glm::vec3 normal;
        float distance;
        float height; // of the plane, along y
    };
    const Case cases[] = {
        {"unit normal", {0, 1, 0}, 2.0f, 2.0f},
        {"normal of length 2: 2y = 2", {0, 2, 0}, 2.0f, 1.0f},
        {"below the origin", {0, 1, 0}, -3.0f, -3.0f},
    };
    for (const Case& c : cases)
    {
        LineRecorder recorder;
        // The centre is deliberately off the plane, at y = 7. It only chooses where the grid lies,
        // and the lines must still come out at the plane's own height.
        DebugDraw::DrawPlane(glm::vec3(0.5f, 7.0f, -0.5f), c.normal, c.distance, 4.0f, glm::vec4(1.0f));
        ASSERT_FALSE(recorder.lines.empty()) << c.name;
        for (const RecordedLine& line : recorder.lines)
        {
            EXPECT_NEAR(line.a.y, c.height, 1e-4f) << c.name;
            EXPECT_NEAR(line.b.y, c.height, 1e-4f) << c.name;
        }
    }
    LineRecorder plane4;
    // Here the fourth number is added instead of compared: 2y - 2 = 0 gives y = 1. Its sign is
    // opposite to the distance used above.
    DebugDraw::DrawPlane4(glm::vec3(0.0f), glm::vec4(0, 2, 0, -2), 4.0f, glm::vec4(1.0f));
    ASSERT_FALSE(plane4.lines.empty());
    EXPECT_NEAR(plane4.lines[0].a.y, 1.0f, 1e-4f);
}

namespace
{
class DebugDrawPlacedTest : public KfTest::EngineFixture
{
protected:
    // Moved to (1, 2, 3), turned a quarter about Y (local X points along world -Z), stretched 2x along X.
    Orvel::Transform& Placed()
    {
        Orvel::Transform& t = scene().CreateObject("placed")->transform();
        t.SetPosition({1, 2, 3});
        // The turn makes local X and world X differ, so code that forgets the rotation cannot pass
        // by chance.
        t.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        t.SetLocalScale({2, 1, 1});
        return t;
    }
    // Rotated points carry rounding errors, so they are compared by distance and not for equality.
    static bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }
    static bool Has(const std::vector<glm::vec3>& points, const glm::vec3& p)
    {
        return std::any_of(points.begin(), points.end(), [&](const glm::vec3& q) { return Near(p, q); });
    }
};
} // namespace

TEST_F(DebugDrawPlacedTest, BoxAndStarFollowTheTransform)
{
    Orvel::Transform& tm = Placed();
    // The axes have length 1 and leave out the scale, which is why the stretch along X appears as
    // a separate factor of 2 below.
    const glm::vec3 right = tm.Right(), upAxis = tm.Up(), forward = tm.Forward();
    const glm::vec3 c = tm.TransformPoint(glm::vec3(0.0f));
    {
        LineRecorder recorder;
        // The size holds half extents, so corners lie at plus and minus these values. For +X the
        // corner is 1 * 2 along "right", which is world -Z: z goes from 3 to 1.
        DebugDraw::DrawBox(glm::vec3(0.0f), glm::vec3(1.0f, 0.5f, 0.25f), glm::vec4(1.0f), &tm);
        ASSERT_EQ(recorder.lines.size(), 12u);
        std::vector<glm::vec3> points;
        for (const RecordedLine& l : recorder.lines)
            points.insert(points.end(), {l.a, l.b});
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    EXPECT_TRUE(
                        Has(points, c + sx * 2.0f * right + sy * 0.5f * upAxis + sz * 0.25f * forward))
                        << sx << " " << sy << " " << sz;
    }
    {
        LineRecorder recorder;
        DebugDraw::DrawStar(glm::vec3(0.0f), 0.1f, 1.0f, glm::vec4(1.0f), &tm);
        ASSERT_EQ(recorder.lines.size(), 24u);
        std::vector<glm::vec3> tips;
        // Lines of the star run from the inner points to the tips, so only their second ends are
        // collected.
        for (const RecordedLine& l : recorder.lines)
            tips.push_back(l.b);
        // Tips reach out by the scaled outer radius along each axis; the X tips twice as far.
        for (const glm::vec3& tip :
             {c - 2.0f * right, c + 2.0f * right, c - upAxis, c + upAxis, c - forward, c + forward})
            EXPECT_EQ(
                std::count_if(tips.begin(), tips.end(), [&](const glm::vec3& t) { return Near(t, tip); }), 4);
    }
}

TEST(DebugDrawTest, AnEarlyReturnKeepsTheScopesBackEndAndTheScopeStillEnds)
{
    const glm::vec4 white(1.0f);
    const glm::vec3 origin(0.0f), up(0, 1, 0);
    // Calls that draw nothing: zero spacing, a zero normal, a hint along the normal, arc lengths
    // of 0 and -1, and an edge length of 0. Each one has to leave through an early return.
    const std::function<void()> degenerate[] = {
        [&] { DebugDraw::DrawPlane(origin, up, 10.0f, white, nullptr, 0.0f); },
        [&] { DebugDraw::DrawPlane(origin, glm::vec3(0.0f), 1.0f, 10.0f, white); },
        [&] { DebugDraw::DrawPlane(origin, up, 10.0f, white, &up); },
        [&] { DebugDraw::DrawCircle(origin, 1.0f, 0.0f, white); },
        [&] { DebugDraw::DrawCylinder(origin, 1.0f, 1.0f, -1.0f, white); },
        [&]
        {
            DebugDraw::DrawCircleSectorImmediate(origin, glm::quat(1, 0, 0, 0), 1.0f, 2.0f, 0.0f, 1.0f, 0.0f,
                                                 white, white);
        },
    };
    Orvel::ImmediateDraw::Clear();
    for (const auto& draw : degenerate)
    {
        {
            LineRecorder recorder;
            draw();
            DebugDraw::DrawLine(origin, up, white);
            // The one line is the one drawn just above, so the degenerate call added none and did
            // not switch the back end.
            EXPECT_EQ(recorder.lines.size(), 1u); // still the scope's back end
        }
        // Drawn once the recorder is gone, so it has to land in the default buffer. Six rounds
        // leave 12 vertices there.
        DebugDraw::DrawLine(origin, up, white);
    }
    // Each line after a scope went to the default back end again, and nothing else did.
    EXPECT_EQ(Orvel::ImmediateDraw::LineVertices().size(), 2 * std::size(degenerate));
    EXPECT_TRUE(Orvel::ImmediateDraw::TriangleVertices().empty());
    Orvel::ImmediateDraw::Clear();
}
