#include "devtools/draw/DebugDraw.h"

#include "engine/render/ImmediateDraw.h"

#include <gtest/gtest.h>

#include <vector>

using KorvaEngine::DebugDraw;

namespace
{
struct RecordedLine
{
    glm::vec3 a, b;
};

// Routes DebugDraw's lines into a list for the life of the recorder.
class LineRecorder
{
public:
    LineRecorder()
        : _scope(
              [this](const glm::vec3& a, const glm::vec3& b, const glm::vec4&) {
                  lines.push_back({a, b});
              })
    {
    }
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
            EXPECT_NEAR(glm::length(end - start), 0.0f, 1e-4f);
            EXPECT_NEAR(start.z, 3.0f + c.radius, 1e-5f);
        }
    }
}

TEST(DebugDrawTest, BackEndIsRestoredAfterTheScope)
{
    Orvel::ImmediateDraw::Clear();
    {
        LineRecorder outer;
        {
            LineRecorder inner;
            DebugDraw::DrawBox(glm::vec3(0.0f), glm::vec3(1.0f), glm::vec4(1.0f));
            EXPECT_EQ(inner.lines.size(), 12u);
        }
        DebugDraw::DrawLine(glm::vec3(0.0f), glm::vec3(1.0f), glm::vec4(1.0f));
        EXPECT_EQ(outer.lines.size(), 1u);
    }
    DebugDraw::DrawTransform(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
    EXPECT_EQ(Orvel::ImmediateDraw::LineVertices().size(), 6u); // three axes on the default back end
    Orvel::ImmediateDraw::Clear();
}
