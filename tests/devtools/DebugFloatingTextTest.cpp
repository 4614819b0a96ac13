/*
 * Checks that a floating debug label lasts for a single frame and that its pooled slot is taken
 * again by a later draw. The label store is static, so the fixture clears it on both sides of a
 * test.
 */
#include "devtools/draw/DebugFloatingText.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
class DebugFloatingTextTest : public KfTest::EngineFixture
{
protected:
    DebugFloatingTextTest() { KorvaEngine::DebugFloatingText::Clear(); }
    ~DebugFloatingTextTest() override { KorvaEngine::DebugFloatingText::Clear(); }
};
} // namespace

TEST_F(DebugFloatingTextTest, LabelsLiveForTheFrameTheyAreDrawnInAndThePoolIsReused)
{
    using KorvaEngine::DebugFloatingText;
    DebugFloatingText::Draw(glm::vec3(0.0f), glm::vec2(0.0f), "one");
    DebugFloatingText::Draw(glm::vec3(1.0f), glm::vec2(0.0f), "two");
    EXPECT_EQ(DebugFloatingText::_pActiveCount(), 2);
    std::vector<std::string> seen;
    DebugFloatingText::ForEachActive([&](const DebugFloatingText::Label& l) { seen.push_back(l.text); });
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));

    // Stepping ends the frame, which retires both labels but keeps their slots for the third draw.
    Step();
    EXPECT_EQ(DebugFloatingText::_pActiveCount(), 0); // gone the next frame
    DebugFloatingText::Draw(glm::vec3(0.0f), glm::vec2(0.0f), "three");
    EXPECT_EQ(DebugFloatingText::_pActiveCount(), 1);
    EXPECT_EQ(DebugFloatingText::_pPoolSize(), 2); // reused, not grown
}
