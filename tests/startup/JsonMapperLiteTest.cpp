/*
 * Runs small JSON texts through JsonMapperLite::LoadJson and checks the returned tree together
 * with the log lines written on the way. A table of inputs drives the first test, covering dropped
 * nulls, repeated keys, broken text and the depth limit. The second test reads the static
 * loaded-anything flag straight after each load, because a later load changes it.
 */
#include "startup/JsonMapperLite.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Wraps a leaf object in depth - 1 outer objects, so the text has exactly depth levels: Nested(3)
// gives {"a":{"a":{"leaf":1}}}.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth - 1; ++i)
        text += R"({"a":)";
    text += R"({"leaf":1})";
    for (int i = 0; i < depth - 1; ++i)
        text += "}";
    return text;
}

TEST(JsonMapperLiteTest, BuildsTheValueTreeFromTheTokens)
{
    struct Case
    {
        std::string text;
        // An empty string is a third choice: a tree must come back, but its content is not
        // compared.
        const char* expected; // JSON text of the tree, or nullptr for none
        const char* logLine;  // a line that must be written, or nullptr for none at all
    };
    const Case cases[] = {
        {R"([1,2])", nullptr, nullptr}, // plain values in an array load nothing
        {R"({})", nullptr, nullptr},
        {R"([{"a":1}])", R"([{"a":1}])", nullptr},
        {R"([{}, {"a":1}])", R"([{}, {"a":1}])", nullptr},
        {R"({"a":null,"b":[null,1,[2,null]]})", R"({"a":"Null","b":[1,[2]]})", nullptr},
        {R"([null,{"a":null}])", R"([{"a":"Null"}])", nullptr},
        {R"({"i":-7,"l":3000000000,"d":1.5,"s":"x","t":true,"o":{"p":[]}})",
         R"({"i":-7,"l":3000000000,"d":1.5,"s":"x","t":true,"o":{"p":[]}})", nullptr},
        {R"({"a":1,"a":2})", R"({"a":2})", nullptr},
        {R"({"a":{"b":)", nullptr, "not complete JSON"},
        {R"([{"a":1})", nullptr, "not complete JSON"},
        {R"({"a":1} {"b":2})", nullptr, "not complete JSON"},
        {"{\"a\":\"\xff\"}", nullptr, "not complete JSON"},
        {R"(5)", nullptr, "Unexpected Token when reading JSONData"},
        {R"("text")", nullptr, "Unexpected Token when reading JSONData"},
        {"", nullptr, nullptr},
        {Nested(JsonTokenReader::MAX_DEPTH), "", nullptr},
        {Nested(JsonTokenReader::MAX_DEPTH + 1), nullptr, "nested deeper than 64 levels"},
        {std::string(100000, '['), nullptr, "nested deeper than 64 levels"},
    };
    for (const Case& c : cases)
    {
        // The label is cut to 80 characters, as one of the texts is 100000 brackets long.
        SCOPED_TRACE(c.text.substr(0, 80));
        KfTest::LogCapture log;
        const std::optional<nlohmann::json> tree = JsonMapperLite::LoadJson(c.text);
        if (!c.expected)
            EXPECT_FALSE(tree.has_value()) << tree->dump();
        else if (*c.expected)
        {
            ASSERT_TRUE(tree.has_value());
            // Parsed values are compared, so spacing and member order in the expected text do not
            // matter.
            EXPECT_EQ(*tree, nlohmann::json::parse(c.expected));
        }
        else
            EXPECT_TRUE(tree.has_value());
        if (c.logLine)
            EXPECT_EQ(log.Count(c.logLine), 1) << log.Dump();
        else
            EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    }
}

// A member whose value is null still counts as loaded, while nested arrays of plain values do not,
// so the second load also clears the flag set by the first.
TEST(JsonMapperLiteTest, LoadedAnythingCountsOnlyObjectMembers)
{
    EXPECT_TRUE(JsonMapperLite::LoadJson(R"({"a":null})").has_value());
    EXPECT_TRUE(JsonMapperLite::_pLoadedAnything());
    EXPECT_FALSE(JsonMapperLite::LoadJson(R"([[1],[2]])").has_value());
    EXPECT_FALSE(JsonMapperLite::_pLoadedAnything());
}

} // namespace
