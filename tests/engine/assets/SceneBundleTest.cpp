// Scene bundles and the build's scene list: what is read, and what refuses a bundle whole.

#include "tests/support/LogCapture.h"

#include "engine/assets/SceneBundle.h"
#include "engine/assets/SceneList.h"

#include <gtest/gtest.h>

namespace
{
// Feeds JSON text to the bundle parser and scene-list lookup, then checks both what they return
// and how many errors they log. Parse gives an optional: a value for a good bundle, empty plus a
// single logged error for a bad one. Templates from an accepted bundle reach TemplateAsset::Load
// through InstallTemplates, and they live in a cache shared by the whole program, so a test that
// installs them must clear it. A LogCapture covers just its own scope, which is why the looping
// tests that count errors create one per case.
TEST(SceneBundleTest, AGoodBundleGivesItsScenesAndTemplates)
{
    KfTest::LogCapture log;
    const auto bundle = Orvel::SceneBundle::Parse(
        R"({"scenes": {"arena": {"objects": [{"name": "Floor"}]}, "menu": {"objects": []}},
            "templates": {"templates/arena/crate.json": {"name": "Crate"}}})",
        "arena.assetbundle");
    ASSERT_TRUE(bundle.has_value()) << log.Dump();
    EXPECT_EQ(bundle->SceneNames(), (std::vector<std::string>{"arena", "menu"}));
    ASSERT_NE(bundle->Scene("arena"), nullptr);
    EXPECT_EQ((*bundle->Scene("arena"))["objects"][0]["name"], "Floor");
    EXPECT_EQ(bundle->Scene("missing"), nullptr);
    EXPECT_EQ(bundle->TemplateCount(), 1u);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0);
}

TEST(SceneBundleTest, AnyFaultRefusesTheWholeBundleWithOneError)
{
    // One fault per entry: unreadable text, a wrong type at some level, an unknown top-level key,
    // an unfit scene name, a template path that is absolute or climbs out, or an unknown component
    // type. In the entry with scenes "a" and "b" the first is good, which shows that a good part
    // doesn't save the rest. The strings are raw, so "a\\b" is a JSON escape for a name with one
    // backslash.
    const char* cases[] = {
        "",
        "not json",
        "[]",
        R"({"templates": {}})",
        R"({"scenes": []})",
        R"({"scenes": {"a": {"objects": []}}, "code": "rm -rf /"})",
        R"({"scenes": {"a": {"objects": []}, "b": {"objects": {}}}})",
        R"({"scenes": {"a": 3}})",
        R"({"scenes": {"../a": {"objects": []}}})",
        R"({"scenes": {"a/b": {"objects": []}}})",
        R"({"scenes": {"a\\b": {"objects": []}}})",
        R"({"scenes": {"": {"objects": []}}})",
        R"({"scenes": {"a": {"objects": []}}, "templates": []})",
        R"({"scenes": {"a": {"objects": []}}, "templates": {"../outside.json": {"name": "X"}}})",
        R"({"scenes": {"a": {"objects": []}}, "templates": {"/abs.json": {"name": "X"}}})",
        R"({"scenes": {"a": {"objects": []}}, "templates": {"t.json": {"components": [{"type": "NoSuch"}]}}})",
    };
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        // Created inside the loop so that the count starts at zero for each text; one outside
        // would add up the errors of earlier cases.
        KfTest::LogCapture log;
        EXPECT_FALSE(Orvel::SceneBundle::Parse(text, "bad.assetbundle").has_value());
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    }
}

// Follows a chain of three templates, a to b to c, listed in the bundle so that each is named
// before it is defined. A parser that resolved references while reading from the top would fail
// here.
TEST(SceneBundleTest, BundleTemplatesMayNameOneAnotherInAnyOrder)
{
    KfTest::LogCapture log;
    // "a" (read first) names "b", which names "c": each is found in the bundle, not in the assets folder.
    const auto bundle = Orvel::SceneBundle::Parse(
        R"({"scenes": {"arena": {"objects": [{"template": "bundled/a.json"}]}},
            "templates": {"bundled/a.json": {"name": "Tower", "children": [{"template": "bundled/b.json"}]},
                          "bundled/b.json": {"name": "Floor", "children": [{"template": "bundled/c.json",
                                                                            "name": "Crate"}]},
                          "bundled/c.json": {"name": "Box", "tag": "Loot"}}})",
        "towers.assetbundle");
    ASSERT_TRUE(bundle.has_value()) << log.Dump();
    EXPECT_EQ(bundle->TemplateCount(), 3u);
    // Parse alone hands back the bundle; the loads by path below come after this call, which makes
    // its templates available to TemplateAsset.
    bundle->InstallTemplates();
    const auto tower = Orvel::TemplateAsset::Load("bundled/a.json");
    ASSERT_NE(tower, nullptr);
    const Orvel::ObjectSpec& floor = tower->Root().children.at(0);
    ASSERT_NE(floor.templ, nullptr);
    EXPECT_EQ(floor.templ->Path(), "bundled/b.json");
    const Orvel::ObjectSpec& crate = floor.templ->Root().children.at(0);
    ASSERT_NE(crate.templ, nullptr);
    EXPECT_EQ(crate.templ->Path(), "bundled/c.json");
    // The reference in b.json gives its own name, which wins over "Box" in c.json, while the tag
    // it leaves out is taken from c.json.
    EXPECT_EQ(crate.name, "Crate");
    EXPECT_EQ(crate.tag, "Loot");
    EXPECT_EQ(floor.templ, Orvel::TemplateAsset::Load("bundled/b.json")) << "one compiled template per path";
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 0) << log.Dump();
    // The cache is static and would otherwise carry the bundled paths into later tests in the same
    // process.
    Orvel::TemplateAsset::ClearCache();
}

