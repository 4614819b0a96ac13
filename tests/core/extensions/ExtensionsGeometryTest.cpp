/*
 * Checks small helpers for colors, rectangles, angles and shuffling, mostly at their edges: values
 * out of range, NaN, the end of the angle range, and lists too short to shuffle.
 */
#include "core/extensions/ExtensionsGeometry.h"
#include "core/extensions/ExtensionsCollections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
namespace Ext = KorvaEngine::Extensions;
using KorvaEngine::Rect;

TEST(ExtensionsGeometryTest, RgbHashTruncatesAndDropsAlpha)
{
    struct Case
    {
        glm::vec4 color;
        const char* hash;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "#FF0000"},
        {{0, 1, 0, 0}, "#00FF00"},
        {{0.5f, 0.999f, 0.0039f, 1}, "#7FFE00"}, // 127.5, 254.7 and 0.99 truncate
        {{2, -1, std::nanf(""), 1}, "#FF0000"},  // out of range clamps to two digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext::ToRGBHash(c.color), c.hash);
}

TEST(ExtensionsGeometryTest, CombineContainsBoth)
{
    // Rect takes position and size while MinMaxRect takes corners: the second rectangle spans x 2
    // to 3 and y -1 to 0, so the union runs from (0, -1) to (3, 1).
    EXPECT_EQ(Ext::Combine(Rect{0, 0, 1, 1}, Rect{2, -1, 1, 1}), Rect::MinMaxRect(0, -1, 3, 1));
    EXPECT_EQ(Ext::Combine(Rect{0, 0, 4, 4}, Rect{1, 1, 1, 1}), (Rect{0, 0, 4, 4}));
}

TEST(ExtensionsGeometryTest, WrapAnglesIntoTheHalfOpenRange)
{
    // The range includes -180 and excludes 180, so 180 and 540 both land on -180.
    const glm::vec3 wrapped = Ext::WrapAngles({180.0f, -180.0f, 540.0f});
    EXPECT_FLOAT_EQ(wrapped.x, -180.0f);
    EXPECT_FLOAT_EQ(wrapped.y, -180.0f);
    EXPECT_FLOAT_EQ(wrapped.z, -180.0f);
    const glm::vec3 other = Ext::WrapAngles({190.0f, -190.0f, 10.0f});
    EXPECT_FLOAT_EQ(other.x, -170.0f);
    EXPECT_FLOAT_EQ(other.y, 170.0f);
    EXPECT_FLOAT_EQ(other.z, 10.0f);
    EXPECT_TRUE(std::isnan(Ext::WrapAngles({std::nanf(""), 0, 0}).x));
}

TEST(ExtensionsGeometryTest, ShuffleMovesEveryElement)
{
    // Shuffling is random, so one lucky round would prove little.
    for (int round = 0; round < 50; ++round)
    {
        std::vector<int> two{1, 2};
        Ext::Shuffle(two);
        // Swapping is the only order of two elements that moves both.
        EXPECT_EQ(two, (std::vector<int>{2, 1}));

        std::vector<int> many(7);
        std::iota(many.begin(), many.end(), 0);
        Ext::Shuffle(many);
        for (int i = 0; i < 7; ++i)
            EXPECT_NE(many[i], i);
        EXPECT_TRUE(
            std::is_permutation(many.begin(), many.end(), std::vector<int>{0, 1, 2, 3, 4, 5, 6}.begin()));
    }
    // A single element has nowhere to go and must stay in place.
    std::vector<int> none, one{5};
    Ext::Shuffle(none);
    Ext::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});
}
} // namespace
