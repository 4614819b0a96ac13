/*
 * Checks easing curves, fades, and the waves made from both. A table gives the fraction of each
 * listed curve at four points, and a parameterised suite runs every row through CalculateTime,
 * through other durations, and through Ease on scalars and vectors. A wave first folds its time
 * into one half cycle with WaveTransformTime, then applies the curve and scales the result by the
 * fade. Inputs that describe no wave give the start value and a warning.
 */
#include "core/math/Easing.h"
#include "tests/support/LogCapture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using KorvaEngine::Easing;
using E = Easing::EaseType;
using F = Easing::FadeType;

// Fractions at 0, a quarter, half and all of the duration. They may leave the range 0 to 1: the
// back and elastic curves overshoot, as EaseOutBack does with about 1.088 at half time.
struct CurveCase
{
    E type;
    float at0;
    float atQuarter;
    float atHalf;
    float at1;
};

// Expected values worked out from the curve formulas in double precision.
const CurveCase CURVES[] = {
    {E::Linear, 0.0f, 0.25f, 0.5f, 1.0f},
    {E::EaseIn, 0.0f, 0.0625f, 0.25f, 1.0f},
    {E::EaseOut, 0.0f, 0.4375f, 0.75f, 1.0f},
    {E::EaseInOut, 0.0f, 0.125f, 0.5f, 1.0f},
    {E::EaseInSine, 0.0f, 0.0761204675f, 0.292893219f, 1.0f},
    {E::EaseOutSine, 0.0f, 0.382683432f, 0.707106781f, 1.0f},
    {E::EaseInOutSine, 0.0f, 0.146446609f, 0.5f, 1.0f},
    {E::EaseInExpo, 0.0f, 0.00552427173f, 0.03125f, 1.0f},
    {E::EaseOutExpo, 0.0f, 0.823223305f, 0.96875f, 1.0f},
    {E::EaseInOutExpo, 0.0f, 0.015625f, 0.5f, 1.0f},
    {E::EaseInCircle, 0.0f, 0.0317541634f, 0.133974596f, 1.0f},
    {E::EaseOutCircle, 0.0f, 0.661437828f, 0.866025404f, 1.0f},
    {E::EaseInOutCircle, 0.0f, 0.0669872981f, 0.5f, 1.0f},
    {E::EaseInElastic, 0.0f, -0.00552427173f, -0.015625f, 1.0f},
    {E::EaseOutElastic, 0.0f, 0.911611652f, 1.015625f, 1.0f},
    {E::EaseInOutElastic, 0.0f, 0.0119694444f, 0.5f, 1.0f},
    {E::EaseInBack, 0.0f, -0.0641365625f, -0.0876975f, 1.0f},
    {E::EaseOutBack, 0.0f, 0.817409688f, 1.0876975f, 1.0f},
    {E::EaseInOutBack, 0.0f, -0.0996818375f, 0.5f, 1.0f},
    {E::EaseInBounce, 0.0f, 0.02734375f, 0.234375f, 1.0f},
    {E::EaseOutBounce, 0.0f, 0.47265625f, 0.765625f, 1.0f},
    {E::EaseInOutBounce, 0.0f, 0.1171875f, 0.5f, 1.0f},
};

// An absolute tolerance, because a relative one would be useless where the expected fraction is 0.
// It is about 17 float steps at 1.
constexpr float TOLERANCE = 2e-6f;

// Adds nothing to the gtest base; it only ties the tests below to a CurveCase parameter.
class EasingCurveTest : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(EasingCurveTest, FractionAtZeroQuarterHalfAndEnd)
{
    const CurveCase& c = GetParam();
    EXPECT_NEAR(Easing::CalculateTime(c.type, 0.0f, 1.0f), c.at0, TOLERANCE);
    EXPECT_NEAR(Easing::CalculateTime(c.type, 0.25f, 1.0f), c.atQuarter, TOLERANCE);
    EXPECT_NEAR(Easing::CalculateTime(c.type, 0.5f, 1.0f), c.atHalf, TOLERANCE);
    EXPECT_NEAR(Easing::CalculateTime(c.type, 1.0f, 1.0f), c.at1, TOLERANCE);
}

