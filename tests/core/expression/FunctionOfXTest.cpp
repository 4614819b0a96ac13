/*
 * Checks a function of x held as a list of terms, where a term is a multiplier times x raised to
 * an integer or a real power. Term and RealTerm build the segments, and tables of cases send them
 * through evaluation, integer powers and the text form. The last test decodes the same structure
 * from JSON, so that reading, description and evaluation are seen to agree.
 */
#include "core/expression/FunctionOfX.h"

#include "engine/reflect/FieldCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace
{
using KorvaEngine::FunctionOfX;
using KorvaEngine::FunctionSegment;

// Fills the segment by position, so it relies on the field order: multiplier, integer power,
// real-power flag, real power.
FunctionSegment Term(float multiplier, int power)
{
    return FunctionSegment{multiplier, power, false, 0.0f};
}
FunctionSegment RealTerm(float multiplier, float power)
{
    return FunctionSegment{multiplier, 0, true, power};
}

TEST(FunctionOfXTest, RunSumsTheTermsInOrder)
{
    struct Case
    {
        const char* label;
        std::vector<FunctionSegment> segments;
        float x;
        float expected;
    };
    // The polynomial gives 3*4 - 2*2 + 1 = 9. A negative integer power counts as a factor of 1, so
    // 5x^-3 is 5 here, not 5/8.
    const Case cases[] = {
        {"polynomial", {Term(3, 2), Term(-2, 1), Term(1, 0)}, 2.0f, 9.0f},
        {"negative integer power is 1", {Term(5, -3)}, 2.0f, 5.0f},
        {"real powers 0 and 1", {RealTerm(2, 0.0f), RealTerm(3, 1.0f)}, 4.0f, 14.0f},
        {"real power", {RealTerm(1, 0.5f)}, 9.0f, 3.0f},
        {"no terms", {}, 7.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_FLOAT_EQ((FunctionOfX{c.segments, ""}.Run(c.x)), c.expected);
    }
}

TEST(FunctionOfXTest, HugeIntegerPowersFinishWithTheValueOfRepeatedMultiplication)
{
    struct Case
    {
        float x;
        int power;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // INT_MAX is odd and INT_MAX - 1 is even, so the pairs with a negative base check the sign as
    // well as the size.
    const Case cases[] = {
        {2.0f, INT_MAX, inf},  {-2.0f, INT_MAX, -inf},  {-2.0f, INT_MAX - 1, inf},  {0.5f, INT_MAX, 0.0f},
        {1.0f, INT_MAX, 1.0f}, {-1.0f, INT_MAX, -1.0f}, {-1.0f, INT_MAX - 1, 1.0f}, {0.0f, INT_MAX, 0.0f},
        {1.5f, 3, 3.375f},     {-3.0f, 3, -27.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "^" + std::to_string(c.power));
        EXPECT_EQ(FunctionOfX::IntegerPower(c.x, c.power), c.expected);
    }
    // NaN is unequal to itself, so it can't sit in the table compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(FunctionOfX::IntegerPower(std::nanf(""), INT_MAX)));
}

TEST(FunctionOfXTest, DescriptionListsTermsByPowerHighestFirst)
{
    struct Case
    {
        std::vector<FunctionSegment> segments;
        const char* expected;
    };
    // A multiplier of 1 is dropped before x but kept for a constant, while -1 is written out.
    const Case cases[] = {
        {{}, "0"},
        {{Term(1, 1)}, "x"},
        {{Term(1, 0), Term(-2, 1), Term(3, 2)}, "3x^2 -2x + 1"},
        {{Term(1, 0)}, "1"},
        {{Term(0.5f, 3), RealTerm(1, 2.5f)}, "0.5x^3 + x^2.5"},
        {{Term(-1, 1), Term(1, 2)}, "x^2 -1x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        std::vector<FunctionSegment> segments = c.segments;
        EXPECT_EQ(FunctionOfX::MakeFunctionDescriptionString(segments), c.expected);
    }
}

TEST(FunctionOfXTest, SceneValueIsReadWithItsDescription)
{
    struct NoContext : Orvel::LoadContext
    {
        Orvel::GameObject* ResolveObject(const std::string&) override { return nullptr; }
        const std::string& FileName() const override { return name; }
        std::string name = "test.json";
    } context;
    FunctionOfX f;
    std::string err;
    // The first segment names no power and must decode as the constant 1, giving 2*3 + 1 = 7 at x
    // = 3.
    ASSERT_TRUE(Orvel::FieldCodec<FunctionOfX>::Decode(
        nlohmann::json::parse(R"({"_segments":[{"_multiplier":1},{"_multiplier":2,"_powerInt":1}]})"), f,
        context, err))
        << err;
    EXPECT_EQ(f._functionDescriptionString, "2x + 1");
    EXPECT_FLOAT_EQ(f.Run(3.0f), 7.0f);
    for (const char* bad :
         {R"([1])", R"({"_segments":{}})", R"({"_segments":[{"_powerInt":1.5}]})",
          R"({"_segments":[{"_powerInt":3000000000}]})", R"({"_segments":[{"_multiplier":"2"}]})"})
    {
        SCOPED_TRACE(bad);
        // "kept" doesn't match the term 9x^9, so a description rebuilt during a failed decode
        // would show.
        FunctionOfX untouched{{Term(9, 9)}, "kept"};
        EXPECT_FALSE(
            Orvel::FieldCodec<FunctionOfX>::Decode(nlohmann::json::parse(bad), untouched, context, err));
        EXPECT_EQ(untouched._functionDescriptionString, "kept");
    }
}

} // namespace
