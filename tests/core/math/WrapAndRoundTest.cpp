/*
 * Pins down the wrapping and rounding helpers through tables of inputs and expected results, many
 * of them edge cases. Wrap moves a value by whole range lengths into a range that includes its
 * lower end and excludes its upper one. The rounding overloads differ on exact halves: the float
 * one rounds them away from zero, the double one to the even neighbour.
 */
#include "core/math/MathHelper.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{
using KorvaEngine::MathHelper;

struct FloatWrapCase
{
    float val;
    float closedMin;
    float openMax;
    float expected;
};

TEST(WrapTest, FloatsLandInTheHalfOpenRange)
{
    // An empty range such as [3, 3) has no length to wrap by, so the value comes back unchanged.
    // For 190 in [-180, 180), taking off 360 gives -170.
    const FloatWrapCase cases[] = {
        {-1.0f, 0.0f, 360.0f, 359.0f},
        {360.0f, 0.0f, 360.0f, 0.0f},
        {725.0f, 0.0f, 360.0f, 5.0f},
        {190.0f, -180.0f, 180.0f, -170.0f},
        {-180.0f, -180.0f, 180.0f, -180.0f},
        {180.0f, -180.0f, 180.0f, -180.0f},
        {2.5f, 1.0f, 2.0f, 1.5f},
        {0.25f, 0.0f, 1.0f, 0.25f},
        {5.0f, 3.0f, 3.0f, 5.0f},
    };
    for (const FloatWrapCase& c : cases)
        EXPECT_FLOAT_EQ(MathHelper::Wrap(c.val, c.closedMin, c.openMax), c.expected)
            << c.val << " into [" << c.closedMin << ", " << c.openMax << ")";
    EXPECT_FLOAT_EQ(MathHelper::Wrap01(-0.25f), 0.75f);
}

TEST(WrapTest, TinyNegativeValueDoesNotRoundOntoTheOpenEnd)
{
    // -1e-6 + 360 rounds to 360 in floats, which the range excludes.
    const float wrapped = MathHelper::Wrap(-1e-6f, 0.0f, 360.0f);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f);
    EXPECT_LT(MathHelper::Wrap01(-1e-9f), 1.0f);
}

struct IntWrapCase
{
    int val;
    int closedMin;
    int openMax;
    int expected;
};

TEST(WrapTest, IntsIncludingRangesThatOverflowIn32Bits)
{
    // -7 in [-2, 2) moves up by 4 twice: to -3, then to 1. The range from INT_MIN to INT_MAX is
    // 4294967295 long, so INT_MAX lies exactly one length above the lower end and wraps to it.
    const IntWrapCase cases[] = {
        {-1, 0, 3, 2},
        {3, 0, 3, 0},
        {7, 0, 3, 1},
        {-7, -2, 2, 1},
        {5, 4, 4, 5},
        // INT_MIN % -1 and INT_MAX - INT_MIN overflow in int arithmetic.
        {INT_MIN, 0, -1, 0},
        {INT_MAX, INT_MIN, INT_MAX, INT_MIN},
        {INT_MIN, INT_MIN, INT_MAX, INT_MIN},
        {-1, INT_MIN, INT_MAX, -1},
    };
    for (const IntWrapCase& c : cases)
        EXPECT_EQ(MathHelper::Wrap(c.val, c.closedMin, c.openMax), c.expected)
            << c.val << " into [" << c.closedMin << ", " << c.openMax << ")";
}

TEST(WrapTest, AnglesIntoMinus180To180)
{
    // 540 less one turn is 180, which is the excluded end, so it becomes -180.
    const glm::vec3 wrapped = MathHelper::WrapAngles(glm::vec3(190.0f, -190.0f, 540.0f));
    EXPECT_FLOAT_EQ(wrapped.x, -170.0f);
    EXPECT_FLOAT_EQ(wrapped.y, 170.0f);
    EXPECT_FLOAT_EQ(wrapped.z, -180.0f);
}

struct RoundCase
{
    float n;
    int places;
    float expected;
};

TEST(RoundToPrecisionTest, HalvesAwayFromZero)
{
    const RoundCase cases[] = {
        {1.25f, 1, 1.3f}, {-2.5f, 0, -3.0f},  {2.5f, 0, 3.0f},       {0.0f, 0, 0.0f},
        {1.44f, 1, 1.4f}, {-1.46f, 1, -1.5f}, {3.14159f, 3, 3.142f}, {123.456f, 0, 123.0f},
    };
    for (const RoundCase& c : cases)
        EXPECT_FLOAT_EQ(MathHelper::RoundToPrecision(c.n, c.places), c.expected) << c.n << " to " << c.places;
    const glm::vec3 v = MathHelper::RoundVector3ToPrecision(glm::vec3(1.25f, -2.5f, 0.04f), 1);
    EXPECT_FLOAT_EQ(v.x, 1.3f);
    EXPECT_FLOAT_EQ(v.y, -2.5f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

TEST(RoundToPrecisionTest, LargeValuesKeepTheirSize)
{
    // 1e10 * 1e9 is far beyond an int: the integer part is taken in floating point.
    EXPECT_FLOAT_EQ(MathHelper::RoundToPrecision(1e10f, 9), 1e10f);
    // -3e9 is outside the int range even before scaling.
    EXPECT_FLOAT_EQ(MathHelper::RoundToPrecision(-3e9f, 2), -3e9f);
}

// The exponent table has rows 0 to 9; other decimal places used to read past its end.
TEST(RoundToPrecisionTest, DecimalPlacesOutsideTheTableAreClamped)
{
    const RoundCase cases[] = {
        {1.25f, -1, 1.0f},
        {1.75f, INT_MIN, 2.0f},
        {0.5f, 10, 0.5f},
        {1.25f, INT_MAX, 1.25f},
    };
    for (const RoundCase& c : cases)
    {
        // A new capture for each row shows that every clamped call logs its own single warning.
        // Places below 0 act as 0, and places above 9 act as 9.
        KfTest::LogCapture log;
        EXPECT_NEAR(MathHelper::RoundToPrecision(c.n, c.places), c.expected, 1e-6f) << c.places;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    }
}

struct DoubleRoundCase
{
    double n;
    int places;
    double expected;
};

TEST(RoundToPrecisionTest, DoublesRoundHalvesToEven)
{
    // These halves are exact in binary: 0.125 scales to 12.5 and goes to 12, while 0.375 scales to
    // 37.5 and goes to 38.
    const DoubleRoundCase cases[] = {
        {2.5, 0, 2.0},    {3.5, 0, 4.0},    {-2.5, 0, -2.0},
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.23456, 3, 1.235},
    };
    for (const DoubleRoundCase& c : cases)
        EXPECT_DOUBLE_EQ(MathHelper::RoundToPrecision(c.n, c.places), c.expected)
            << c.n << " to " << c.places;

    KfTest::LogCapture log;
    // -2 places act as 0, and 0.5 then goes to its even neighbour, 0.
    EXPECT_DOUBLE_EQ(MathHelper::RoundToPrecision(0.5, -2), 0.0);
    EXPECT_DOUBLE_EQ(MathHelper::RoundToPrecision(1e300, 40), 1e300);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 2) << log.Dump();
}
} // namespace
