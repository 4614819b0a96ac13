// Scene bundles and the build's scene list: what is read, and what refuses a bundle whole.

#include "tests/support/LogCapture.h"

#include "engine/assets/SceneBundle.h"
#include "engine/assets/SceneList.h"

#include <gtest/gtest.h>

namespace
{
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
        KfTest::LogCapture log;
        EXPECT_FALSE(Orvel::SceneBundle::Parse(text, "bad.assetbundle").has_value());
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    }
}

TEST(SceneBundleTest, SceneNamesAreOnePlainWord)
{
    for (const char* name : {"game", "Empty", "level 2", "zone_01"})
        EXPECT_TRUE(Orvel::SceneBundle::IsSafeSceneName(name)) << name;
    for (const char* name : {"", "a/b", "a\\b", "..", "a..b", "../game", "c:game", "a\nb"})
        EXPECT_FALSE(Orvel::SceneBundle::IsSafeSceneName(name)) << name;
}

TEST(SceneListTest, ListedNamesGiveTheirPathAndOthersAreRefused)
{
    const std::string list = R"({"scenes": {"game": "scenes/game.json", "odd": 3}})";
    std::string err;
    EXPECT_EQ(Orvel::SceneList::PathIn(list, "game", err), "scenes/game.json");
    for (const char* name : {"missing", "odd", "../game", "scenes/game"})
    {
        err.clear();
        EXPECT_FALSE(Orvel::SceneList::PathIn(list, name, err).has_value()) << name;
        EXPECT_FALSE(err.empty()) << name;
    }
    EXPECT_FALSE(Orvel::SceneList::PathIn("{", "game", err).has_value());
}

TEST(SceneListTest, TheShippedListNamesTheGameScenes)
{
    for (const char* name : {"boot", "game", "Empty"})
        EXPECT_TRUE(Orvel::SceneList::PathOf(name).has_value()) << name;
}
} // namespace
