/*
 * Checks the analog button's progress, which moves between 0 and 1 at rates set by the down and up
 * times, and its value, read from a separate curve for each direction.
 */
#include "ui/navigation/AnalogButtonCore.h"

#include <gtest/gtest.h>

namespace
{
using KorvaEngine::AnalogButtonCore;
using KorvaEngine::AnalogButtonParams;

AnalogButtonParams Params(float down, float up)
{
    AnalogButtonParams p;
    p._pDownTime(down);
    p._pUpTime(up);
    p.SetDownCurve({{1.0f, 10.0f}, {0.0f, 0.0f}}); // given out of order on purpose
    p.SetUpCurve({{0.0f, 0.0f}, {1.0f, 5.0f}});
    return p;
}

TEST(AnalogButtonTest, ProgressRisesAndFallsAtTheSetRates)
{
    AnalogButtonCore core;
    core.SetParams(Params(0.5f, 1.0f));
    // Five steps of 0.05 s are half of the 0.5 s down time, so progress is 0.5 and the down curve
    // gives 0.5 * 10 = 5.
    for (int i = 0; i < 5; ++i)
        core.Update(true, 0.05f);
    EXPECT_NEAR(core._pProgress(), 0.5f, 1e-5f);
    EXPECT_NEAR(core._pValue(), 5.0f, 1e-4f) << "down curve, sorted by progress";
    for (int i = 0; i < 10; ++i)
        core.Update(true, 0.05f);
    EXPECT_FLOAT_EQ(core._pProgress(), 1.0f) << "reaches 1 after 0.5 s and stays";
    // With an up time of 1 s this drops progress by 0.25 to 0.75, and the up curve reads 0.75 * 5
    // = 3.75.
    core.Update(false, 0.25f);
    EXPECT_NEAR(core._pProgress(), 0.75f, 1e-5f);
    EXPECT_NEAR(core._pValue(), 3.75f, 1e-4f) << "up curve while up";
    core.SetFullyUp();
    EXPECT_FLOAT_EQ(core._pProgress(), 0.0f);
}

TEST(AnalogButtonTest, ZeroTimesJumpAndEmptyCurvesReadZero)
{
    AnalogButtonCore core;
    AnalogButtonParams p;
    core.SetParams(p);
    core.Update(true, 0.0f);
    EXPECT_FLOAT_EQ(core._pProgress(), 1.0f) << "a down time of 0 jumps to 1 at once";
    EXPECT_FLOAT_EQ(core._pValue(), 0.0f) << "an empty curve reads 0";
    core.Update(false, 0.0f);
    EXPECT_FLOAT_EQ(core._pProgress(), 0.0f);
    EXPECT_FLOAT_EQ(AnalogButtonParams::Evaluate({{0.5f, 2.0f}}, 0.1f), 2.0f) << "one key holds flat";
}
} // namespace
