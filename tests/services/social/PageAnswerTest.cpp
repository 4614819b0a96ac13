/*
 * Checks the limits that PageAnswer::Parse sets on a text: its nesting depth, its length, and that
 * nothing follows the JSON value.
 */
#include "services/social/PageAnswer.h"

#include <gtest/gtest.h>

namespace
{
TEST(PageAnswerTest, LimitsAndStringsThatLookLikeNesting)
{
    std::string reason;
    const std::string deepest =
        std::string(PageAnswer::MAX_DEPTH, '[') + std::string(PageAnswer::MAX_DEPTH, ']');
    EXPECT_TRUE(PageAnswer::Parse(deepest, reason));
    EXPECT_FALSE(PageAnswer::Parse("[" + deepest + "]", reason));
    EXPECT_EQ(reason, "nested deeper than 32");
    // The escaped quote does not end the string, so the four brackets after it must not count
    // either.
    const std::string brackets = R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"[[[[", "b": 1})";
    EXPECT_TRUE(PageAnswer::Parse(brackets, reason)) << "brackets inside strings do not nest";
    EXPECT_FALSE(PageAnswer::Parse(std::string(PageAnswer::MAX_TEXT_BYTES + 1, ' '), reason));
    EXPECT_FALSE(PageAnswer::Parse("{\"a\": 1} x", reason));
    EXPECT_EQ(reason, "not JSON");
}
} // namespace