TEST_P(EasingCurveTest, DependsOnlyOnTheShareOfTheDuration)
{
    const CurveCase& c = GetParam();
    // Eight shares with three durations give 24 comparisons per curve, each against the same share
    // of a duration of 1. The tolerance is wider than TOLERANCE because multiplying by the
    // duration and dividing it out again rounds.
    for (float share : {0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.8f, 0.95f, 1.0f})
        for (float duration : {0.5f, 3.0f, 40.0f})
            EXPECT_NEAR(Easing::CalculateTime(c.type, share * duration, duration),
                        Easing::CalculateTime(c.type, share, 1.0f), 1e-5f)
                << "share " << share << " duration " << duration;
}

TEST_P(EasingCurveTest, EaseScalesEveryComponentByTheFraction)
{
    const CurveCase& c = GetParam();
    // 0.75 s of 3 s is the quarter point.
    EXPECT_NEAR(Easing::Ease(c.type, 0.75f, 3.0f, 2.0f, 6.0f), 2.0f + 4.0f * c.atQuarter, 1e-5f);
    // The components differ in start, size and direction, so mixing them up would show. For Linear
    // the fraction is 0.25, which gives 0.25, 12.5 and 0.5.
    const glm::vec3 v =
        Easing::Ease(c.type, 0.75f, 3.0f, glm::vec3(0.0f, 10.0f, 1.0f), glm::vec3(1.0f, 20.0f, -1.0f));
    EXPECT_NEAR(v.x, c.atQuarter, 1e-5f);
    EXPECT_NEAR(v.y, 10.0f + 10.0f * c.atQuarter, 1e-4f);
    EXPECT_NEAR(v.z, 1.0f - 2.0f * c.atQuarter, 1e-5f);
    // 1.5 s of 3 s is the half point, and y runs downwards from 0.
    const glm::vec2 w = Easing::Ease(c.type, 1.5f, 3.0f, glm::vec2(0.0f), glm::vec2(2.0f, -2.0f));
    EXPECT_NEAR(w.x, 2.0f * c.atHalf, 1e-5f);
    EXPECT_NEAR(w.y, -2.0f * c.atHalf, 1e-5f);
    const glm::vec4 colour =
        Easing::Ease(c.type, 3.0f, 3.0f, glm::vec4(0.0f), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_NEAR(colour.y, 0.5f * c.at1, 1e-5f);
}

// Runs each TEST_P above once per row of CURVES, so a curve added to the table is covered with no
// further change.
INSTANTIATE_TEST_SUITE_P(AllCurves, EasingCurveTest, ::testing::ValuesIn(CURVES));

TEST(EasingTest, UnknownCurveIsLinear)
{
    // Values outside the enum fall back to the plain share of time: 0.3 of 1 is 0.3, and 0.3 of 2
    // is 0.15.
    EXPECT_FLOAT_EQ(Easing::CalculateTime(static_cast<E>(99), 0.3f, 1.0f), 0.3f);
    EXPECT_FLOAT_EQ(Easing::CalculateTime(static_cast<E>(-1), 0.3f, 2.0f), 0.15f);
}

TEST(EasingTest, TimeIsNotClamped)
{
    // Twice the duration gives twice the distance, 20 instead of 10. A caller that must stay
    // within the range has to limit the time itself.
    EXPECT_FLOAT_EQ(Easing::Ease(E::Linear, 2.0f, 1.0f, 0.0f, 10.0f), 20.0f);
    // EaseIn squares the share, so a time of -1 gives +1, the end value, although the ease has not
    // begun.
    EXPECT_FLOAT_EQ(Easing::Ease(E::EaseIn, -1.0f, 1.0f, 0.0f, 1.0f), 1.0f);
    // Outside their domain the circle curves give NaN.
    EXPECT_TRUE(std::isnan(Easing::CalculateTime(E::EaseInCircle, 2.0f, 1.0f)));
}

TEST(EasingTest, BounceEndsExactlyAtOne)
{
    EXPECT_FLOAT_EQ(Easing::EaseOutBounce(1.0f, 1.0f), 1.0f);
    EXPECT_NEAR(Easing::EaseInBounce(0.0f, 1.0f), 0.0f, 1e-6f);
    // The circle curves at half time: out is the root of 1 - (0.5 - 1)^2, which is the root of
    // 0.75, and in is 1 less that same root.
    EXPECT_NEAR(Easing::Ease(E::EaseOutCircle, 0.5f, 1.0f, 0.0f, 1.0f), std::sqrt(0.75f), 1e-6f);
    EXPECT_NEAR(Easing::Ease(E::EaseInCircle, 0.5f, 1.0f, 0.0f, 1.0f), 1.0f - std::sqrt(0.75f), 1e-6f);
}

struct FadeCase
{
    F fade;
    float time;
    float duration;
    float expected;
};

TEST(EasingTest, FadeMultiplier)
{
    // At 1 s of 4 s, In gives 1/4 and Out gives 1 - 1/4. InOut climbs to 1 at 2 s and falls again,
    // so 1 s and 3 s both give 0.5. An unknown fade behaves like None and gives 1.
    const FadeCase cases[] = {
        {F::None, 1.0f, 4.0f, 1.0f},  {F::In, 1.0f, 4.0f, 0.25f},
        {F::Out, 1.0f, 4.0f, 0.75f},  {F::InOut, 1.0f, 4.0f, 0.5f},
        {F::InOut, 2.0f, 4.0f, 1.0f}, {F::InOut, 3.0f, 4.0f, 0.5f},
        {F::InOut, 4.0f, 4.0f, 0.0f}, {static_cast<F>(7), 1.0f, 4.0f, 1.0f},
    };
    for (const FadeCase& c : cases)
        EXPECT_FLOAT_EQ(Easing::FadeMultiplier(c.fade, c.time, c.duration), c.expected)
            << "fade " << static_cast<int>(c.fade) << " at " << c.time;
}

struct WaveCase
{
    E type;
    F fade;
    int cycles;
    float time;
    float expected;
};

// Two cycles in 4 s last 2 s each: one second up, one second back. The fade uses the share of the
// whole duration, not of the cycle. Linear with In at 3 s is a peak of 1 times 3/4 = 0.75; one
// InOut cycle at 1 s is 0.5 up times a fade of 0.5 = 0.25.
TEST(EasingWaveTest, RunsUpAndBackOncePerCycleScaledByTheFade)
{
    // Waves from 0 to 1 over 4 seconds.
    const WaveCase cases[] = {
        // Two linear cycles: a peak every 2 s, troughs between.
        {E::Linear, F::None, 2, 0.0f, 0.0f},
        {E::Linear, F::None, 2, 0.5f, 0.5f},
        {E::Linear, F::None, 2, 1.0f, 1.0f},
        {E::Linear, F::None, 2, 1.5f, 0.5f},
        {E::Linear, F::None, 2, 2.0f, 0.0f},
        {E::Linear, F::None, 2, 3.0f, 1.0f},
        // Times past the duration keep cycling.
        {E::Linear, F::None, 2, 1001.0f, 1.0f},
        {E::Linear, F::None, 2, 1002.5f, 0.5f},
        // The curve shapes each half cycle.
        {E::EaseIn, F::None, 2, 0.5f, 0.25f},
        {E::EaseIn, F::None, 2, 1.5f, 0.25f},
        // Fades scale the excursion.
        {E::Linear, F::In, 2, 1.0f, 0.25f},
        {E::Linear, F::In, 2, 3.0f, 0.75f},
        {E::Linear, F::Out, 2, 1.0f, 0.75f},
        {E::Linear, F::Out, 2, 3.0f, 0.25f},
        {E::Linear, F::InOut, 1, 2.0f, 1.0f},
        {E::Linear, F::InOut, 1, 1.0f, 0.25f},
        {E::Linear, F::InOut, 1, 3.0f, 0.25f},
    };
    for (const WaveCase& c : cases)
        EXPECT_NEAR(Easing::Wave(c.type, c.time, 4.0f, 0.0f, 1.0f, c.cycles, c.fade), c.expected, 1e-5f)
            << "curve " << static_cast<int>(c.type) << " fade " << static_cast<int>(c.fade) << " cycles "
            << c.cycles << " at " << c.time;
}

TEST(EasingWaveTest, VectorWavesMoveEveryComponent)
{
    // Half of the first one-second rise: 1 + 0.5 * 2 = 2 and 0 + 0.5 * -4 = -2.
    const glm::vec2 v =
        Easing::Wave(E::Linear, 0.5f, 4.0f, glm::vec2(1.0f, 0.0f), glm::vec2(3.0f, -4.0f), 2, F::None);
    EXPECT_NEAR(v.x, 2.0f, 1e-6f);
    EXPECT_NEAR(v.y, -2.0f, 1e-6f);
}

TEST(EasingWaveTest, TransformTimeRewritesTimeAndDuration)
{
    float time = 3.5f;
    float duration = 4.0f;
    // Both arguments are changed in place. ASSERT is used because the values below mean nothing if
    // the call refuses.
    ASSERT_TRUE(Easing::WaveTransformTime(time, duration, 2, F::None));
    // 3.5 s is 1.5 s into the second cycle of 2 s, mirrored to 0.5 s of a 1 s half cycle.
    EXPECT_FLOAT_EQ(time, 0.5f);
    EXPECT_FLOAT_EQ(duration, 1.0f);
}

struct DegenerateWave
{
    const char* what;
    float time;
    float duration;
    int cycles;
};

// Reducing the time cycle by cycle never ended for these inputs; now they give the start value.
TEST(EasingWaveTest, InputsWithoutAWaveGiveTheStartValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    const DegenerateWave cases[] = {
        {"duration 0", 1.0f, 0.0f, 2},
        {"negative duration", 1.0f, -4.0f, 2},
        {"infinite duration", 1.0f, inf, 2},
        {"no cycles", 1.0f, 4.0f, 0},
        {"negative cycles", 1.0f, 4.0f, -3},
        {"infinite time", inf, 4.0f, 2},
        {"minus infinite time", -inf, 4.0f, 2},
        {"NaN time", std::nanf(""), 4.0f, 2},
        {"NaN duration", 1.0f, std::nanf(""), 2},
    };
    for (const DegenerateWave& c : cases)
    {
        // A new capture for each case, so the single warning counted below comes from this Wave
        // call alone.
        KfTest::LogCapture log;
        // The start value 7 is neither zero nor the end value, so a result of 7 can only be the
        // start.
        EXPECT_FLOAT_EQ(Easing::Wave(E::EaseInOut, c.time, c.duration, 7.0f, 9.0f, c.cycles, F::In), 7.0f)
            << c.what;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << c.what;
        EXPECT_TRUE(log.Contains("[Easing] WaveTransformTime")) << log.Dump();

        // Copies, because the function takes its arguments by reference and the case values are
        // needed for the comparison.
        float time = c.time;
        float duration = c.duration;
        EXPECT_FALSE(Easing::WaveTransformTime(time, duration, c.cycles, F::None)) << c.what;
        // A refused call leaves time and duration as they were. NaN is not equal to itself, so
        // that case needs the isnan branch.
        EXPECT_TRUE(time == c.time || (std::isnan(time) && std::isnan(c.time))) << c.what;
        EXPECT_TRUE(duration == c.duration || (std::isnan(duration) && std::isnan(c.duration))) << c.what;
    }
}
} // namespace