// Covers references that loop, lead nowhere or lead to a bad template. In each case t/a.json is
// well formed on its own, so the refusal has to come from following its reference.
TEST(SceneBundleTest, ABundleTemplateReferenceThatCannotBeResolvedInsideRefusesTheBundle)
{
    const char* cases[] = {
        // names itself, directly or through another
        R"({"scenes": {}, "templates": {"t/a.json": {"name": "A", "children": [{"template": "t/a.json"}]}}})",
        R"({"scenes": {}, "templates": {"t/a.json": {"name": "A", "children": [{"template": "t/b.json"}]},
                                        "t/b.json": {"name": "B", "children": [{"template": "t/a.json"}]}}})",
        // a template that is neither in the bundle nor in the build
        R"({"scenes": {}, "templates": {"t/a.json": {"name": "A", "children": [{"template": "t/none.json"}]}}})",
        // the named one is bad: the whole bundle goes
        R"({"scenes": {}, "templates": {"t/a.json": {"name": "A", "children": [{"template": "t/b.json"}]},
                                        "t/b.json": {"name": "B", "components": [{"type": "NoSuch"}]}}})",
    };
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        KfTest::LogCapture log;
        EXPECT_FALSE(Orvel::SceneBundle::Parse(text, "bad.assetbundle").has_value());
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
        // Asks for t/a.json after the refusal: a parser that cached templates as it went, before
        // the whole bundle had passed, would still find it here. Failure comes back through err,
        // and the error count has already been checked.
        std::string err;
        EXPECT_EQ(Orvel::TemplateAsset::LoadQuiet("t/a.json", err), nullptr)
            << "nothing of a refused bundle stays";
    }
}

// Spaces, digits, underscores and capitals pass. Separators, a colon, a newline and two dots in a
// row are refused, the dots even in the middle of a name as in "a..b".
TEST(SceneBundleTest, SceneNamesAreOnePlainWord)
{
    for (const char* name : {"game", "Empty", "level 2", "zone_01"})
        EXPECT_TRUE(Orvel::SceneBundle::IsSafeSceneName(name)) << name;
    for (const char* name : {"", "a/b", "a\\b", "..", "a..b", "../game", "c:game", "a\nb"})
        EXPECT_FALSE(Orvel::SceneBundle::IsSafeSceneName(name)) << name;
}

TEST(SceneListTest, ListedNamesGiveTheirPathAndOthersAreRefused)
{
    // "odd" is listed but maps to a number, so being present in the list isn't enough: the value
    // must be a string.
    const std::string list = R"({"scenes": {"game": "scenes/game.json", "odd": 3}})";
    std::string err;
    EXPECT_EQ(Orvel::SceneList::PathIn(list, "game", err), "scenes/game.json");
    // "scenes/game" resembles the listed path without its extension, but lookup goes by the key
    // and not by the path.
    for (const char* name : {"missing", "odd", "../game", "scenes/game"})
    {
        // Cleared for each name, or the message from the previous refusal would satisfy the check
        // below.
        err.clear();
        EXPECT_FALSE(Orvel::SceneList::PathIn(list, name, err).has_value()) << name;
        EXPECT_FALSE(err.empty()) << name;
    }
    EXPECT_FALSE(Orvel::SceneList::PathIn("{", "game", err).has_value());
}

// PathOf takes no list text, unlike PathIn, so this test depends on the build's own scene list
// being readable and breaks when one of these names is dropped from it.
TEST(SceneListTest, TheShippedListNamesTheGameScenes)
{
    for (const char* name : {"boot", "game", "Empty"})
        EXPECT_TRUE(Orvel::SceneList::PathOf(name).has_value()) << name;
}
} // namespace
