/*
 * Loads scene and template files that each test writes into its own temporary folder, and checks
 * what ends up in the scene. The fixture makes that folder the asset root and puts a crate
 * template in it, so relative paths in the JSON and in the load calls resolve there. The first
 * tests follow good files through fields, references, overrides, independent instances and the two
 * load modes. A table of bad files then checks that a failed load logs a single error saying where
 * the trouble is and leaves the scene as it was.
 */
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <fstream>

namespace
{
// Has one field for each kind of value the files set: numbers, a vector, a reference to an object,
// one to a component, and a template.
class Linker : public Orvel::Behaviour
{
    ORVEL_REFLECT(Linker)
public:
    float speed = 1.0f;
    int count = 0;
    glm::vec3 offset{0.0f};
    Orvel::Ref<Orvel::GameObject> target;
    Orvel::Ref<Linker> peer;
    Orvel::TemplateRef spawn;
    // Not registered as a field, so no file can set it. The created hook records here whether
    // target already pointed at something.
    bool targetSeenAtCreation = false;
    void OnCreated() override { targetSeenAtCreation = static_cast<bool>(target); }
};

// The names given here are the keys used in the JSON; a key that is not among them makes the load
// fail, as the unknown_field row shows.
ORVEL_REGISTER_TYPE(Linker, Orvel::Behaviour)
{
    type.Field("speed", &Linker::speed)
        .Field("count", &Linker::count)
        .Field("offset", &Linker::offset)
        .Field("target", &Linker::target)
        .Field("peer", &Linker::peer)
        .Field("spawn", &Linker::spawn);
}

class SceneFileTest : public KfTest::EngineFixture
{
protected:
    SceneFileTest()
    {
        // The asset root is global state, so the old value is kept and put back by the destructor.
        _previousRoot = Orvel::AssetPaths::Root();
        // The test's name is part of the path, which keeps the files of different tests apart. For
        // the table tests that name contains a slash, so the folder is nested, and
        // create_directories makes every level.
        _dir = std::filesystem::temp_directory_path() /
               ("kf_scene_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir / "templates");
        Orvel::AssetPaths::SetRoot(_dir.string());
        // Every test uses the same relative path for its crate, so a template cached under an
        // earlier root must not be handed out again.
        Orvel::TemplateAsset::ClearCache();
        Write("templates/crate.json", R"({"name":"Crate","tag":"Box","components":[{"type":"Linker","speed":2,
            "target":"Crate/Lid"}],"children":[{"name":"Lid","position":[0,1,0]}]})");
    }
    ~SceneFileTest() override
    {
        // The root is restored and the cache cleared before the folder is deleted, so neither
        // refers to files that are gone.
        Orvel::AssetPaths::SetRoot(_previousRoot);
        Orvel::TemplateAsset::ClearCache();
        std::filesystem::remove_all(_dir);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test loads it. The folder must exist already; the constructor makes "templates".
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name) << text; }

    std::filesystem::path _dir;
    std::string _previousRoot;
};

TEST_F(SceneFileTest, LoadsObjectsFieldsReferencesAndTemplates)
{
    // Player comes before Other in the file, so its peer is a forward reference. Box1 gives its
    // own name, position and one override, and takes the rest from the template.
    Write("level.json", R"({"objects":[
        {"name":"Rig","position":[1,2,3],"children":[{"name":"Camera"}]},
        {"name":"Player","layer":8,"components":[{"type":"Linker","speed":5.5,"count":3,"offset":[0,0.75,0],
            "target":"Rig/Camera","peer":"Other","spawn":"templates/crate.json"}]},
        {"name":"Other","components":[{"type":"Linker"}]},
        {"name":"Box1","template":"templates/crate.json","position":[0,0,10],"overrides":{"Linker":{"count":7}}}
    ]})");
    ASSERT_TRUE(scene().LoadFile("level.json"));
    auto* player = scene().Find("Player")->GetComponent<Linker>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->speed, 5.5f);
    EXPECT_EQ(player->count, 3);
    EXPECT_EQ(player->offset, glm::vec3(0, 0.75f, 0));
    EXPECT_EQ(player->target.Get(), scene().Find("Rig/Camera"));
    EXPECT_TRUE(player->targetSeenAtCreation) << "fields are set before the created hook runs";
    // The file gives an object's path, and since the field refers to a Linker, the component on
    // that object is what it gets.
    EXPECT_EQ(player->peer.Get(), scene().Find("Other")->GetComponent<Linker>());
    EXPECT_EQ(player->spawn.Path(), "templates/crate.json");
    EXPECT_EQ(scene().Find("Player")->Layer(), 8);
    // Camera has no position of its own, so its world position is that of Rig.
    EXPECT_EQ(scene().Find("Rig/Camera")->transform().Position(), glm::vec3(1, 2, 3));

    auto* box = scene().Find("Box1");
    ASSERT_NE(box, nullptr);
    auto* boxLinker = box->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(boxLinker->speed, 2.0f) << "template value";
    EXPECT_EQ(boxLinker->count, 7) << "scene override";
    // The template says "Crate/Lid", but this instance is named Box1. The path therefore has to be
    // resolved from the instance's root rather than by searching the scene for a Crate.
    EXPECT_EQ(boxLinker->target.Get(), scene().Find("Box1/Lid"))
        << "template paths resolve inside the instance";
    EXPECT_EQ(box->Tag(), "Box");
    // The lid sits at (0, 1, 0) inside the crate, and Box1 stands at (0, 0, 10).
    EXPECT_EQ(scene().Find("Box1/Lid")->transform().Position(), glm::vec3(0, 1, 10));
}

