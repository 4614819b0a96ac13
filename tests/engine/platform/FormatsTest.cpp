/*
 * Checks MD5 digests and the parsing and writing of JSON and XML against fixed texts. Good input
 * must survive a round trip, and bad input must give a failed result with one warning, or with the
 * reason in a string if the caller passes one.
 */
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Xml.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
TEST(Md5Test, MatchesKnownDigests)
{
    // Keys are std::string with an explicit length where needed: as a C string, "a\0b" would end
    // after the a.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"00000000000000000000000000000000", "cd9e459ea708a948d5c2f5a6ca8838cf"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Orvel::Md5::Hex(text), digest) << text;
}

TEST(JsonTest, ParsesOrSaysWhyNot)
{
    const auto value = Orvel::Json::Parse(R"({"a":[1,2,{"b":null}],"t":"x"})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ((*value)["a"][2]["b"], nullptr);
    // Written compactly, so the output matches the input character for character.
    EXPECT_EQ(Orvel::Json::Write(*value), R"({"a":[1,2,{"b":null}],"t":"x"})");

    for (const char* bad : {"", "{", "{\"a\":}", "[1,,2]", "nul"})
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(Orvel::Json::Parse(bad).has_value()) << bad;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1) << bad;
        std::string error;
        EXPECT_FALSE(Orvel::Json::Parse(bad, &error).has_value());
        EXPECT_FALSE(error.empty());
        // Still the single line of the first attempt: the second gave its reason to the string and
        // logged nothing.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(JsonTest, WritingTextThatIsNotUtf8NeverFails)
{
    // The byte 0xFF never occurs in valid UTF-8. The space after it also ends the hex escape,
    // which would otherwise take in the b.
    const Orvel::Json::Value value = {{"name", std::string("bad \xff byte")}};
    const std::string text = Orvel::Json::Write(value);
    EXPECT_TRUE(Orvel::Json::Parse(text).has_value()) << text;
}

TEST(XmlTest, ParsesWritesAndRejects)
{
    pugi::xml_document document;
    ASSERT_TRUE(Orvel::Xml::Parse("<root><item id=\"1\">one</item></root>", document));
    EXPECT_STREQ(document.child("root").child("item").attribute("id").value(), "1");
    EXPECT_EQ(Orvel::Xml::Write(document, false), "<root><item id=\"1\">one</item></root>");

    KfTest::LogCapture log;
    // Reuses the document filled above, so the failed parse also has to clear the old tree.
    EXPECT_FALSE(Orvel::Xml::Parse("<root><open></root>", document));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    EXPECT_FALSE(document.first_child()); // left empty, not half-filled
}
} // namespace
