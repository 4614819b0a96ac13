/*
 * Checks how NumberPrefixOrder::Compare orders texts by their leading dotted numbers, running each
 * pair in both directions so that a one-sided answer is caught.
 */
#include "startup/NumberPrefixOrder.h"

#include <gtest/gtest.h>

namespace
{
struct PrefixPair
{
    const char* a;
    const char* b;
    int expected; // sign of Compare(a, b)
};

// Reduces a result to -1, 0 or 1, so Compare may return any magnitude: Sign(-5) is 0 - 1 = -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(NumberPrefixOrderTest, ComparesDottedNumberPrefixes)
{
    // Text without a number sorts before any number, even 0, and words after the prefix are
    // ignored.
    const PrefixPair pairs[] = {
        {"1", "1.2", -1},
        {"1.2", "2", -1},
        {"2", "10", -1},
        {"1.9", "1.10", -1},
        {"1.2.3", "1.2.4", -1},
        {"1", "1.0", 0},
        {"1.", "1", 0},
        {"3 Sound", "3 Screens", 0},
        {"Config", "1 Screens", -1},
        {"Config", "Sound", 0},
        {"", "0", -1},
        {"007", "7", 0},
        {"99999999999999999999999", "99999999999999999999998", 0}, // saturates instead of overflowing
        {"2.1 Late", "2 Early", 1},
    };
    for (const auto& pair : pairs)
    {
        EXPECT_EQ(Sign(NumberPrefixOrder::Compare(pair.a, pair.b)), pair.expected)
            << pair.a << " vs " << pair.b;
        EXPECT_EQ(Sign(NumberPrefixOrder::Compare(pair.b, pair.a)), -pair.expected)
            << pair.b << " vs " << pair.a;
    }
}
} // namespace
