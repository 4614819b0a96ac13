/*
 * Checks how JSON values are classified, looked up and converted. Lookups by key or path return a
 * pointer, null when nothing fits, and keyed reads fall back to a default unless the stored kind
 * matches exactly. The Try...Value conversions are wider: flags let strings, whole numbers,
 * doubles or booleans through, and a refused conversion returns false and resets the output. The
 * tables therefore start their outputs at values that differ from the expected ones.
 */
#include "core/extensions/ExtensionsJson.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace Ext = KorvaEngine::Extensions;
using Ext::EJsonType;
using Ext::Json;

TEST(ExtensionsJsonTest, KindsFollowTheValueAndWholeNumbersSplitAtTheIntRange)
{
    struct Case
    {
        Json value;
        EJsonType type;
    };
    // Whole numbers are sorted by value and not by how they are stored: an unsigned 7 is INT,
    // while an unsigned 4000000000 is LONG because it exceeds 2147483647. A double stays DOUBLE
    // even when it is whole, like 3.0.
    const Case cases[] = {
        {Json("x"), EJsonType::STRING},         {Json(2147483647), EJsonType::INT},
        {Json(-2147483648LL), EJsonType::INT},  {Json(2147483648LL), EJsonType::LONG},
        {Json(-2147483649LL), EJsonType::LONG}, {Json(7u), EJsonType::INT},
        {Json(4000000000u), EJsonType::LONG},   {Json(3.0), EJsonType::DOUBLE},
        {Json(true), EJsonType::BOOLEAN},       {Json::object(), EJsonType::OBJECT},
        {Json::array(), EJsonType::ARRAY},      {Json(nullptr), EJsonType::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext::GetJsonType(c.value), c.type) << c.value.dump();
}

TEST(ExtensionsJsonTest, LoadJsonGivesNoneForEmptyAndBrokenText)
{
    EXPECT_FALSE(Ext::LoadJson("").has_value());
    // Starts after the empty text was loaded, so the single error counted below belongs to the
    // broken text.
    KfTest::LogCapture log;
    EXPECT_FALSE(Ext::LoadJson("{\"a\":").has_value());
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
    const auto tree = Ext::LoadJson(R"({"a": [1, 2]})");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ((*tree)["a"][1], 2);
}

TEST(ExtensionsJsonTest, TryGetAndPathsWalkObjectsOnly)
{
    const Json root = Json::parse(R"({"a": {"b": {"c": 5, "arr": [1]}}, "n": null, "s": "t"})");
    EXPECT_EQ(*Ext::JsonAtPath(&root, "a.b/c"), 5); // dots and slashes both separate
    EXPECT_EQ(Ext::JsonAtPath(&root, "a/x/c"), nullptr);
    EXPECT_EQ(Ext::JsonAtPath(&root, "a.b.arr.0"), nullptr); // arrays are not walked
    EXPECT_EQ(Ext::JsonAtPath(&root, "s.t"), nullptr);
    EXPECT_EQ(Ext::JsonAtPath(nullptr, "a"), nullptr);
    EXPECT_EQ(Ext::TryGet(&root["s"], "x"), nullptr);               // not an object
    ASSERT_NE(Ext::TryGet(&root, "n"), nullptr);                    // a null member exists ...
    EXPECT_EQ(Ext::TryGet(&root, "n", EJsonType::OBJECT), nullptr); // ... but is of no kind asked for
    EXPECT_NE(Ext::TryGet(&root, "a", EJsonType::OBJECT), nullptr);
}

TEST(ExtensionsJsonTest, KeyedReadsWantExactlyTheirKind)
{
    const Json data = Json::parse(R"({"d": 3.0, "i": 3, "l": 5000000000, "b": true, "s": "txt"})");
    // No conversion takes place here: 3.0 isn't read as an int, 3 isn't read as a double, and
    // 5000000000 is a long, so all three give the default.
    EXPECT_EQ(Ext::TryGetInt(&data, "d", -1), -1);
    EXPECT_EQ(Ext::TryGetInt(&data, "i", -1), 3);
    EXPECT_EQ(Ext::TryGetInt(&data, "l", -1), -1);
    EXPECT_EQ(Ext::TryGetDouble(&data, "i", -1.0), -1.0);
    EXPECT_EQ(Ext::TryGetDouble(&data, "d", -1.0), 3.0);
    EXPECT_EQ(Ext::TryGetBool(&data, "i", false), false);
    EXPECT_EQ(Ext::TryGetBool(&data, "b", false), true);
    EXPECT_EQ(Ext::TryGetString(&data, "i", "def"), "def");
    EXPECT_EQ(Ext::TryGetString(&data, "s", "def"), "txt");
    EXPECT_EQ(Ext::TryGetString(nullptr, "s", "def"), "def");
}

TEST(ExtensionsJsonTest, StringValues)
{
    // The old text must be gone after the refused read, which shows that a failure clears the
    // output too.
    std::string out = "stale";
    const Json number(12);
    EXPECT_FALSE(Ext::TryGetStringValue(&number, out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(Ext::TryGetStringValue(&number, out, true));
    EXPECT_EQ(out, "12");
    const Json text("hi");
    EXPECT_TRUE(Ext::TryGetStringValue(&text, out));
    EXPECT_EQ(out, "hi");
    EXPECT_FALSE(Ext::TryGetStringValue(nullptr, out, true));
}

// One conversion: value, flags, expected success and result.
struct BoolCase
{
    Json value;
    bool allowString, allowInt;
    bool ok, result;
};

TEST(ExtensionsJsonTest, BoolValues)
{
    // The integer flag also admits longs, and any value but 0 is true. Text is trimmed and matched
    // without regard to case, but "1" needs both flags because it is a number inside a string. A
    // double such as 1.0 is refused even with both set.
    const BoolCase cases[] = {
        {Json(true), false, false, true, true},      {Json(0), false, false, false, false},
        {Json(0), false, true, true, false},         {Json(5000000000LL), false, true, true, true},
        {Json("1"), true, true, true, true},         {Json("1"), true, false, false, false},
        {Json(" False "), true, false, true, false}, {Json("TRUE"), true, false, true, true},
        {Json("yes"), true, true, false, false},     {Json("true"), false, true, false, false},
        {Json(1.0), true, true, false, false},
    };
    for (const BoolCase& c : cases)
    {
        // Begins as the opposite of the expected result, so the case passes only if the call
        // writes it, on failure as well.
        bool result = !c.result;
        EXPECT_EQ(Ext::TryGetBoolValue(&c.value, result, c.allowString, c.allowInt), c.ok) << c.value.dump();
        EXPECT_EQ(result, c.result) << c.value.dump();
    }
}

// Shared by the int and long tests, so the result is 64 bits wide. Cases that fail expect 0.
struct WholeCase
{
    Json value;
    bool allowDouble, allowString, allowBool;
    bool ok;
    std::int64_t result;
};

TEST(ExtensionsJsonTest, IntValues)
{
    // The limits are tested from each source: 2147483647.0 fits, while 2^31 is refused as a long,
    // as a double and as text. Fractions are cut toward zero, so -3.9 gives -3, but the text "4.2"
    // is refused outright because it isn't a whole number.
    const WholeCase cases[] = {
        {Json(-7), false, false, false, true, -7},
        {Json(2147483648LL), true, true, true, false, 0}, // a long of 2^31 does not fit
        {Json(3.0), false, false, false, false, 0},
        {Json(3.0), true, false, false, true, 3},
        {Json(-3.9), true, false, false, true, -3}, // truncated
        {Json(2147483647.0), true, false, false, true, 2147483647},
        {Json(2147483648.0), true, false, false, false, 0},
        {Json(std::nan("")), true, false, false, false, 0},
        {Json(" +42 "), false, true, false, true, 42},
        {Json("42"), false, false, false, false, 0},
        {Json("4.2"), false, true, false, false, 0},
        {Json("2147483648"), false, true, false, false, 0},
        {Json(true), false, false, true, true, 1},
        {Json(false), false, false, true, true, 0},
        {Json(true), false, false, false, false, 0},
        {Json::array(), true, true, true, false, 0},
    };
    for (const WholeCase& c : cases)
    {
        int result = -99;
        EXPECT_EQ(Ext::TryGetIntValue(&c.value, result, c.allowDouble, c.allowString, c.allowBool), c.ok)
            << c.value.dump();
        EXPECT_EQ(result, c.result) << c.value.dump();
    }
    int result = -99;
    EXPECT_FALSE(Ext::TryGetIntValue(nullptr, result, true, true, true));
}

TEST(ExtensionsJsonTest, LongValuesRefuseDoublesThatDoNotFit)
{
    // A double holds 2^63 exactly, but the largest int64 is 2^63 - 1, which rounds up to 2^63 when
    // converted to double. A range check that accepts values up to that rounded limit would let an
    // overflowing cast through. Doubles just below 2^63 lie 1024 apart, so the largest one that
    // fits is 9223372036854774784. The lower limit -2^63 is itself a valid int64.
    constexpr double twoPow63 = 9223372036854775808.0;
    const WholeCase cases[] = {
        {Json(5000000000LL), false, false, false, true, 5000000000LL},
        {Json(3), false, false, false, true, 3},
        {Json(std::numeric_limits<std::uint64_t>::max()), false, false, false, false, 0},
        {Json(twoPow63), true, false, false, false, 0}, // +2^63 itself is out of range
        {Json(-twoPow63), true, false, false, true, std::numeric_limits<std::int64_t>::min()},
        {Json(std::nextafter(twoPow63, 0.0)), true, false, false, true, 9223372036854774784LL},
        {Json(std::nan("")), true, false, false, false, 0},
        {Json(std::numeric_limits<double>::infinity()), true, false, false, false, 0},
        {Json(1e300), true, false, false, false, 0},
        {Json(-2.5), true, false, false, true, -2},
        {Json("-9223372036854775808"), false, true, false, true, std::numeric_limits<std::int64_t>::min()},
        {Json("9223372036854775808"), false, true, false, false, 0},
        {Json(true), false, false, true, true, 1},
    };
    for (const WholeCase& c : cases)
    {
        std::int64_t result = -99;
        EXPECT_EQ(Ext::TryGetLongValue(&c.value, result, c.allowDouble, c.allowString, c.allowBool), c.ok)
            << c.value.dump();
        EXPECT_EQ(result, c.result) << c.value.dump();
    }
}

TEST(ExtensionsJsonTest, FloatAndDoubleValues)
{
    struct Case
    {
        Json value;
        bool allowString;
        bool okFloat, okDouble;
        double result;
    };
    // 1e39 is above the float maximum of about 3.4e38, so the float read must fail while the
    // double read succeeds. Booleans aren't numbers here, even with strings allowed.
    const Case cases[] = {
        {Json(2), false, true, true, 2.0},
        {Json(5000000000LL), false, true, true, 5e9},
        {Json(0.5), false, true, true, 0.5},
        {Json(1e39), false, false, true, 1e39}, // beyond the float range
        {Json("1.5e2"), true, true, true, 150.0},
        {Json("1.5"), false, false, false, 0.0},
        {Json("abc"), true, false, false, 0.0},
        {Json(true), true, false, false, 0.0},
    };
    for (const Case& c : cases)
    {
        float f = -99.0f;
        double d = -99.0;
        EXPECT_EQ(Ext::TryGetFloatValue(&c.value, f, c.allowString), c.okFloat) << c.value.dump();
        EXPECT_EQ(Ext::TryGetDoubleValue(&c.value, d, c.allowString), c.okDouble) << c.value.dump();
        // The expected value is cast to float only if the float read should succeed, which keeps
        // 1e39 out of a conversion it can't survive.
        EXPECT_FLOAT_EQ(f, c.okFloat ? static_cast<float>(c.result) : 0.0f) << c.value.dump();
        EXPECT_DOUBLE_EQ(d, c.okDouble ? c.result : 0.0) << c.value.dump();
    }
}
} // namespace
