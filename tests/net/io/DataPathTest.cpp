/*
 * Tests DataPath as a value made from text, and the functions that follow such a path into an
 * object or a JSON tree. A path has three views, its elements, its indices and its normalised
 * text, which have to agree after parsing and after each change. The later tests use the same
 * paths to read and write, first on a component with registered fields and then on plain JSON. A
 * place that cannot be reached gives no value or false, and a refused write changes nothing.
 */
#include "net/io/DataPath.h"
#include "net/io/DataPathExtensions.h"

#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using KorvaEngine::DataPath;
namespace Paths = KorvaEngine::DataPathExtensions;
namespace Ext = KorvaEngine::Extensions;
using nlohmann::json;

struct ParseCase
{
    const char* text;
    std::vector<std::string> elements;
    // Runs parallel to elements: a number where the element is a list position, nullopt where it
    // is a member name.
    std::vector<std::optional<int>> indices;
    const char* fullPath;
};

TEST(DataPathTest, ParsesTextIntoMembersAndListPositions)
{
    // Spaces around names and numbers are dropped. Digits after a dot count as a position, so
    // "a.7" is written back as "a[7]". "3x" is no number and 99999999999 does not fit an int, so
    // both stay member names. An empty name between two dots is kept as an element, and negative
    // positions are parsed like others.
    const std::vector<ParseCase> cases = {
        {"items[3].name", {"items", "3", "name"}, {std::nullopt, 3, std::nullopt}, "items[3].name"},
        {" stats . items [ 2 ] . name ",
         {"stats", "items", "2", "name"},
         {std::nullopt, std::nullopt, 2, std::nullopt},
         "stats.items[2].name"},
        {"grid[1][-2]", {"grid", "1", "-2"}, {std::nullopt, 1, -2}, "grid[1][-2]"},
        {"a.7", {"a", "7"}, {std::nullopt, 7}, "a[7]"},
        {"name", {"name"}, {std::nullopt}, "name"},
        {"3x.99999999999", {"3x", "99999999999"}, {std::nullopt, std::nullopt}, "3x.99999999999"},
        {"a..b", {"a", "", "b"}, {std::nullopt, std::nullopt, std::nullopt}, "a..b"},
    };
    for (const ParseCase& c : cases)
    {
        const DataPath path(c.text);
        EXPECT_EQ(path._pElements(), c.elements) << c.text;
        EXPECT_EQ(path._pIndices(), c.indices) << c.text;
        EXPECT_EQ(path._pFullPath(), c.fullPath) << c.text;
        // The normalised text has to be a fixed point: "a.7" gives "a[7]", and parsing "a[7]"
        // gives "a[7]" again.
        EXPECT_EQ(DataPath(path._pFullPath())._pFullPath(), path._pFullPath()) << "round trip of " << c.text;
    }
}

TEST(DataPathTest, RemoveLastAndOperatorsKeepTheTextFormInStep)
{
    DataPath path("items[3].name");
    // Taking away the last element also takes its separator: the dot before a name, or both
    // brackets of a position.
    path.RemoveLast();
    EXPECT_EQ(path._pFullPath(), "items[3]");
    path.RemoveLast();
    EXPECT_EQ(path._pFullPath(), "items");
    EXPECT_EQ(path._pElements(), std::vector<std::string>{"items"});
    path.RemoveLast();
    EXPECT_TRUE(path._pIsEmpty());
    EXPECT_EQ(path._pFullPath(), "");
    path.RemoveLast(); // nothing left: nothing happens
    EXPECT_TRUE(path._pIsEmpty());

    const DataPath base("stats");
    // Adding a text appends a member and adding an int appends a position. Each + gives a new
    // path, so base stays as it was.
    const DataPath longer = base + "items" + 2 + "name";
    EXPECT_EQ(longer._pFullPath(), "stats.items[2].name");
    EXPECT_EQ(base._pFullPath(), "stats");
    // Subtracting takes a number of elements off the end of a new path, here "name", and leaves
    // longer alone.
    EXPECT_EQ((longer - 1)._pFullPath(), "stats.items[2]");
    EXPECT_EQ(longer._pFullPath(), "stats.items[2].name");
    // A path may begin with a position, which is then written without a name or a dot before it.
    EXPECT_EQ(DataPath() + 4, DataPath("[4]"));

    EXPECT_EQ(longer.Subpath(1)._pFullPath(), "items[2].name");
    // The elements are stats, items, 2 and name; from index 1, two of them are items and 2.
    EXPECT_EQ(longer.Subpath(1, 2)._pFullPath(), "items[2]");
    EXPECT_EQ(longer.Subpath(2, 100)._pFullPath(), "[2].name");
    // 2 + 2147483647 does not fit an int, so the end of the range cannot be found by simply adding
    // start and count.
    EXPECT_EQ(longer.Subpath(2, 2147483647)._pFullPath(), "[2].name");
    // A start past the last element gives an empty path and not an error.
    EXPECT_TRUE(longer.Subpath(9)._pIsEmpty());
}

// A registered object with nested list members.
class DataPathTarget : public Orvel::Behaviour
{
    ORVEL_REFLECT(DataPathTarget)
public:
    int count = 3;
    std::vector<glm::vec3> points{{1, 2, 3}, {4, 5, 6}};
    std::vector<std::string> names{"a", "b"};
    int _hidden = 9; // not registered
};
ORVEL_REGISTER_TYPE(DataPathTarget, Orvel::Behaviour)
{
    type.Field("count", &DataPathTarget::count)
        .Field("points", &DataPathTarget::points)
        .Field("names", &DataPathTarget::names);
}