TEST_F(SceneFileTest, InstancesOfATemplateAreIndependent)
{
    auto crate = Orvel::TemplateAsset::Load("templates/crate.json");
    ASSERT_TRUE(crate);
    auto* a = scene().Instantiate(crate, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    auto* b = scene().Instantiate(crate, glm::vec3(-5, 0, 0), glm::quat(1, 0, 0, 0));
    // Both instances come from one template, so the lids are reached through each instance's own
    // first child rather than by a path in the scene. A target shared between instances would fail
    // one of the two checks.
    EXPECT_EQ(a->GetComponent<Linker>()->target.Get(), &a->transform().Child(0)->gameObject());
    EXPECT_EQ(b->GetComponent<Linker>()->target.Get(), &b->transform().Child(0)->gameObject());
    EXPECT_EQ(b->transform().Child(0)->Position(), glm::vec3(-5, 1, 0));
}

TEST_F(SceneFileTest, SingleLoadReplacesAllButKeptObjects)
{
    auto* kept = scene().CreateObject("Kept");
    scene().KeepAcrossLoads(kept);
    scene().CreateObject("Temporary");
    Write("a.json", R"({"objects":[{"name":"FromA"}]})");
    // No mode is given, and the default replaces the scene: Temporary goes, while Kept was marked
    // to stay.
    ASSERT_TRUE(scene().LoadFile("a.json"));
    EXPECT_NE(scene().Find("Kept"), nullptr);
    EXPECT_EQ(scene().Find("Temporary"), nullptr);
    EXPECT_NE(scene().Find("FromA"), nullptr);
    EXPECT_EQ(scene().ActiveSceneName(), "a");
    Write("b.json", R"({"objects":[{"name":"FromB"}]})");
    // Additive leaves what the first file brought in, so both roots are there afterwards.
    ASSERT_TRUE(scene().LoadFile("b.json", Orvel::LoadMode::Additive));
    EXPECT_NE(scene().Find("FromA"), nullptr);
    EXPECT_NE(scene().Find("FromB"), nullptr);
}

struct BadFile
{
    const char* name;
    const char* text; // null: the file does not exist
    // Up to three pieces of text the error line must contain; null entries are unused.
    const char* expected[3];
};

// GoogleTest finds this by argument lookup and prints the row's name for a failing row, instead of
// the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

class BadSceneFileTest : public SceneFileTest, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(BadSceneFileTest, OneErrorNamingFileObjectAndFieldAndNothingStays)
{
    const BadFile& c = GetParam();
    // Must survive the failed load. The default mode replaces the scene, so this shows that
    // nothing is removed before the file has proved good.
    scene().CreateObject("Existing");
    if (c.text)
        Write("bad.json", c.text);
    const std::size_t before = scene().ObjectCount();
    // Starts after the setup, so it holds just the lines of the load itself.
    KfTest::LogCapture log;
    EXPECT_FALSE(scene().LoadFile("bad.json"));
    // Stops the test here on failure, since the lines below read the first captured line, which
    // has to be the error.
    ASSERT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    const std::string line = log.Lines().front().text;
    EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
    for (const char* part : c.expected)
    {
        if (part)
        {
            EXPECT_NE(line.find(part), std::string::npos) << line;
        }
    }
    EXPECT_EQ(scene().ObjectCount(), before);
    EXPECT_NE(scene().Find("Existing"), nullptr);
    // Where a row lists Good, it comes before the faulty object, so its absence shows that objects
    // preceding the error do not stay either.
    EXPECT_EQ(scene().Find("Good"), nullptr);
}

// Each row gives its name, the file's text and the expected parts of the message. A faulty object
// is named by its path, so the nested one in unknown_type is reported as 'A/B'. The last row's
// template path climbs out of the asset root and must fail the load as well.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFileTest,
    ::testing::Values(
        BadFile{"missing", nullptr, {"not found", nullptr, nullptr}},
        BadFile{"not_json", "{ this is not json", {"not valid JSON", nullptr, nullptr}},
        BadFile{"no_objects", R"({"things":[]})", {"\"objects\"", nullptr, nullptr}},
        BadFile{
            "unknown_type",
            R"({"objects":[{"name":"Good"},{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
            {"'A/B'", "unknown component type 'Nope'", nullptr}},
        BadFile{"unknown_field",
                R"({"objects":[{"name":"Good"},{"name":"A","components":[{"type":"Linker","sped":1}]}]})",
                {"'A'", "no field 'sped'", nullptr}},
        BadFile{
            "wrong_value_type",
            R"({"objects":[{"name":"Good"},{"name":"A","components":[{"type":"Linker","speed":"fast"}]}]})",
            {"'A'", "field 'speed'", "finite number"}},
        BadFile{
            "vector_of_wrong_size",
            R"({"objects":[{"name":"Good"},{"name":"A","components":[{"type":"Linker","offset":[1,2]}]}]})",
            {"'A'", "field 'offset'", nullptr}},
        BadFile{
            "dangling_reference",
            R"({"objects":[{"name":"Good"},{"name":"A","components":[{"type":"Linker","target":"Ghost/X"}]}]})",
            {"'A'", "field 'target'", "Ghost/X"}},
        BadFile{"missing_template",
                R"({"objects":[{"name":"Good"},{"name":"A","template":"templates/none.json"}]})",
                {"'A'", "templates/none.json", nullptr}},
        BadFile{"bad_layer",
                R"({"objects":[{"name":"Good"},{"name":"A","layer":40}]})",
                {"'A'", "layer", nullptr}},
        BadFile{"unknown_key",
                R"({"objects":[{"name":"Good"},{"name":"A","colour":1}]})",
                {"'A'", "colour", nullptr}},
        BadFile{"escaping_path",
                R"({"objects":[{"name":"Good"},{"name":"A","template":"../secret.json"}]})",
                {"'A'", "secret.json", nullptr}}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
