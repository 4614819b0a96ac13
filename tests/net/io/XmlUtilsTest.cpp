/*
 * Checks the XmlUtils helpers that find, set, add and remove child elements of a pugixml tree.
 * Lookups are judged by the returned node, changes by writing the whole document out and comparing
 * the text, which also fixes the order of the children. Finding ignores case while setting matches
 * the exact name, a difference the two tests keep apart.
 */
#include "net/io/XmlUtils.h"

#include "engine/platform/Xml.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
pugi::xml_document Parse(const char* text)
{
    pugi::xml_document doc;
    // EXPECT is used because ASSERT does not compile in a function that returns a value; after a
    // failure the document is returned as it is.
    EXPECT_TRUE(Orvel::Xml::Parse(text, doc));
    return doc;
}

TEST(XmlUtilsTest, FindsChildrenAndPathsIgnoringCase)
{
    pugi::xml_document doc =
        Parse("<root><!-- note -->text<Config><Audio volume='3'/><audio volume='9'/></Config><b/></root>");
    const pugi::xml_node root = doc.child("root");
    struct Case
    {
        const char* path;
        const char* name; // null: none found
        // pugixml gives an empty string for an absent attribute, so cases without a volume pass
        // the same comparison.
        const char* volume = "";
    };
    // Both slashes separate steps, and empty steps from doubled or trailing slashes are skipped.
    // An empty path gives the start node itself. "Config\\audio" finds volume 3 and not the
    // exactly spelled element with volume 9, because document order decides.
    for (const Case& c : std::vector<Case>{{"config/AUDIO", "Audio", "3"},
                                           {"Config\\audio", "Audio", "3"}, // the first match, whatever case
                                           {"Config//Audio/", "Audio", "3"},
                                           {"", "root"},
                                           {"config/missing", nullptr},
                                           {"b/config", nullptr}})
    {
        const pugi::xml_node found = XmlUtils::FindXmlElement(root, c.path);
        if (!c.name)
        {
            EXPECT_FALSE(found) << c.path;
            continue;
        }
        EXPECT_STREQ(found.name(), c.name) << c.path;
        EXPECT_STREQ(found.attribute("volume").value(), c.volume) << c.path;
    }
    EXPECT_STREQ(XmlUtils::FindXmlChild(root).name(), "Config"); // comments and text are skipped
    EXPECT_STREQ(
        XmlUtils::FindXmlChild(root, [](const pugi::xml_node& e) { return e.name()[0] == 'b'; }).name(), "b");
    // A null parent gives a null child, so lookups can be chained.
    EXPECT_FALSE(XmlUtils::FindXmlChild(pugi::xml_node()));
}

TEST(XmlUtilsTest, SetAddAndRemoveChildren)
{
    pugi::xml_document doc = Parse("<root><item id='1'/></root>");
    pugi::xml_node root = doc.child("root");
    const auto setId = [](const char* id)
    { return [id](pugi::xml_node& e) { e.append_attribute("id") = id; }; };

    // Set reuses the first exact match (and applies the action to it), else appends one.
    XmlUtils::SetXmlChild(root, "item", [](pugi::xml_node& e) { e.attribute("id") = "1b"; });
    // "Item" is not "item" here, so a second element is appended and the existing one stays
    // untouched.
    XmlUtils::SetXmlChild(root, "Item", setId("new"));
    // Add appends even though an "item" already exists.
    XmlUtils::AddXmlChild(root, "item", setId("2"));
    EXPECT_EQ(Orvel::Xml::Write(doc, false),
              "<root><item id=\"1b\"/><Item id=\"new\"/><item id=\"2\"/></root>");

    // Removal takes one element per call: the first "item" has id 1b, which leaves id 2 for the
    // predicate. After that no "item" remains and the third call returns false.
    EXPECT_TRUE(XmlUtils::RemoveXmlChild(root, "item"));
    EXPECT_TRUE(XmlUtils::RemoveXmlChild(root, [](const pugi::xml_node& e)
                                         { return std::string(e.attribute("id").value()) == "2"; }));
    EXPECT_FALSE(XmlUtils::RemoveXmlChild(root, "item"));
    EXPECT_EQ(Orvel::Xml::Write(doc, false), "<root><Item id=\"new\"/></root>");

    KfTest::LogCapture log;
    EXPECT_FALSE(XmlUtils::AddXmlChild(pugi::xml_node(), "x"));
    // The predicate matches nothing and the creating function hands back a null node, so there is
    // nothing to return; like the null parent above, this is logged.
    EXPECT_FALSE(XmlUtils::SetXmlChild(
        root, [](const pugi::xml_node&) { return false; }, [](pugi::xml_node&) { return pugi::xml_node(); }));
    EXPECT_EQ(log.Count("Failed to create child element"), 2) << log.Dump();
}
} // namespace