class DataPathExtensionsTest : public KfTest::EngineFixture
{
protected:
    DataPathExtensionsTest() { target = scene().CreateObject("Holder")->AddComponent<DataPathTarget>(); }
    DataPathTarget* target = nullptr;
};

TEST_F(DataPathExtensionsTest, ReadsWritesAndTypesRegisteredMembers)
{
    KfTest::LogCapture log;
    const Ext::MemberTarget root(target);
    struct Case
    {
        const char* path;
        // nullopt means that the path leads nowhere, which is not the same as a JSON null found at
        // its end.
        std::optional<json> value; // none: no such place
        std::optional<std::string> type;
    };
    // The two walks are independent: GetValue follows the live object, GetType only the registered
    // types. points[1][2] takes the second vector, {4, 5, 6}, and its third component, 6.
    // points[2] has no value, as the list holds two, yet its type is still known.
    const std::vector<Case> cases = {
        {"count", json(3), "int"},
        {"points", json::parse("[[1,2,3],[4,5,6]]"), "list<vec3>"},
        {"points[1]", json::parse("[4,5,6]"), "vec3"},
        {"points[1][2]", json(6.0),
         std::nullopt},                      // a vector's component: readable, but vec3 has no element type
        {"points[2]", std::nullopt, "vec3"}, // out of range: none (the type walk has no index check)
        {"points[-1]", std::nullopt, "vec3"},
        {"count[0]", std::nullopt, std::nullopt}, // not a list
        {"names[0].length", std::nullopt, std::nullopt},
        {"_hidden", std::nullopt, std::nullopt}, // not registered
        {"[0]", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    const Orvel::TypeInfo& type = *Orvel::TypeRegistry::Instance().Find("DataPathTarget");
    for (const Case& c : cases)
    {
        EXPECT_EQ(Paths::GetValue(DataPath(c.path), root), c.value) << c.path;
        EXPECT_EQ(Paths::GetType(DataPath(c.path), type), c.type) << c.path;
    }
    EXPECT_EQ(Paths::GetValue(DataPath(), root), std::nullopt);
    EXPECT_EQ(log.Lines().size(), 0u) << "impossible steps are not errors: " << log.Dump();
}

TEST_F(DataPathExtensionsTest, SetValueChangesOnlyWhatThePathReaches)
{
    // Refers to the live component, so a write through root can be checked on the fields of
    // target.
    const Ext::MemberTarget root(target);
    // Changes one float inside one list entry: {4, 5, 6} becomes {40, 5, 6}, and the entry before
    // it keeps its values.
    EXPECT_TRUE(Paths::SetValue(DataPath("points[1][0]"), root, 40.0));
    EXPECT_EQ(target->points[1], glm::vec3(40, 5, 6));
    EXPECT_EQ(target->points[0], glm::vec3(1, 2, 3));
    EXPECT_TRUE(Paths::SetValue(DataPath("names[1]"), root, "z"));
    EXPECT_EQ(target->names, (std::vector<std::string>{"a", "z"}));
    EXPECT_TRUE(Paths::SetValue(DataPath("count"), root, 8));
    EXPECT_EQ(target->count, 8);

    // Impossible places and refused values leave everything as it was.
    const auto before = target->points;
    EXPECT_FALSE(Paths::SetValue(DataPath("points[5][0]"), root, 1.0));
    EXPECT_FALSE(Paths::SetValue(DataPath("count[0]"), root, 1));
    EXPECT_FALSE(Paths::SetValue(DataPath("_hidden"), root, 1));
    EXPECT_EQ(target->_hidden, 9);
    {
        // Covers this one call, so the single error belongs to the refused text. The place itself
        // exists; it is the value that does not fit a number.
        KfTest::LogCapture log;
        EXPECT_FALSE(Paths::SetValue(DataPath("points[0][1]"), root, "not a number"));
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    }
    // before was copied after the first write, so it holds the 40 in points[1].
    EXPECT_EQ(target->points, before);
    EXPECT_EQ(target->count, 8);
}

TEST(DataPathJsonTest, WalksNestedObjectsAndLists)
{
    json root = json::parse(R"({"stats": {"items": [{"name": "a"}, {"name": "b"}, {"name": "c"}]}})");
    EXPECT_EQ(Paths::GetValue(DataPath("stats.items[2].name"), root), json("c"));
    // The list has three entries, so position 3 is the first one past its end.
    EXPECT_EQ(Paths::GetValue(DataPath("stats.items[3].name"), root), std::nullopt);
    // stats is an object, and a position cannot step into an object even though it has a member.
    EXPECT_EQ(Paths::GetValue(DataPath("stats[0]"), root), std::nullopt);
    EXPECT_EQ(Paths::GetValue(DataPath("stats.missing"), root), std::nullopt);

    EXPECT_TRUE(Paths::SetValue(DataPath("stats.items[1].name"), root, "B"));
    EXPECT_EQ(root["stats"]["items"][1]["name"], "B");
    const json before = root;
    // The [] operator of nlohmann::json adds a missing key or lengthens a list on a value that can
    // be changed, so each step has to be checked before it is taken. The comparison with before
    // would show such an addition at any depth.
    EXPECT_FALSE(Paths::SetValue(DataPath("stats.items[3].name"), root, "D"));
    EXPECT_FALSE(Paths::SetValue(DataPath("stats.newKey"), root, 1)); // only what exists is reached
    EXPECT_EQ(root, before);
}
} // namespace
